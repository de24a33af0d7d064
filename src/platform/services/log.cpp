/*
 * Keeps each written line in memory and prints it to stderr only when echo is on and its level is
 * high enough. Searches go through the kept lines, so they also find ones that were never printed.
 */
#include "platform/services/log.hpp"

#include <cstdio>

namespace platform {

void Log::write(LogLevel level, std::string_view text) {
    // At 10000 lines the oldest 5000 go in one erase, so the shifting is paid for once in 5000
    // writes.
    if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
    lines_.push_back({level, std::string(text)});
    if (echo_ && level >= echoLevel_) {
        const char* tag = level == LogLevel::Error     ? "error: "
                          : level == LogLevel::Warning ? "warning: "
                                                       : "";
        // A string_view need not end in a null, so its length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace platform
