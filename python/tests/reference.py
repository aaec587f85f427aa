"""Bit-at-a-time models the tests measure the package against."""


def lfsr(bits, width, poly, register=0):
    """The MSB-first shift register of poly (top term included) after the bits, first bit first."""
    top, mask = 1 << (width - 1), (1 << width) - 1
    for bit in bits:
        feedback = bool(register & top) ^ bit
        register = (register << 1) & mask
        if feedback:
            register ^= poly & mask
    return register


def model_crc(model, data):
    """A catalogue model's CRC of bytes: refin takes each byte least significant bit first,
    refout reverses the register before the final XOR."""
    order = range(8) if model.refin else range(7, -1, -1)
    register = lfsr(((byte >> i) & 1 for byte in data for i in order), model.width, model.poly, model.init)
    if model.refout:
        register = int(f"{register:0{model.width}b}"[::-1], 2)
    return register ^ model.xorout


def parity_bits(bits, width, poly):
    """TS 38.212 section 5.1: the parity bits p0 ... p(L-1) of a0 ... a(A-1)."""
    register = lfsr(bits, width, poly)
    return [(register >> (width - 1 - j)) & 1 for j in range(width)]
