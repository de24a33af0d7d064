#pragma once
// The engine's log. Lines go to stderr (unless muted) and are kept for tests to read.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    void write(LogLevel level, std::string_view text);
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    template <class... A>
    void infof(fmt::format_string<A...> f, A&&... a) {
        info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void warningf(fmt::format_string<A...> f, A&&... a) {
        warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void errorf(fmt::format_string<A...> f, A&&... a) {
        error(fmt::format(f, std::forward<A>(a)...));
    }

    /// Stops printing (lines are still captured).
    void setEcho(bool echo) { echo_ = echo; }
    /// Lines below this level are not printed (still captured).
    void setEchoLevel(LogLevel level) { echoLevel_ = level; }
    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    bool echo_ = true;
    LogLevel echoLevel_ = LogLevel::Info;
    static constexpr size_t kMaxLines = 10000;
};

}  // namespace platform
