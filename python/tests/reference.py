"""Bit-at-a-time models the tests measure the package against."""


def lfsr(bits, width, poly, register=0):
    """The MSB-first shift register of poly (top term included or not) after the bits, first bit first."""
    top, mask = 1 << (width - 1), (1 << width) - 1
    for bit in bits:
        feedback = bool(register & top) ^ bit
        register = (register << 1) & mask
        if feedback:
            register ^= poly & mask
    return register


def reflect(value, width):
    return int(f"{value:0{width}b}"[::-1], 2)


def model_crc(model, data):
    """A catalogue model's CRC of bytes: refin takes each byte least significant bit first,
    refout reverses the register before the final XOR."""
    order = range(8) if model.refin else range(7, -1, -1)
    register = lfsr(((byte >> i) & 1 for byte in data for i in order), model.width, model.poly, model.init)
    return (reflect(register, model.width) if model.refout else register) ^ model.xorout


def model_residue(model):
    """The register after any codeword, before xorout (reflected if refout): the
    CRC's bits cancel the message's register and leave xorout, taken back
    through refout, to be shifted through width zero bits."""
    left = reflect(model.xorout, model.width) if model.refout else model.xorout
    register = lfsr([0] * model.width, model.width, model.poly, left)
    return reflect(register, model.width) if model.refout else register


def parity_bits(bits, width, poly, init=0, xorout=0):
    """TS 38.212 section 5.1: the parity bits p0 ... p(L-1) of a0 ... a(A-1); for
    other MSB-first models the register starts at init and ends XORed with xorout."""
    register = lfsr(bits, width, poly, init) ^ xorout
    return [(register >> (width - 1 - j)) & 1 for j in range(width)]
