// The tool's inputs.
#include "inputs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lumcrc {
namespace {

char kCheckString[] = "123456789";

std::FILE* openFile(const std::string& name) { return name == "-" ? stdin : std::fopen(name.c_str(), "rb"); }

}  // namespace

Input::Input(std::string name, std::FILE* file, bool owned) : name_(std::move(name)), file_(file), owned_(owned) {
    if (file_ == nullptr) error_ = std::strerror(errno);
}

Input::Input(std::string name) : Input(name, openFile(name), name != "-") {}

Input Input::checkString() {
    return Input(std::string("\"") + kCheckString + "\"", fmemopen(kCheckString, sizeof(kCheckString) - 1, "rb"), true);
}

Input::~Input() {
    if (owned_ && file_ != nullptr) std::fclose(file_);
}

std::span<const uint8_t> Input::read(std::span<uint8_t> buffer) {
    if (file_ == nullptr || !error_.empty()) return {};
    errno = 0;
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), file_);
    if (got < buffer.size() && std::ferror(file_)) error_ = errno != 0 ? std::strerror(errno) : "read error";
    return buffer.first(got);
}

bool readExactly(Input& input, size_t count, std::vector<uint8_t>& bytes) {
    // Grows with what arrives, so that a short input never costs the full count.
    constexpr size_t kStep = size_t{1} << 20;
    bytes.clear();
    while (bytes.size() < count) {
        const size_t had = bytes.size();
        const size_t wanted = std::min(kStep, count - had);
        bytes.resize(had + wanted);
        const size_t got = input.read(std::span(bytes).subspan(had)).size();
        bytes.resize(had + got);
        if (got < wanted) break;  // the end of the input, or an error
    }
    return bytes.size() == count && input.error().empty();
}

}  // namespace lumcrc
