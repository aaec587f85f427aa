// Opening, reading and walking inputs with the system's calls, so that pieces of one file can be read at once.
#include "inputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace lumcrc {

std::string errnoText(int error) { return std::generic_category().message(error); }

InputFile::InputFile(const std::string& name) {
    owned_ = name != "-";
    fd_ = owned_ ? ::open(name.c_str(), O_RDONLY | O_CLOEXEC) : STDIN_FILENO;
    struct stat info{};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
        missing_ = errno == ENOENT;
        error_ = errnoText(errno);
    } else if (S_ISDIR(info.st_mode)) {
        error_ = errnoText(EISDIR);
    } else if (S_ISREG(info.st_mode)) {
        // Standard input may have been read in part already: the rest is the input.
        const off_t position = owned_ ? 0 : ::lseek(fd_, 0, SEEK_CUR);
        regular_ = position >= 0 && position <= info.st_size;
        start_ = static_cast<uint64_t>(position);
        size_ = regular_ ? static_cast<uint64_t>(info.st_size - position) : 0;
        length_ = size_;
        ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
}

InputFile::~InputFile() {
    if (owned_ && fd_ >= 0) ::close(fd_);
    // Pieces are read at their offsets; leave standard input behind them, as reading would.
    if (!owned_ && regular_) ::lseek(fd_, static_cast<off_t>(start_ + length_), SEEK_SET);
}

int64_t InputFile::readSome(uint8_t* buffer, size_t n, std::string& errorText) {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, n);
        if (got >= 0) return got;
        if (errno != EINTR) {
            errorText = errnoText(errno);
            return -1;
        }
    }
}

int64_t InputFile::readAt(uint8_t* buffer, size_t n, uint64_t offset, std::string& errorText) const {
    // procfs and sysfs hand out a page or a record per call: only 0 is the end.
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, buffer + done, n - done, static_cast<off_t>(start_ + offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            errorText = errnoText(errno);
            return -1;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

namespace {

bool isDirectory(const std::string& path, bool followLinks) {
    struct stat info{};
    const int status = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    return status == 0 && S_ISDIR(info.st_mode);
}

// Entries of a directory in byte order, without . and ..; false with errno set.
bool listDirectory(const std::string& path, std::vector<std::string>& entries) {
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) return false;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") entries.push_back(name);
    }
    const int error = errno;
    ::closedir(dir);
    errno = error;
    std::ranges::sort(entries);
    return error == 0;
}

// A directory's files: links to directories are not followed (no cycles), and
// only regular files are read (a FIFO or device in a tree would block or never
// end). What cannot be looked at, a dangling link, is reported when it is read.
void walk(const std::string& path, std::vector<std::string>& out, int& failures) {
    std::vector<std::string> entries;
    if (!listDirectory(path, entries)) {
        std::fprintf(stderr, "lumcrc: %s: %s\n", path.c_str(), errnoText(errno).c_str());
        ++failures;
        return;
    }
    for (const std::string& entry : entries) {
        const std::string child = path.ends_with('/') ? path + entry : path + "/" + entry;
        struct stat info{};
        if (isDirectory(child, false)) {
            walk(child, out, failures);
        } else if (::stat(child.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
            out.push_back(child);
        }
    }
}

}  // namespace

std::vector<std::string> expandInputs(const std::vector<std::string>& names, bool recursive, int& failures) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
        if (recursive && name != "-" && isDirectory(name, true)) {
            walk(name, out, failures);
        } else {
            out.push_back(name);
        }
    }
    return out;
}

}  // namespace lumcrc
