/*
 * Turns script text into a list of input events sorted by frame, and turns one event back into a
 * line of that text. The parser takes the text line by line, cuts the comment, splits the rest
 * into words and reads the frame, the event word and its arguments. A line must pass every check
 * before its event is kept; one that fails is logged and dropped, and parsing goes on. The writer
 * uses the same event words and argument order, so its lines can be parsed again.
 */
#include "platform/input/input_script.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/services/log.hpp"

namespace platform {

namespace {

// The words are views into `line`, so they last only as long as the text behind it. '\r' counts as
// a blank, which lets files with CRLF line ends parse.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Blanks at the end of the line leave start equal to i, and no empty word is added.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole word must be used up: "12" passes, "12x" stops at the x and fails.
template <class T>
bool number(std::string_view w, T& out) {
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

}  // namespace

std::vector<ScriptedInput> parseInputScript(std::string_view text, std::string_view source,
                                            Log& log) {
    std::vector<ScriptedInput> out;
    size_t lineNo = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may have no newline; npos + 1 would wrap to 0 and read the same text
        // forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank lines are skipped, so logged numbers match the file.
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        auto w = words(line);
        if (w.empty()) continue;
        auto bad = [&](std::string_view why) {
            log.errorf("{}:{}: {} (line skipped)", source, lineNo, why);
        };
        ScriptedInput s;
        if (w.size() < 2 || !number(w[0], s.frame)) {
            bad("expected a frame number and an event");
            continue;
        }
        std::string_view verb = w[1];
        // Cannot wrap below zero, as fewer than two words were refused above.
        size_t args = w.size() - 2;
        // A position of nan or inf would carry on into everything it moves.
        auto nonFinite = std::find_if(w.begin() + 2, w.end(), [](std::string_view a) {
            float v = 0.0f;
            // from_chars reads "nan" and "inf" as valid floats, so parsing alone would let them
            // through.
            return number(a, v) && !std::isfinite(v);
        });
        if (nonFinite != w.end()) {
            bad(fmt::format("\"{}\" is not a finite number", *nonFinite));
            continue;
        }
        // i counts from the first argument: f(1, v) reads w[3].
        auto f = [&](size_t i, float& v) { return number(w[2 + i], v); };
        InputEvent& e = s.event;
        bool ok = true;
        if (verb == "finger-down" || verb == "finger-move" || verb == "finger-up") {
            e.kind = verb == "finger-down"   ? InputEvent::Kind::FingerDown
                     : verb == "finger-move" ? InputEvent::Kind::FingerMove
                                             : InputEvent::Kind::FingerUp;
            e.down = e.kind != InputEvent::Kind::FingerUp;
            // The count is tested first, so && stops before indexing a missing word.
            ok = args == 3 && number(w[2], e.id) && f(1, e.position.x) && f(2, e.position.y);
        } else if (verb == "mouse-move") {
            e.kind = InputEvent::Kind::MouseMove;
            ok = args == 2 && f(0, e.position.x) && f(1, e.position.y);
        } else if (verb == "mouse-down" || verb == "mouse-up") {
            e.kind = InputEvent::Kind::MouseButton;
            e.down = verb == "mouse-down";
            ok = args == 1 && number(w[2], e.id) && e.id >= 0 && e.id < Input::kMouseButtons;
        } else if (verb == "key") {
            e.kind = InputEvent::Kind::FunctionKey;
            e.down = true;
            // "F5" gives id 5; "F" alone, "F0" and "F13" are refused.
            ok = args == 1 && w[2].size() > 1 && w[2][0] == 'F' && number(w[2].substr(1), e.id) &&
                 e.id >= 1 && e.id <= 12;
        } else if (verb == "wheel") {
            e.kind = InputEvent::Kind::MouseWheel;
            ok = args == 2 && f(0, e.position.x) && f(1, e.position.y);
        } else {
            bad(fmt::format("unknown event \"{}\"", verb));
            continue;
        }
        if (!ok) {
            bad(fmt::format("bad arguments for \"{}\"", verb));
            continue;
        }
        out.push_back(s);
    }
    // Stable, so a press and release on the same frame keep their written order.
    std::stable_sort(out.begin(), out.end(), [](const ScriptedInput& a, const ScriptedInput& b) {
        return a.frame < b.frame;
    });
    return out;
}

std::string formatInputScriptLine(const ScriptedInput& input) {
    const InputEvent& e = input.event;
    auto num = [](float v) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        // to_chars writes no terminating zero, so the string ends at r.ptr.
        return std::string(buf, r.ptr);
    };
    const std::string xy = num(e.position.x) + " " + num(e.position.y);
    const std::string frame = std::to_string(input.frame);
    switch (e.kind) {
        case InputEvent::Kind::FingerDown:
            return frame + " finger-down " + std::to_string(e.id) + " " + xy;
        case InputEvent::Kind::FingerMove:
            return frame + " finger-move " + std::to_string(e.id) + " " + xy;
        case InputEvent::Kind::FingerUp:
            return frame + " finger-up " + std::to_string(e.id) + " " + xy;
        case InputEvent::Kind::MouseMove:
            return frame + " mouse-move " + xy;
        case InputEvent::Kind::MouseButton:
            return frame + (e.down ? " mouse-down " : " mouse-up ") + std::to_string(e.id);
        case InputEvent::Kind::MouseWheel:
            return frame + " wheel " + xy;
        case InputEvent::Kind::FunctionKey:
            return frame + " key F" + std::to_string(e.id);
    }
    // Reached only if kind holds none of the listed values; the line still parses, as a wheel
    // movement of zero.
    return frame + " wheel 0 0";
}

}  // namespace platform
