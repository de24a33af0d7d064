// Level choice, the level flow guards, game data and the debug options.
#include <gtest/gtest.h>

#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"

using Tarvok::Main::LevelIndex;
using Tarvok::Main::ParseRemoteList;

// Below the level count the index is the level itself. From there on it cycles through the levels
// from s to the last one, which fits s + (level - n) % (n - s). With n=10 and s=3, level 17 gives
// 3 + 7 % 7 = 3 and level 20 gives 3 + 10 % 7 = 6. The rows with s=4 of 5 and with a single level
// cover a loop of length one.
TEST(LevelIndex, PlaysInOrderOnceThenLoopsFromTheRestartIndex) {
    struct Case {
        int n, s, level, index;
    };
    const Case cases[] = {{10, 3, 0, 0},  {10, 3, 9, 9},  {10, 3, 10, 3},
                          {10, 3, 16, 9}, {10, 3, 17, 3}, {10, 3, 20, 6},
                          {5, 0, 7, 2},   {5, 4, 9, 4},   {1, 0, 5, 0}};
    // The table lists the count and restart index first, while LevelIndex takes the level first,
    // so the arguments are reordered here.
    for (const Case& c : cases)
        EXPECT_EQ(LevelIndex(c.level, c.n, c.s), c.index)
            << "n=" << c.n << " s=" << c.s << " L=" << c.level;
    // Levels 0..16 with 10 levels and s=3: 0..9 then 3..9.
    std::vector<int> seq;
    for (int l = 0; l <= 16; ++l)
        seq.push_back(LevelIndex(l, 10, 3));
    EXPECT_EQ(seq, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 4, 5, 6, 7, 8, 9}));
}

// A list is all or nothing: one bad piece makes the whole result empty rather than leaving a
// shorter list. Repeated numbers are kept, since position in the list matters to the comparison.
TEST(RemoteList, SplitsAtStarsAndRefusesBadPieces) {
    EXPECT_EQ(ParseRemoteList("1*2*3*3*4"), (std::vector<int32_t>{1, 2, 3, 3, 4}));
    // Spaces around a piece and an explicit sign of either kind are accepted.
    EXPECT_EQ(ParseRemoteList(" -7 * +8 "), (std::vector<int32_t>{-7, 8}));
    EXPECT_EQ(ParseRemoteList("42"), (std::vector<int32_t>{42}));
    // The bad inputs cover an empty piece in the middle, at the end and on its own, letters, a
    // fraction, and a number too large for 32 bits.
    for (const char* bad : {"1**2", "", "1*", "a*1", "1.5", "99999999999", "*"})
        EXPECT_FALSE(ParseRemoteList(bad).has_value()) << bad;
}

// --- the level flow on a hand-driven scene --------------------------------------------------

#include "core/main/game_debug_options.hpp"
#include "platform/debug/debug_console.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/services/analytics.hpp"
#include "support_game_fixture.hpp"

using Tarvok::Main::GameStates;

namespace {

// Flattens the recorded events to "name level" strings in recording order. Tests compare the whole
// vector, so an extra, missing or reordered event fails as surely as a wrong level number.
std::vector<std::string> analyticsLines(platform::Engine& e) {
    std::vector<std::string> out;
    for (const auto& ev : e.analytics().events())
        out.push_back(std::string(platform::analyticsEventName(ev.kind)) + " " +
                      std::to_string(ev.level));
    return out;
}

// Has no content on purpose: it is a valid DataAsset whose type is not level data, which is what
// the mismatch test below needs.
class LevelAsset : public platform::DataAsset {};

}  // namespace

TEST(LevelFlow, FreshInstallDefaultsAndStoredFlags) {
    game_testing::GameFixture f;
    f.build();
    auto& d = *f.data;
    EXPECT_TRUE(d.Sound());
    EXPECT_TRUE(d.Vibration());
    EXPECT_FALSE(d.FPS());
    EXPECT_EQ(d.FireRateValue(), 1.0f);
    EXPECT_EQ(d.FireRangeValue(), 1.0f);
    EXPECT_EQ(d.Bullet(), 0.0f);
    EXPECT_EQ(d.Income(), 1.0f);
    EXPECT_EQ(d.LastLevel(), 0);
    EXPECT_EQ(d.Money(), 0);
    EXPECT_FALSE(d.TutorialFinished());
    // Runs after all the getters above, so it shows that defaults are supplied on reading and not
    // stored on first use.
    EXPECT_TRUE(f.store().keys().empty()) << "reads write nothing";
    f.store().setInt("Sound", 2);
    EXPECT_FALSE(d.Sound()) << "only 1 reads as on";
    f.store().setInt("Bullet", 15);  // a float setting edited by hand to a whole number
    EXPECT_EQ(d.Bullet(), 15.0f);
    // The setter has to reach the audio engine at once; no frame is run between the call and the
    // check.
    d.SetSound(false);
    EXPECT_EQ(f.e().audio().volume(), 0.0f);
}

TEST(LevelFlow, FinishAndGameOverActOnlyInPlayAndReportTheLevelPlayed) {
    game_testing::GameFixture f;
    f.store().setInt("LastLevel", 4);
    // With the tutorial marked finished, StartGame goes straight to OnGame. Without it the state
    // would be Tutorial, as the custom level test shows.
    f.store().setInt("TutorialFinished", 1);
    f.build();
    f.frame();
    int ends = 0;
    f.levels->OnLevelEnd.add([&] { ++ends; });

    f.levels->FinishGame();  // PreGame: nothing
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(f.data->LastLevel(), 4);

    f.levels->StartGame();
    EXPECT_EQ(f.data->GameState(), GameStates::OnGame);
    f.levels->FinishGame();
    f.levels->FinishGame();  // a second finish capsule awards nothing
    // The level is already won, so a late GameOver must neither turn Win into Fail nor add a
    // level_failed event.
    f.levels->GameOver();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(f.data->GameState(), GameStates::Win);
    EXPECT_EQ(f.data->LastLevel(), 5);
    // Stored levels count from 0 and reported ones from 1, so stored level 4 is reported as 5. The
    // completion must carry the number of the level played, even though LastLevel has already
    // moved on to 5.
    EXPECT_EQ(analyticsLines(f.e()),
              (std::vector<std::string>{"level_started 5", "level_completed 5"}));
    EXPECT_EQ(f.ui->levelText->text, "Level 5");
}

TEST(LevelFlow, CustomLevelPlaysItsNumberButProgressStillAdvances) {
    game_testing::GameFixture f;
    f.store().setInt("LastLevel", 7);
    // The callback sets the manager's fields before the first frame, which is when the level is
    // chosen and its text written.
    f.build([](Tarvok::Main::LevelManager& m) {
        m.customLevel = true;
        m.customLevelNo = 2;
    });
    f.frame();
    EXPECT_EQ(f.levels->currentLevel, 2);
    // The text follows the custom level (2 + 1 = 3), while the analytics below follow the stored
    // progress (7 + 1 = 8).
    EXPECT_EQ(f.ui->levelText->text, "Level 3");
    f.levels->StartGame();
    EXPECT_EQ(f.data->GameState(), GameStates::Tutorial) << "tutorial not finished";
    // GameOver also counts as in play during the tutorial, so the run can fail from there without
    // passing through OnGame.
    f.levels->GameOver();
    EXPECT_EQ(f.data->GameState(), GameStates::Fail);
    EXPECT_EQ(f.data->LastLevel(), 7) << "a loss does not level up";
    EXPECT_EQ(analyticsLines(f.e()),
              (std::vector<std::string>{"level_started 8", "level_failed 8"}));
}

TEST(LevelFlow, ADataAssetOfAnotherKindBuildsNothingButStillReportsTheLoad) {
    game_testing::GameFixture f;
    auto other = std::make_shared<LevelAsset>();
    int loads = 0;
    f.build([&](Tarvok::Main::LevelManager& m) {
        m.LevelListType = Tarvok::Main::LevelListTypes::DataAssetList;
        m.levelDataAssets = {other};
        m.OnLevelLoad.add([&] { ++loads; });
    });
    f.frame();
    // The load event tells that a level asset was found, not that objects were built from it. The
    // parent stays empty here.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(f.levelParent->childCount(), 0u);

    // No level at all: nothing built, no load event, the level text still shown.
    game_testing::GameFixture g;
    int gLoads = 0;
    g.build([&](Tarvok::Main::LevelManager& m) {
        m.LevelListType = Tarvok::Main::LevelListTypes::DataAssetFromFolder;
        m.SOFolderPath = "Levels";
        m.dataAssetCount = 3;  // but no such assets
        m.OnLevelLoad.add([&] { ++gLoads; });
    });
    g.frame();
    EXPECT_EQ(gLoads, 0);
    EXPECT_EQ(g.ui->levelText->text, "Level 1");
}

TEST(LevelFlow, DebugOptionsWriteTheStoreDirectly) {
    game_testing::GameFixture f;
    f.build();
    f.frame();
    auto& console = f.e().debugConsole();
    EXPECT_TRUE(console.apply("Set Level/LastLevel=-5").ok);
    // The fallback of -1 tells a stored 0 from a missing key, so this proves that -5 was clamped
    // and written.
    EXPECT_EQ(f.store().getInt("LastLevel", -1), 0);
    EXPECT_TRUE(console.apply("Set Level/LastLevel=6").ok);
    // LastLevel is read from the store on each call, so the console's write shows at once. Money
    // is held in memory, which is why the check on it below still gives 0.
    EXPECT_EQ(f.data->LastLevel(), 6);
    EXPECT_TRUE(console.apply("Settings/Money=-20").ok);
    EXPECT_EQ(f.store().getInt("Money", -1), 0);
    EXPECT_TRUE(console.apply("Settings/Money=250").ok);
    EXPECT_EQ(f.data->Money(), 0) << "the money in memory is not touched";
    EXPECT_TRUE(console.apply("Set Level/TutorialFinished=true").ok);
    EXPECT_TRUE(f.data->TutorialFinished());
    EXPECT_FALSE(console.apply("Level Manager/NoSuchOption").ok);

    // The option set above finished the tutorial, so this start enters OnGame and the FinishGame
    // action has a running level to win.
    f.levels->StartGame();
    EXPECT_TRUE(console.apply("Level Manager/FinishGame").ok);
    EXPECT_EQ(f.data->GameState(), GameStates::Win);
    console.apply("Set Level/Reset");
    f.frame();
    EXPECT_EQ(f.e().sceneLoadCount(), 0) << "no scene registered in this fixture: nothing replaced";
}

// The stored sum is the current money plus the level's gain times the bonus. Starting from 100 and
// reaching 250, a bonus of 3 stores 250 + 150 * 3 = 700, and a bonus of 0 stores just 250.
TEST(LevelFlow, SaveMoneyWithBonusMultipliesOnlyTheLevelGain) {
    game_testing::GameFixture f;
    f.store().setInt("Money", 100);
    f.build();
    auto& d = *f.data;
    EXPECT_EQ(d.Money(), 100);
    EXPECT_EQ(f.ui->moneyText->text, "")
        << "the HUD registered after the data: written at HUD start";
    f.frame();
    EXPECT_EQ(f.ui->moneyText->text, "100");
    // Marks the current 100 as the level's starting money. Gains are measured from this point, so
    // it must come before the first SetMoney of the level.
    d.SetInitials();
    d.SetMoney(250);
    EXPECT_EQ(f.ui->moneyText->text, "250");
    d.SaveMoneyWithBonus(3.0f);
    EXPECT_EQ(f.store().getInt("Money", 0), 700);
    EXPECT_EQ(d.Money(), 250) << "memory and HUD unchanged";
    d.SaveMoneyWithBonus(0.0f);
    EXPECT_EQ(f.store().getInt("Money", 0), 250);
    d.SetMoney(40);  // spent more than earned
    EXPECT_EQ(d.totalMoneyFromLevel(), -60);
    // 40 + (-60 * 2) is -80, which is stored as 0.
    d.SaveMoneyWithBonus(2.0f);
    EXPECT_EQ(f.store().getInt("Money", 0), 0) << "a loss larger than the purse leaves none";
}

// Negative values in the store must read as 0, both just below the range and at the lowest 32-bit
// number, where careless arithmetic would overflow.
TEST(LevelFlow, StoredProgressOutsideItsRangeReadsWithinIt) {
    const struct { int32_t lastLevel, money; } cases[] = {{-1, -100}, {INT32_MIN, INT32_MIN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        game_testing::GameFixture f;
        f.store().setInt("LastLevel", c.lastLevel);
        f.store().setInt("Money", c.money);
        f.store().setInt("TutorialFinished", 1);
        f.build();
        f.frame();
        auto& d = *f.data;
        EXPECT_EQ(d.LastLevel(), 0);
        EXPECT_EQ(d.Money(), 0);
        EXPECT_EQ(f.ui->levelText->text, "Level 1");
        // Two levels with 70 picked up in each: the money only grows.
        for (int level = 1; level <= 2; ++level) {
            // The second round starts straight from the Win state, with no scene reload in
            // between.
            f.levels->StartGame();
            d.SetInitials();
            d.SetMoney(d.Money() + 70);
            d.SaveMoney();
            d.SaveMoneyWithBonus(2.0f);
            f.levels->FinishGame();
            // Saving with a bonus leaves the money in memory alone, so the stored total is brought
            // back by hand before the next round.
            d.SetMoney(d.StoredMoney());
            EXPECT_EQ(d.LastLevel(), level);
        }
        // Round one stores 70 + 70 * 2 = 210. Round two starts there, reaches 280 and stores 280 +
        // 140 = 420.
        EXPECT_EQ(f.store().getInt("Money", -1), 140 + 280);
    }
}

#include "platform/input/input.hpp"

TEST(LevelFlow, SpeedControlStepsTheTimeScaleWithinItsBounds) {
    game_testing::GameFixture f;
    f.build();
    f.data->DynamicGameSpeed = true;
    f.frame();
    auto& time = f.e().time();
    // Each notch gets a frame of its own, so the steps are handled one at a time and not summed
    // into one large scroll.
    auto wheel = [&](float dy, int times) {
        for (int i = 0; i < times; ++i) {
            f.e().input().pushMouseWheel({0.0f, dy});
            f.frame();
        }
    };
    wheel(-1.0f, 6);  // four steps reach 0, then it stays there
    EXPECT_FLOAT_EQ(time.timeScale, 0.0f);
    EXPECT_FLOAT_EQ(time.fixedDeltaTime, 0.0f);
    f.frame();  // a paused game runs no physics step and does not hang
    // At 0.25 a notch, 30 notches would add 7.5, so the scale stops at its upper bound of 5. The
    // physics step scales along with it: 0.02 * 5 = 0.1.
    wheel(1.0f, 30);
    EXPECT_FLOAT_EQ(time.timeScale, 5.0f);
    EXPECT_FLOAT_EQ(time.fixedDeltaTime, 0.1f);
    // Pressing button 2 returns both the time scale and the physics step to their normal values.
    f.e().input().pushMouseButton(2, true);
    f.frame();
    EXPECT_FLOAT_EQ(time.timeScale, 1.0f);
    EXPECT_FLOAT_EQ(time.fixedDeltaTime, 0.02f);

    f.data->DynamicGameSpeed = false;
    // Two notches would bring the scale to 1.5 if the switch were still read as on.
    wheel(1.0f, 2);
    EXPECT_FLOAT_EQ(time.timeScale, 1.0f) << "off unless the editor switch is set";
}

#include <cmath>
#include <limits>

TEST(LevelFlow, LevelNumbersAndMoneyStopAtTheEndsOfTheirRange) {
    game_testing::GameFixture f;
    // The shown level is normally the stored one plus 1, which does not fit in 32 bits here, so
    // text, progress and analytics all have to stay at the maximum.
    f.store().setInt("LastLevel", INT32_MAX);
    f.store().setInt("TutorialFinished", 1);
    f.build();
    f.frame();
    EXPECT_EQ(f.ui->levelText->text, "Level 2147483647");
    f.levels->StartGame();
    f.levels->FinishGame();
    EXPECT_EQ(f.data->LastLevel(), INT32_MAX);
    EXPECT_EQ(analyticsLines(f.e()).back(), "level_completed 2147483647");

    auto& d = *f.data;
    d.SetInitials();
    d.SetMoney(d.Money() + 100);
    // The level's gain is 100, so the first two bonuses go far beyond the 32-bit range on either
    // side and are stored as its maximum and as 0. A bonus that is not a number adds nothing: the
    // plain 100 is stored, replacing the 0 from the row before.
    const struct {
        float bonus;
        int32_t stored;
    } cases[] = {{1e30f, INT32_MAX}, {-1e30f, 0}, {std::nanf(""), 100}};
    for (const auto& c : cases) {
        d.SaveMoneyWithBonus(c.bonus);
        EXPECT_EQ(f.store().getInt("Money", 0), c.stored) << c.bonus;
    }
}
