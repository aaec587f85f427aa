// The tool's inputs: files, standard input as "-", or the built-in check string.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace lumcrc {

// One open input; closes its file, never standard input.
class Input {
public:
    // A file by its name, or standard input for "-".
    explicit Input(std::string name);
    // What the tool reads when it is given no input: the catalogue's check string "123456789".
    static Input checkString();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    const std::string& name() const { return name_; }
    // Empty when the input is open and every read so far succeeded; the reason otherwise.
    const std::string& error() const { return error_; }

    // Fills buffer as far as the input allows; a short or empty result means the end (or an error).
    std::span<const uint8_t> read(std::span<uint8_t> buffer);

private:
    Input(std::string name, std::FILE* file, bool owned);

    std::string name_;
    std::string error_;
    std::FILE* file_ = nullptr;
    bool owned_ = false;
};

// Reads exactly count bytes into bytes; false (with input.error() or a short count) otherwise.
bool readExactly(Input& input, size_t count, std::vector<uint8_t>& bytes);

}  // namespace lumcrc
