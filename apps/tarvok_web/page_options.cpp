/*
 * Turns the page's arguments into a PageOptions in one pass, in the order given. ReadPageOptions
 * splits each argument into key and value, and the two number readers accept a value only if the
 * whole text is a number. A refused or unknown argument adds a message to errors and reading goes
 * on, so main can print them all and still start. A repeated key overwrites the earlier value,
 * while debug collects every one.
 */
#include "page_options.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace tarvok_web {

namespace {

template <typename T>
bool readNumber(std::string_view text, T& out) {
    // Parsed into a local so that out stays untouched on failure. Empty text, "12x" and a number
    // too big for T are all refused.
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool readFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // strtof stops at the first character it cannot use, so "60abc" ends early and is refused.
    if (end != text.c_str() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

PageOptions ReadPageOptions(const std::vector<std::string>& arguments) {
    PageOptions o;
    for (const std::string& a : arguments) {
        // Splits at the first '=' only: "debug=Category/Option=value" gives the value
        // "Category/Option=value". Without '=' the key is the whole argument and the value is
        // empty.
        const size_t eq = a.find('=');
        const std::string_view key = std::string_view(a).substr(0, eq);
        const std::string_view value =
            eq == std::string::npos ? std::string_view() : std::string_view(a).substr(eq + 1);
        bool ok = true;
        if (key == "autopilot") {
            o.autopilot = true;
        } else if (key == "watch") {
            o.watch = true;
        } else if (key == "steer-only") {
            // Implies the autopilot, so main takes the runAutopilot path.
            o.autopilot = o.steerOnly = true;
        } else if (key == "levels") {
            int n = 0;
            ok = readNumber(value, n) && n >= 1 && n <= 100000;
            if (ok) o.levels = n;
        } else if (key == "seed") {
            ok = readNumber(value, o.seed);
        } else if (key == "frames") {
            ok = readNumber(value, o.frames) && o.frames >= 0;
        } else if (key == "dump") {
            o.dump = true;
        } else if (key == "replay") {
            ok = !value.empty();
            if (ok) o.replay = value;
        } else if (key == "debug") {
            ok = !value.empty();
            if (ok) o.debug.emplace_back(value);
        } else if (key == "remote-config" || key == "analytics-url") {
            ok = value.starts_with("http://") || value.starts_with("https://");
            if (ok) (key == "remote-config" ? o.remoteConfigUrl : o.analyticsUrl) = value;
        } else if (key == "fps") {
            float f = 0.0f;
            // The range check also refuses "nan" and "inf", which strtof accepts.
            ok = readFloat(std::string(value), f) && f >= 1.0f && f <= 1000.0f;
            if (ok) o.fps = f;
        } else {
            o.errors.push_back("the page's address: unknown parameter \"" + a + "\"");
            continue;
        }
        if (!ok) o.errors.push_back("the page's address: \"" + a + "\" is not a valid value");
    }
    return o;
}

}  // namespace tarvok_web
