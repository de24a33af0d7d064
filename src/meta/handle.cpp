/*
 * Turns the name of a touched object into a number and keeps it as the current multiplier. On
 * awake the component subscribes to the trigger collider on its own object; an enter event then
 * passes the other collider to OnTriggerEnter2D, which asks MultiplierInName for a value. Without
 * such a collider nothing is subscribed and the multiplier keeps its initial value.
 */
#include "meta/handle.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/overlap2d/overlap2d.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Tools::SpinWheel {

namespace {
bool digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
}  // namespace

std::optional<float> MultiplierInName(std::string_view name) {
    // The leftmost match of: [-+]? [0-9]* \.? [0-9]+
    for (size_t start = 0; start < name.size(); ++start) {
        size_t i = start;
        // A sign counts only when the number follows it directly: in "-x2" the pass at '-' finds
        // no digit and moves on, so the result is 2, not -2.
        if (name[i] == '-' || name[i] == '+') ++i;
        size_t intEnd = i;
        while (intEnd < name.size() && digit(name[intEnd]))
            ++intEnd;
        size_t end = 0;
        // Prefer the longest form: digits, a point, digits.
        if (intEnd < name.size() && name[intEnd] == '.' && intEnd + 1 < name.size() &&
            digit(name[intEnd + 1])) {
            // The point is taken only with a digit behind it, so "x1.5" gives 1.5 while "x1."
            // falls to the next branch and gives 1.
            end = intEnd + 1;
            while (end < name.size() && digit(name[end]))
                ++end;
        } else if (intEnd > i) {
            end = intEnd;
        } else {
            continue;
        }
        // from_chars takes neither a '+' nor a bare leading point.
        const bool negative = name[start] == '-';
        const std::string_view body = name.substr(i, end - i);
        std::string text = negative ? "-" : "";
        if (body.front() == '.') text += '0';
        text.append(body);
        float v = 0.0f;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // A number out of float range ends the search here; later digits in the name are not
        // tried.
        if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

void Handle::awake() {
    if (auto* trigger = getComponent<platform::Collider2D>()) {
        trigger->onTriggerEnter2D.add(
            [self = platform::Ref<Handle>(this)](platform::Collider2D& other) {
                if (Handle* h = self.get()) h->OnTriggerEnter2D(other);
            },
            platform::Ref<Handle>(this));
    }
}

void Handle::OnTriggerEnter2D(platform::Collider2D& other) {
    if (auto m = MultiplierInName(other.object().name())) multiplier = *m;
}

void Handle::visitFields(platform::FieldVisitor& v) {
    v.field("multiplier", multiplier);
}

}  // namespace Tarvok::Tools::SpinWheel
