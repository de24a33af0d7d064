#pragma once
// The counters of a stats record for a report line, read from the record's own field list:
// every 32-bit integer field is a counter, reported under its field name in snake case
// ("gatesPassed" as "gates_passed"). The sections of a line write theirs where they belong;
// Rest() writes what none of them took, so a counter added to a record is reported with no
// further edit, and none can be left out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/fields.hpp"

namespace Tarvok::Run {

class StatsFields {
public:
    /// The counters of `stats`, or all 0 (with the same names) when there is none.
    template <class Stats>
    static StatsFields Of(const Stats* stats) {
        Stats copy = stats ? Stats(*stats) : Stats();
        return StatsFields(copy);
    }

    /// The report key of a field: "gatesPassed" gives "gates_passed".
    static std::string ReportKey(std::string_view field);

    /// Writes the counter `field` under its report key (again: in the place it has). Naming
    /// a field the record does not have is a programming error.
    void Write(nlohmann::ordered_json& line, std::string_view field);
    /// Writes every counter not written yet, in field order.
    void WriteRest(nlohmann::ordered_json& line);

    struct Counter {
        std::string field;
        int32_t value = 0;
        bool written = false;
    };
    const std::vector<Counter>& counters() const { return counters_; }

private:
    template <class Record>
    explicit StatsFields(Record& record) {
        Collect collect(counters_);
        record.visitFields(collect);
    }
    class Collect final : public platform::FieldVisitor {
    public:
        explicit Collect(std::vector<Counter>& out) : out_(out) {}
        void onValue(std::string_view name, int32_t& v) override {
            out_.push_back({std::string(name), v, false});
        }

    private:
        std::vector<Counter>& out_;
    };
    void write(nlohmann::ordered_json& line, Counter& c);

    std::vector<Counter> counters_;
};

}  // namespace Tarvok::Run
