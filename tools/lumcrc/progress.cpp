// The progress line: one carriage-return-led line, redrawn in place and erased at the end.
#include "progress.h"

#include <cstdio>

namespace lumcrc {
namespace {

constexpr auto kQuietStart = std::chrono::seconds(1);

// Rounds to the nearest second and then splits: 3725.4 becomes 3725 and prints as "1:02:05". Hours
// are not capped.
std::string duration(double seconds) {
    const auto whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof(text), "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

}  // namespace

std::string byteCount(double bytes) {
    const char* units[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB"};
    size_t unit = 0;
    // Stops at the last unit, so larger counts stay in PiB. 1536 is divided once and prints as
    // "1.50 KiB"; plain bytes get no decimals.
    for (; bytes >= 1024 && unit + 1 < std::size(units); ++unit) bytes /= 1024;
    char text[32];
    std::snprintf(text, sizeof(text), unit == 0 ? "%.0f %s" : "%.2f %s", bytes, units[unit]);
    return text;
}

void Progress::update(const std::string& name, uint64_t done, std::optional<uint64_t> total, Clock::time_point start) {
    const auto elapsed = Clock::now() - start;
    // Returning early also means that seconds is at least 1 below, so the rate never divides by
    // zero.
    if (!enabled_ || elapsed < kQuietStart) return;
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const double rate = static_cast<double>(done) / seconds;
    std::string line = "lumcrc: " + name + ": " + byteCount(static_cast<double>(done));
    if (total) line += " of " + byteCount(static_cast<double>(*total));
    line += ", " + byteCount(rate) + "/s";
    // done must not exceed the total, or the unsigned subtraction would wrap to a huge time left.
    if (total && rate > 0 && *total >= done) line += ", " + duration(static_cast<double>(*total - done) / rate) + " left";
    // The carriage return goes back to the line's start, and the escape sequence clears what a
    // longer earlier line left behind.
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
    shown_ = true;
}

void Progress::erase() {
    // Keeps escape sequences out of standard error when nothing was drawn, which matters because
    // the destructor calls this too.
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
}

}  // namespace lumcrc
