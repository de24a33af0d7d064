/*
 * Copies counters into a JSON line and marks each as written, so the named writes come first and
 * WriteRest adds only what is left.
 */
#include "run/stats_fields.hpp"

#include <cassert>
#include <cctype>

namespace Tarvok::Run {

std::string StatsFields::ReportKey(std::string_view field) {
    std::string out;
    out.reserve(field.size() + 4);
    for (char c : field) {
        if (std::isupper(static_cast<unsigned char>(c))) {
            // A leading capital gets no underscore and each later one gets its own: "HPMax" gives
            // "h_p_max".
            if (!out.empty()) out += '_';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return out;
}

void StatsFields::write(nlohmann::ordered_json& line, Counter& c) {
    line[ReportKey(c.field)] = c.value;
    c.written = true;
}

void StatsFields::Write(nlohmann::ordered_json& line, std::string_view field) {
    for (Counter& c : counters_)
        if (c.field == field) return write(line, c);
    // With NDEBUG defined, an unknown name leaves the line unchanged.
    assert(false && "no such counter in the stats record");
}

void StatsFields::WriteRest(nlohmann::ordered_json& line) {
    for (Counter& c : counters_)
        if (!c.written) write(line, c);
}

}  // namespace Tarvok::Run
