// The report line takes its counters from the stats records' field lists: every counter of
// the track's and the placement stop's figures is in the line, under its field name in snake
// case, with its own value (not a neighbour's), and a level without figures reports zeros.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../platform/support/quiet_engine.hpp"
#include "cards/placement_stats.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "run/level_report.hpp"
#include "run/stats_fields.hpp"
#include "track/track_stats.hpp"

namespace {

using Tarvok::Run::StatsFields;

// Gives each counter its own value, 101, 102, ... in field order.
class Numbering final : public platform::FieldVisitor {
public:
    explicit Numbering(int32_t first) : next(first) {}
    void onValue(std::string_view, int32_t& v) override { v = next++; }
    int32_t next;
};

template <class Stats>
void ExpectEveryCounter(const nlohmann::ordered_json& line, const Stats* stats, const char* what) {
    const StatsFields fields = StatsFields::Of(stats);
    for (const StatsFields::Counter& c : fields.counters()) {
        const std::string key = StatsFields::ReportKey(c.field);
        ASSERT_TRUE(line.contains(key)) << what << "." << c.field << " is not reported";
        EXPECT_EQ(line[key].get<int32_t>(), c.value) << what << "." << c.field;
    }
}

TEST(ReportFields, EveryStatsCounterIsReportedWithItsOwnValue) {
    platform::Engine engine{testing_support::quietConfig()};
    auto& track = Tarvok::Runner::TrackStats::Of(engine.scene());
    auto& stop = Tarvok::Tools::DragDrop::PlacementStats::Of(engine.scene());
    Numbering number(101);
    track.visitFields(number);
    stop.visitFields(number);

    nlohmann::ordered_json line;
    Tarvok::Run::AddLevelReport(engine, line);
    ExpectEveryCounter(line, &track, "TrackStats");
    ExpectEveryCounter(line, &stop, "PlacementStats");
    for (const char* key : {"gates_passed", "obstacle_topples", "pickups"})
        EXPECT_TRUE(line.contains(key)) << key;
}

TEST(ReportFields, ALevelWithoutFiguresReportsEveryCounterAsZero) {
    platform::Engine engine{testing_support::quietConfig()};
    nlohmann::ordered_json line;
    Tarvok::Run::AddLevelReport(engine, line);
    const Tarvok::Runner::TrackStats zero;
    ExpectEveryCounter(line, &zero, "TrackStats");
}

TEST(ReportFields, KeysAreTheFieldNamesInSnakeCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"hits", "hits"},
        {"gatesPassed", "gates_passed"},
        {"cardGatesPassed", "card_gates_passed"},
    };
    for (auto [field, key] : cases)
        EXPECT_EQ(StatsFields::ReportKey(field), key) << field;
}

}  // namespace
