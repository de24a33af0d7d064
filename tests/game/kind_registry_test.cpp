// The kind registry against the shipped templates and the stats record: every template that
// takes parameters belongs to a registered kind with a record, every kind is carried by a
// template, every kind's report counter exists, and the schema read from the registry gives
// each record's keys and defaults as the record has them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/game.hpp"
#include "core/level_editor/level_object.hpp"
#include "core/level_editor/level_schema.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/template_library.hpp"
#include "run/stats_fields.hpp"
#include "track/track_kinds.hpp"
#include "track/track_stats.hpp"

namespace {

using Tarvok::Runner::TrackKinds;
using Tarvok::Tools::LevelEditor::LevelKind;

Tarvok::Content::GameOptions Options() {
    Tarvok::Content::GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    return o;
}

TEST(KindRegistry, EveryTemplateWithParametersHasARegisteredKindAndEveryKindATemplate) {
    Tarvok::Content::Game game(Options());
    const platform::TemplateLibrary& templates = game.engine().templates();
    std::set<std::string> carried;
    for (const std::string& name : templates.names()) {
        platform::Object* tpl = templates.find(name);
        ASSERT_NE(tpl, nullptr) << name;
        auto* target = tpl->getComponentInChildren<Tarvok::Tools::LevelEditor::ILevelObject>();
        if (target != nullptr) {
            const LevelKind* kind =
                TrackKinds().KindOf(*dynamic_cast<platform::Component*>(target));
            ASSERT_NE(kind, nullptr) << name << " takes parameters but its kind is not registered";
            EXPECT_TRUE(kind->makeRecord) << kind->name << " registers no record";
        }
        for (const LevelKind& k : TrackKinds().kinds())
            if (k.findIn(*tpl)) carried.insert(k.name);
    }
    for (const LevelKind& k : TrackKinds().kinds())
        EXPECT_TRUE(carried.count(k.name)) << "no template carries " << k.name;
}

TEST(KindRegistry, ReportFieldsAreCountersOfTheStatsRecordClaimedOnce) {
    const Tarvok::Runner::TrackStats zero;
    const auto fields = Tarvok::Run::StatsFields::Of(&zero);
    std::set<std::string> counters, claimed;
    for (const auto& c : fields.counters())
        counters.insert(c.field);
    for (const LevelKind& k : TrackKinds().kinds())
        for (const std::string& f : k.reportFields) {
            EXPECT_TRUE(counters.count(f)) << k.name << " reports " << f << ", not a counter";
            EXPECT_TRUE(claimed.insert(f).second) << f << " is claimed by two kinds";
        }
}

// A record written from the schema's defaults is the record as made, and the schema names
// no key the record lacks: what the level generator writes from it loads as it says.
TEST(KindRegistry, TheSchemaGivesEachRecordsKeysTypesAndDefaults) {
    Tarvok::Content::Game game(Options());
    const auto schema =
        Tarvok::Tools::LevelEditor::LevelSchema(TrackKinds(), game.engine().templates());
    ASSERT_EQ(schema["kinds"].size(), TrackKinds().kinds().size());
    for (const auto& entry : schema["kinds"]) {
        const LevelKind* kind = TrackKinds().Find(entry["kind"].get<std::string>());
        ASSERT_NE(kind, nullptr) << entry["kind"];
        EXPECT_FALSE(entry["templates"].empty()) << kind->name;
        if (!kind->makeRecord) {
            EXPECT_TRUE(entry["keys"].is_null()) << kind->name;
            continue;
        }
        nlohmann::ordered_json defaults = nlohmann::ordered_json::object();
        for (const auto& key : entry["keys"])
            defaults[key["key"].get<std::string>()] = key["default"];
        auto record = kind->makeRecord();
        const std::string fresh = record->Save();
        ASSERT_TRUE(record->Load(defaults.dump())) << kind->name;
        EXPECT_EQ(record->Save(), fresh) << kind->name;
        EXPECT_EQ(nlohmann::ordered_json::parse(fresh).size(), defaults.size()) << kind->name;
    }
    // What a level designer reads in it: enumerations with their value count, list elements.
    auto keyOf = [&](const char* kind, const char* key) {
        for (const auto& e : schema["kinds"])
            if (e["kind"] == kind)
                for (const auto& k : e["keys"])
                    if (k["key"] == key) return k;
        return nlohmann::ordered_json();
    };
    EXPECT_EQ(keyOf("MultiplierGate", "Type")["type"], "enum");
    EXPECT_EQ(keyOf("MultiplierGate", "Type")["values"], 3);
    EXPECT_EQ(keyOf("CardGateController", "cardType")["values"], 6);
    EXPECT_EQ(keyOf("Obstacle", "HP")["default"], 2);
    EXPECT_EQ(keyOf("Finish", "Length")["type"], "int");
    const auto points = keyOf("CrackedBallController", "SplinePoints");
    EXPECT_EQ(points["type"], "list");
    EXPECT_EQ(points["element"]["type"], "record");
    EXPECT_EQ(points["element"]["keys"][1]["key"], "position");
    EXPECT_EQ(points["element"]["keys"][1]["type"], "vec3");
}

}  // namespace
