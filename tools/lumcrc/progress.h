// The progress line on standard error: bytes done, rate, time left.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace lumcrc {

class Progress {
public:
    using Clock = std::chrono::steady_clock;

    explicit Progress(bool enabled) : enabled_(enabled) {}
    ~Progress() { erase(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // How far an input begun at start has got; drawn once it has taken a second.
    void update(const std::string& name, uint64_t done, std::optional<uint64_t> total, Clock::time_point start);
    // Clears the line, if one is shown, so that other output starts on a clean line.
    void erase();

private:
    bool enabled_;
    bool shown_ = false;
};

// "1.50 GiB" and the like.
std::string byteCount(double bytes);

}  // namespace lumcrc
