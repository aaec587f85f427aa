// The tool's inputs: files by name, "-" for standard input, directories walked with -r.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumcrc {

// One open input; closes its descriptor, never standard input's.
class InputFile {
public:
    explicit InputFile(const std::string& name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Empty when open; the reason otherwise.
    const std::string& error() const { return error_; }
    // It could not be opened because it does not exist (--ignore-missing).
    bool missing() const { return missing_; }
    // A regular file can be split into pieces read at their offsets. Its size
    // is a hint only: procfs reports 0, sysfs a page, and a file may grow.
    bool isRegular() const { return regular_; }
    uint64_t sizeHint() const { return size_; }
    // Where standard input is left once the input is done: after the bytes read.
    void setLength(uint64_t length) { length_ = length; }

    // Up to n bytes from the current position; 0 at the end; -1 with errorText set.
    int64_t readSome(uint8_t* buffer, size_t n, std::string& errorText);
    // n bytes at offset (from where the input starts), fewer only when the file
    // ends first; -1 with errorText set.
    int64_t readAt(uint8_t* buffer, size_t n, uint64_t offset, std::string& errorText) const;

private:
    int fd_ = -1;
    bool owned_ = false;
    bool regular_ = false;
    bool missing_ = false;
    uint64_t start_ = 0;  // standard input's position when it was opened
    uint64_t size_ = 0;
    uint64_t length_ = 0;
    std::string error_;
};

// errno's text, safe from any thread.
std::string errnoText(int error);

// The names to read: each as given, or with recursive, each directory's
// files and subdirectories in byte order of their names, depth first.
// Directories that cannot be listed are reported and counted in failures.
std::vector<std::string> expandInputs(const std::vector<std::string>& names, bool recursive, int& failures);

}  // namespace lumcrc
