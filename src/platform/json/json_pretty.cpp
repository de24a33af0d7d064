#include "platform/json/json_pretty.hpp"

namespace platform {

namespace {

constexpr size_t kLineWidth = 100;
// Templates nest a dozen levels deep: two spaces a level keep them narrow.
constexpr size_t kIndent = 2;

std::string scalar(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One line with a space after each colon and comma.
std::string oneLine(const Json& j) {
    if (!j.is_structured()) return scalar(j);
    const bool object = j.is_object();
    std::string out(1, object ? '{' : '[');
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ", ";
        first = false;
        if (object) out += quoteJsonString(it.key()) + ": ";
        out += oneLine(*it);
    }
    out += object ? '}' : ']';
    return out;
}

// Whether every element is a plain value or an object of plain values.
bool packs(const Json& j) {
    for (const Json& e : j) {
        if (e.is_array()) return false;
        if (e.is_object())
            for (const Json& m : e)
                if (m.is_structured()) return false;
    }
    return true;
}

// `column` is where the value starts on its line (after its key).
void append(const Json& j, size_t indent, size_t column, std::string& out) {
    if (!j.is_structured()) {
        out += scalar(j);
        return;
    }
    if (j.empty()) {
        out += j.is_object() ? "{}" : "[]";
        return;
    }
    // What fits on the rest of the line stays on it.
    std::string line = oneLine(j);
    if (column + line.size() <= kLineWidth) {
        out += line;
        return;
    }
    const bool object = j.is_object();
    const std::string inner(indent + kIndent, ' ');
    if (!object && packs(j)) {
        // A long list of numbers or small flat records (a mesh's vertices): several a line.
        out += "[\n" + inner;
        size_t at = inner.size();
        for (size_t i = 0; i < j.size(); ++i) {
            std::string item = oneLine(j[i]);
            if (i + 1 < j.size()) item += ',';
            if (at > inner.size() && at + 1 + item.size() > kLineWidth) {
                out += "\n" + inner;
                at = inner.size();
            } else if (at > inner.size()) {
                out += ' ';
                ++at;
            }
            out += item;
            at += item.size();
        }
        out += '\n';
        out += std::string(indent, ' ');
        out += ']';
        return;
    }
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += inner;
        size_t at = inner.size();
        if (object) {
            const std::string key = quoteJsonString(it.key()) + ": ";
            out += key;
            at += key.size();
        }
        append(*it, indent + kIndent, at, out);
    }
    out += '\n';
    out += std::string(indent, ' ');
    out += object ? '}' : ']';
}

}  // namespace

std::string dumpJsonPretty(const Json& value) {
    std::string out;
    append(value, 0, 0, out);
    out += '\n';
    return out;
}

}  // namespace platform
