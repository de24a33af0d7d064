// What the finish pays: the whole game (shipped templates, physics, the player shooting down
// its own lane) runs into a finish of weak capsules; every capsule its bullets break pays once,
// a later row more than an earlier one and a later level more than an earlier one.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/game.hpp"
#include "core/level_editor/level_file.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/store/settings_store.hpp"
#include "player/player_sm.hpp"
#include "run/level_report.hpp"
#include "track/capsule_payout.hpp"
#include "track/finish_capsule.hpp"

namespace {

using Tarvok::Main::GameStates;
using Tarvok::Runner::CapsuleWorth;

// Two big fire-rate gates in the player's way, then rows of 1, 11, 21, 46 and 81 hit points:
// the bullets break the first ones and the player runs into a later one.
constexpr const char* kLevel = R"({"levelObjects": [
    {"Object": "MultiplierGate", "ParametersJSON": {"value": 40, "valueClamp": 50},
     "RootTransfrom": {"LocalPosition": {"x": 0, "y": 0, "z": 10}}},
    {"Object": "MultiplierGate", "ParametersJSON": {"value": 40, "valueClamp": 50},
     "RootTransfrom": {"LocalPosition": {"x": 0, "y": 0, "z": 20}}},
    {"Object": "Finish", "ParametersJSON": {"Length": 5, "InitialPosition": 15, "InitialHP": 1},
     "RootTransfrom": {"LocalPosition": {"x": 0, "y": 0, "z": 30}}}]})";

struct Paid {
    int32_t money = 0;
    int32_t rises = 0, shown = 0;  // money rises in play, and those whose amount rose as a text
    int32_t expected = 0;          // the worth of every broken capsule, once each
    std::map<int32_t, int32_t> perRow;  // worth of a broken capsule, by row
};

Paid PlayLevel(Tarvok::Content::Game& game, int32_t level) {
    platform::Engine& e = game.engine();
    const float dt = 1.0f / 60.0f;
    e.store().setInt("LastLevel", level);
    e.store().setInt("Money", 0);
    game.loadGameScene();
    e.runFrame(dt);
    Tarvok::Run::PressStart(e);
    auto* data = Tarvok::Main::CORE::DATA.get();
    const double start = e.time().time;
    Paid paid;
    int32_t before = data ? data->Money() : 0;
    while (data && Tarvok::Main::IsInPlay(data->GameState()) && e.time().time - start < 20.0) {
        e.runFrame(dt);
        if (data->Money() == before) continue;
        ++paid.rises;
        const std::string amount = "+" + std::to_string(data->Money() - before);
        bool shown = false;
        e.scene().forEachObjectOfType<platform::TextLabel>([&](platform::TextLabel* label) {
            shown = shown || (label->object().name() == "FloatingText" && label->text == amount);
        });
        paid.shown += shown ? 1 : 0;
        before = data->Money();
    }
    EXPECT_TRUE(data && data->GameState() == GameStates::Win);
    if (data == nullptr) return paid;
    paid.money = data->Money();
    e.scene().forEachObjectOfType<Tarvok::Runner::FinishCapsule>(
        [&](Tarvok::Runner::FinishCapsule* c) {
            if (c->HP > 0.0f) return;
            auto* payout = c->object().getComponentInChildren<Tarvok::Runner::CapsulePayout>(true);
            ASSERT_NE(payout, nullptr);
            EXPECT_TRUE(payout->paid());
            const int32_t worth = CapsuleWorth(payout->Coins, c->Row, level);
            paid.expected += worth;
            paid.perRow[c->Row] = worth;
        },
        true);
    return paid;
}

TEST(FinishPayout, EveryBrokenCapsulePaysOnceAndMoreTheFurtherAndLaterItStands) {
    Tarvok::Content::GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    o.autopilot = false;  // the player runs straight on, shooting down the middle column
    Tarvok::Content::Game game(o);
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    for (int32_t level : {0, 3}) {
        auto parsed = Tarvok::Tools::LevelEditor::ParseLevel(kLevel, e);
        ASSERT_TRUE(parsed.ok());
        const std::string path = "Levels/Level " + std::to_string(level);
        parsed.level->setPath(path);
        e.templates().addAsset(path, parsed.level);
    }
    std::map<int32_t, Paid> byLevel;
    for (int32_t level : {0, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Paid paid = PlayLevel(game, level);
        EXPECT_EQ(paid.money, paid.expected);
        EXPECT_GT(paid.rises, 0);
        EXPECT_EQ(paid.shown, paid.rises) << "each payment rises as its amount";
        ASSERT_GE(paid.perRow.size(), 2u);  // at least the first two rows broke
        int32_t before = 0;
        for (auto [row, worth] : paid.perRow) {
            EXPECT_GT(worth, before) << "row " << row;
            before = worth;
        }
        byLevel[level] = paid;
    }
    EXPECT_GT(byLevel[3].perRow[0], byLevel[0].perRow[0]);
}

TEST(FinishPayout, WorthGrowsWithRowAndLevelAndSaturates) {
    struct Case {
        int32_t coins, row, level, worth;
    } cases[] = {
        {2, 0, 0, 2},
        {2, 2, 0, 6},
        {2, 0, 4, 10},
        {3, 1, 9, 60},
        {0, 5, 5, 0},
        {2, -3, -1, 2},
        {-1, 3, 3, 0},
        {1 << 20, 1 << 20, 100, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CapsuleWorth(c.coins, c.row, c.level), c.worth)
            << c.coins << " coins, row " << c.row << ", level " << c.level;
}

}  // namespace
