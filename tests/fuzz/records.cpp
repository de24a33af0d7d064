// The JSON records on arbitrary text, through every record the game reads from files: a load
// never crashes, a refused load leaves the record as it was, and an accepted record saved,
// loaded into a fresh one and saved again gives the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/game_config.hpp"
#include "content/player/weapon_assets.hpp"
#include "core/level_editor/level_object.hpp"
#include "fuzz_support.hpp"
#include "platform/json/record.hpp"
#include "platform/spline/spline_point.hpp"
#include "track/finish.hpp"
#include "track/items.hpp"
#include "track/multiplier_gate.hpp"
#include "track/obstacle.hpp"
#include "track/speed_modifier.hpp"
#include "weapon/evolve_table.hpp"
#include "weapon/mold_data.hpp"

namespace {

template <class T>
struct ListOf {
    std::vector<T> items;
    void visitFields(platform::FieldVisitor& v) { v.field("items", items); }
};

template <class T>
void exercise(std::string_view text) {
    T record{};
    const std::string before = platform::saveRecord(record);
    platform::LoadResult r = platform::loadRecord(record, text);
    const std::string once = platform::saveRecord(record);
    if (!r) {
        if (r.message.empty()) fuzzing::broken("a refused load says nothing", text);
        if (once != before) fuzzing::broken("a refused load changed the record", before, once);
        return;
    }
    T fresh{};
    platform::LoadResult back = platform::loadRecord(fresh, once);
    if (!back) fuzzing::broken("a saved record does not load", once, back.message);
    const std::string twice = platform::saveRecord(fresh);
    if (twice != once) fuzzing::broken("a saved record changes when loaded and saved", once, twice);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    exercise<Tarvok::Runner::MultiplierGate::PrefabData>(text);
    exercise<Tarvok::Runner::Obstacle::PrefabData>(text);
    exercise<Tarvok::Runner::SpeedModifier::PrefabData>(text);
    exercise<Tarvok::Runner::Finish::PrefabData>(text);
    exercise<Tarvok::Tools::LevelEditor::TransformInfo>(text);
    exercise<Tarvok::Content::GameConfig>(text);
    exercise<ListOf<platform::SplinePoint>>(text);

    // The data files as the game reads them.
    platform::Engine& engine = fuzzing::trackEngine();
    auto tiers = Tarvok::Content::ParseTiers(text, "tiers.json", engine.log());
    auto table = Tarvok::Content::ParseEvolveTable(text, "table.json", tiers, engine.log());
    if (!table) fuzzing::broken("no evolve table", text);
    (void)Tarvok::Runner::ParseItems(std::string(text), "items.json", engine.templates(),
                                     engine.log());
    return 0;
}
