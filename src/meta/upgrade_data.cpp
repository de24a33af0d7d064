/*
 * Turns an upgrade's remote texts or its default table into plain lists of prices and values. A
 * remote list is taken whole or not at all: it must parse, be at least as long as the default
 * table and pass a sign check, otherwise the table is copied. Callers can therefore index either
 * list with any level of the default table.
 */
#include "meta/upgrade_data.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/main/game_data.hpp"
#include "platform/services/remote_config.hpp"

namespace Tarvok::Tools::UpgradeSystem {

namespace {

// Returns a view into the same characters, so it lives no longer than the caller's text. The casts
// matter because std::isspace is undefined for negative char values.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// A plain decimal: sign, digits, an optional point and digits; at least one digit.
std::optional<float> parseDecimal(std::string_view s) {
    s = trimmed(s);
    size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    // Checked by hand because from_chars alone would also take exponents: "1e5" fails at the 'e',
    // and "1.2.3" at its second point.
    size_t digits = 0, points = 0;
    for (size_t k = i; k < s.size(); ++k) {
        if (std::isdigit(static_cast<unsigned char>(s[k])))
            ++digits;
        else if (s[k] == '.' && ++points == 1)
            continue;
        else
            return std::nullopt;
    }
    // Refuses blank pieces, a lone sign and a lone point, and so guarantees that s[0] exists
    // below.
    if (digits == 0) return std::nullopt;
    // from_chars takes no '+'; it reads the point whatever the locale says.
    std::string_view body = s.substr(s[0] == '+' ? 1 : 0);
    float v = 0.0f;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::vector<float>> ParseValueList(std::string_view text) {
    std::vector<float> out;
    size_t start = 0;
    for (;;) {
        // For "1.1*1.25" the star is at 3, so the first piece is "1.1" and the next starts at 4.
        // Empty text or a trailing star leaves an empty piece, which refuses the list.
        const size_t star = text.find('*', start);
        auto v = parseDecimal(text.substr(
            start, star == std::string_view::npos ? std::string_view::npos : star - start));
        if (!v) return std::nullopt;
        out.push_back(*v);
        if (star == std::string_view::npos) break;
        start = star + 1;
    }
    return out;
}

std::vector<int32_t> UpgradeData::PricesPerLevel(const platform::RemoteConfig& remote) const {
    if (remote.hasKey(pricesRemoteKey)) {
        auto list = Main::ParseRemoteList(remote.getString(pricesRemoteKey));
        // A price of 0 is allowed. With 3 default levels, "100*250" is refused as too short, while
        // a list of 4 is returned in full.
        if (list && list->size() >= defaultUpgradeData.size() &&
            std::none_of(list->begin(), list->end(), [](int32_t p) { return p < 0; }))
            return *list;
    }
    std::vector<int32_t> out;
    for (const UpgradeLevel& l : defaultUpgradeData)
        out.push_back(l.Price);
    return out;
}

std::vector<float> UpgradeData::ValuesPerLevel(const platform::RemoteConfig& remote) const {
    if (remote.hasKey(valuesRemoteKey)) {
        auto list = ParseValueList(remote.getString(valuesRemoteKey));
        // Values are factors and a starting currency: zero or less would stop the weapon (a
        // fire rate of 0) or sell a worse tier as the best, for good once stored.
        if (list && list->size() >= defaultUpgradeData.size() &&
            std::all_of(list->begin(), list->end(), [](float v) { return v > 0.0f; }))
            return *list;
    }
    std::vector<float> out;
    for (const UpgradeLevel& l : defaultUpgradeData)
        out.push_back(l.Value);
    return out;
}

std::pair<float, float> UpgradeData::ValueRange(const platform::RemoteConfig& remote) const {
    const std::vector<float> values = ValuesPerLevel(remote);
    // An empty list has no smallest element to dereference.
    if (values.empty()) return {0.0f, 0.0f};
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return {*lo, *hi};
}

}  // namespace Tarvok::Tools::UpgradeSystem
