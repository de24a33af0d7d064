// Upgrades: the remote price and value lists, the upgrade button's looks and purchases on the
// start screen, free levels, and what the store holds after each.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "content/meta/upgrade_assets.hpp"
#include "core/main/core.hpp"
#include "core/main/fx_manager.hpp"
#include "meta/upgrade_data.hpp"
#include "meta_fixture.hpp"
#include "platform/debug/debug_console.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/services/log.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "weapon/evolver.hpp"

using game_testing::MetaFixture;
using game_testing::SmallUpgrade;
using game_testing::UpgradeButton;
using Tarvok::Main::GameStates;
using Tarvok::Tools::UpgradeSystem::ParseValueList;

namespace {

// A copy of what a card shows at one moment. It does not follow the button, so a test takes a new
// one after each change it wants to check.
struct Looks {
    std::string level, price, background;
    bool priceArea, maxArea, interactable;
};

// Reads the button's own widgets. A card without a background image gives an empty name, which
// then fails the comparison with a sprite name instead of dereferencing null.
Looks looksOf(UpgradeButton& b) {
    auto* bg = b.getComponent<platform::UIImage>();
    return {b.LevelText->text,         b.moneyText->text,       bg ? bg->sprite : "",
            b.priceArea->activeSelf(), b.maxArea->activeSelf(), b.button->interactable};
}

}  // namespace

TEST(UpgradeLists, RemoteTextReplacesTheDefaultsOnlyWhenWholeAndLongEnough) {
    platform::Log log;
    platform::RemoteConfig remote(log);
    auto data = SmallUpgrade("Fire Rate", 100);  // defaults 100, 200, 400 and 1.1, 1.25, 1.5
    const std::vector<int32_t> defaultPrices{100, 200, 400};
    const std::vector<float> defaultValues{1.1f, 1.25f, 1.5f};

    // Nothing has been loaded into the remote configuration yet, so the list can come only from
    // the upgrade's own table.
    EXPECT_EQ(data->PricesPerLevel(remote), defaultPrices) << "no remote key";

    struct Case {
        const char* prices;
        std::vector<int32_t> expected;
    };
    // A list is taken whole or not at all. For "100*lots*600" the answer is 100, 200, 400; mending
    // just the bad entry would give 100, 200, 600, a mix of two price lists.
    const Case cases[] = {
        {"100*250*600", {100, 250, 600}},
        {" 7 * 8 * 9 * 10", {7, 8, 9, 10}},  // longer than the table: used as given
        {"100**600", defaultPrices},         // doubled star
        {"100*250*", defaultPrices},         // trailing star
        {"100*lots*600", defaultPrices},     // a word
        {"100*250", defaultPrices},          // fewer entries than the table
        {"100*-5*600", defaultPrices},       // a negative price
        {"", defaultPrices},
        {"1.5*2*3", defaultPrices},  // prices are whole numbers
    };
    // The key is the one SmallUpgrade builds from the name, "Fire Rate" plus "_Prices". Each pass
    // loads a new text into the same object, so a good list from an earlier case must not linger
    // when a later one is refused.
    for (const Case& c : cases) {
        remote.loadText(nlohmann::json{{"Fire Rate_Prices", c.prices}}.dump());
        EXPECT_EQ(data->PricesPerLevel(remote), c.expected) << '"' << c.prices << '"';
    }

    struct ValueCase {
        const char* values;
        std::vector<float> expected;
    };
    // Values follow looser number rules than prices: a fraction, a leading plus and a bare point
    // are accepted, so "+2*.5*1" reads as 2, 0.5, 1. The list need not rise. An exponent is
    // refused, as in "1e3".
    const ValueCase valueCases[] = {
        {"1.5*2*3", {1.5f, 2.0f, 3.0f}},
        {"+2*.5*1", {2.0f, 0.5f, 1.0f}},
        // Zero or less would fire no shots, or sell a worse tier as the best.
        {"+2*.5*-1", defaultValues},
        {"-1*-1*-1", defaultValues},
        {"0*1*2", defaultValues},
        {"-1000*5*10", defaultValues},
        {"1.5**3", defaultValues},
        {"1.5*2*", defaultValues},
        {"1.5*two*3", defaultValues},
        {"1.5*2", defaultValues},
        {"1e3*2*3", defaultValues},
        {"1,5*2*3", defaultValues},  // the point is the only decimal sign
    };
    for (const ValueCase& c : valueCases) {
        remote.loadText(nlohmann::json{{"Fire Rate_Values", c.values}}.dump());
        EXPECT_EQ(data->ValuesPerLevel(remote), c.expected) << '"' << c.values << '"';
    }
    // Asked directly, the parser answers with no value, so a malformed number is told apart from a
    // list that was read and then rejected for its length or sign.
    EXPECT_FALSE(ParseValueList("1.2.3").has_value());
    EXPECT_FALSE(ParseValueList("-").has_value());
}

// buildMeta prices the upgrades from 100 in steps of 50, in the order of UpgradeNames, so Fire
// Rate costs 100, then 200, then 400. The card shows the stored level plus 1: "1" before a
// purchase and "2" after the first.
TEST_F(MetaFixture, FirstPurchaseShowsLevelOneAndStoresTheFirstEntry) {
    buildMeta(1, 1000);
    UpgradeButton& b = button("Fire Rate");
    Looks l = looksOf(b);
    EXPECT_EQ(l.level, "1");
    EXPECT_EQ(l.price, "100");
    EXPECT_EQ(l.background, "ui/card_bg");
    EXPECT_TRUE(l.priceArea && !l.maxArea && l.interactable);
    // An upgrade has two keys: its plain name holds the value in force, and the name with "_Level"
    // holds the count of levels bought.
    EXPECT_FALSE(store().hasKey("Fire Rate")) << "nothing stored before the first purchase";

    ASSERT_TRUE(tap(b.object()));
    // The fallback of -1 makes a missing key fail here; a fallback equal to the expected number
    // would hide a write that never happened.
    EXPECT_EQ(store().getInt("Fire Rate_Level", -1), 1);
    EXPECT_FLOAT_EQ(store().getFloat("Fire Rate", 0), 1.1f);
    EXPECT_EQ(store().getInt("Money", -1), 900);
    EXPECT_EQ(data->Money(), 900);
    EXPECT_FLOAT_EQ(data->FireRateValue(), 1.1f);
    // The purchase changed the widgets, not the copy taken earlier, so the looks are read again.
    // No frame runs in between: the card must repaint within the tap.
    l = looksOf(b);
    EXPECT_EQ(l.level, "2");
    EXPECT_EQ(l.price, "200");
    EXPECT_EQ(data->GameState(), GameStates::PreGame) << "a tap on an upgrade started the level";

    // Between two cards: still no start.
    const platform::ScreenRect left =
        button("Fire Rate").getComponent<platform::RectNode>()->screenRect();
    const platform::ScreenRect right =
        button("Fire Range").getComponent<platform::RectNode>()->screenRect();
    // Halfway between the right edge of the left card and the left edge of the right one. With a
    // card from 10 to 110 and the next starting at 130, x is 120. This relies on Fire Range
    // standing to the right of Fire Rate.
    const platform::Vec2 gap{(left.min.x + left.size.x + right.min.x) * 0.5f, left.center().y};
    // The click must be taken by something in the row. If it fell through to the start panel, the
    // level would begin.
    EXPECT_TRUE(platform::clickUI(e().scene(), gap));
    frame();
    EXPECT_EQ(data->GameState(), GameStates::PreGame)
        << "a tap between the cards started the level";
    // The tap in the gap bought nothing either: the level is still the one from the first
    // purchase.
    EXPECT_EQ(b.Level(), 1);
}

// The balance covers the whole table, 1750 in all, so reaching the end of the table is what stops
// the buying, not a lack of money.
TEST_F(MetaFixture, LastLevelBoughtGivesTheMaxedOutLook) {
    buildMeta(3, 10000);
    UpgradeButton& b = button("Income");  // 250, 500, 1000
    // The three taps come without a frame between them, so each purchase must be complete, and the
    // next price in place, before the tap returns.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(tap(b.object()));
    EXPECT_EQ(b.Level(), 3);
    EXPECT_TRUE(b.HaveIMaxedOut());
    Looks l = looksOf(b);
    EXPECT_EQ(l.level, "4") << "level text is the table's length plus 1";
    EXPECT_EQ(l.background, "ui/card_gray_bg");
    EXPECT_FALSE(l.priceArea);
    EXPECT_TRUE(l.maxArea);
    EXPECT_FALSE(l.interactable);
    EXPECT_FLOAT_EQ(store().getFloat("Income", 0), 1.5f) << "the last entry's value";
    // Kept as the reference for the refused attempts below: 8250 must still be there after them.
    const int32_t money = store().getInt("Money", 0);
    EXPECT_EQ(money, 10000 - 250 - 500 - 1000);

    // Further taps, a stored level beyond the table and a free level change nothing.
    tap(b.object());
    // At the end of the table a free level is refused with false, and the call after an ad must
    // leave the stored level at 3.
    EXPECT_FALSE(b.FreeLevelUp());
    b.AfterAd(1);
    EXPECT_EQ(store().getInt("Income_Level", 0), 3);
    EXPECT_EQ(store().getInt("Money", 0), money);
    // The table has three values, so 99 becomes 3 and the card shows 3 plus 1.
    b.SetLevel(99);
    EXPECT_EQ(store().getInt("Income_Level", 0), 3) << "clamped to the number of values";
    EXPECT_EQ(b.LevelText->text, "4");
    EXPECT_EQ(data->GameState(), GameStates::PreGame);
}

// A purchase can be asked for by a tap, by HandleLevelUp or by LevelUp, and with 120 against a
// price of 150 each must refuse without touching the store. The tap still returns true: the grey
// card takes the click, which keeps it from reaching the start panel.
TEST_F(MetaFixture, UnaffordableIsGreyButClickableAndRefused) {
    buildMeta(2, 120);  // Fire Range costs 150
    UpgradeButton& b = button("Fire Range");
    Looks l = looksOf(b);
    EXPECT_EQ(l.background, "ui/card_gray_bg");
    EXPECT_TRUE(l.interactable);
    EXPECT_TRUE(l.priceArea);
    EXPECT_EQ(l.price, "150");
    EXPECT_TRUE(tap(b.object()));
    b.HandleLevelUp();
    EXPECT_FALSE(b.LevelUp());
    EXPECT_EQ(store().getInt("Fire Range_Level", 0), 0);
    EXPECT_FALSE(store().hasKey("Fire Range"));
    EXPECT_EQ(store().getInt("Money", -1), 120);
    EXPECT_EQ(data->Money(), 120);
    EXPECT_EQ(data->GameState(), GameStates::PreGame);
}

// 260 covers the dearest first price, 250, so all cards begin affordable. The 10 left is below the
// cheapest, 100, and Income itself now asks 500. The other cards must repaint on a purchase that
// was not theirs, with no frame in between.
TEST_F(MetaFixture, BuyingOneGreysTheOthersItNoLongerAffords) {
    buildMeta(1, 260);  // prices 100, 150, 200, 250
    for (const std::string& name : Tarvok::Content::UpgradeNames())
        EXPECT_EQ(looksOf(button(name)).background, "ui/card_bg") << name;
    ASSERT_TRUE(tap(button("Income").object()));  // 250: 10 left
    for (const std::string& name : Tarvok::Content::UpgradeNames())
        EXPECT_EQ(looksOf(button(name)).background, "ui/card_gray_bg") << name;
    EXPECT_EQ(store().getInt("Money", -1), 10);
}

// The number of levels played decides whether the row appears; the 5000 held here would pay for
// any first level. The fixture's lookup includes inactive objects, which is how the hidden buttons
// are still found.
TEST_F(MetaFixture, HiddenOnAProfileThatHasNotPlayedALevel) {
    buildMeta(0, 5000);
    for (const std::string& name : Tarvok::Content::UpgradeNames())
        EXPECT_FALSE(button(name).object().activeSelf()) << name;
    // The start panel takes a tap where the row would be.
    const platform::ScreenRect r =
        button("Bullet").getComponent<platform::RectNode>()->screenRect();
    // A hidden card keeps its rectangle but must not take the click, so the same point that would
    // buy Bullet now starts the level and leaves the money alone.
    ASSERT_TRUE(platform::clickUI(e().scene(), r.center()));
    frame();
    EXPECT_NE(data->GameState(), GameStates::PreGame);
    EXPECT_EQ(store().getInt("Money", -1), 5000);
}

TEST_F(MetaFixture, FreeLevelsCostNothingAndSkipTheUpgradeEvent) {
    buildMeta(1, 50);
    UpgradeButton& b = button("Bullet");  // 200, 400, 800
    int upgrades = 0;
    b.OnUpgrade.add([&upgrades] { ++upgrades; });
    // Zero grants nothing, while 1 grants one level. The free level still moves the price on, from
    // 200 to 400, so the next paid purchase costs what it would after a paid first one.
    b.AfterAd(0);
    EXPECT_EQ(b.Level(), 0);
    b.AfterAd(1);
    EXPECT_EQ(b.Level(), 1);
    EXPECT_FLOAT_EQ(store().getFloat("Bullet", 0), 1.1f);
    EXPECT_EQ(store().getInt("Money", -1), 50);
    EXPECT_EQ(upgrades, 0);
    EXPECT_EQ(b.LevelText->text, "2");
    EXPECT_EQ(b.moneyText->text, "400");
    // Exactly the price of the second level: a balance equal to the price is enough, and this paid
    // purchase is the one that raises the event.
    data->SetMoney(400);
    ASSERT_TRUE(b.LevelUp());
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(store().getInt("Money", -1), 0) << "the whole balance, never below 0";
}

TEST_F(MetaFixture, DebugOptionsGiveMoneyAndSetLevels) {
    buildMeta(1, 0);
    auto& console = e().debugConsole();
    // The console must both store the amount and repaint the cards at once, since no frame runs
    // before the looks are read. At 300 the first Fire Rate level, 100, is affordable.
    ASSERT_TRUE(console.apply("Upgrades/Money=300").ok);
    EXPECT_EQ(store().getInt("Money", -1), 300);
    EXPECT_EQ(looksOf(button("Fire Rate")).background, "ui/card_bg");
    // Two levels bought means the third is on offer: the text is 2 plus 1, and the price is the
    // third entry, four times 150.
    ASSERT_TRUE(console.apply("Upgrades/Fire Range Level=2").ok);
    EXPECT_EQ(looksOf(button("Fire Range")).level, "3");
    EXPECT_EQ(looksOf(button("Fire Range")).price, "600");
    // A level past the table stops at its last entry, which gives the maxed look. A negative
    // amount of money, further down, stops at 0 in the same way.
    ASSERT_TRUE(console.apply("Upgrades/Bullet Level=50").ok);
    EXPECT_TRUE(looksOf(button("Bullet")).maxArea);
    ASSERT_TRUE(console.apply("Upgrades/Money=-5").ok);
    EXPECT_EQ(store().getInt("Money", -1), 0);
    // Given during a level, money is no earnings for the wheel to multiply.
    data->SetInitials();
    // SetInitials marks the start of the level with a balance of 0, so this 40 counts as earned.
    // The console then sets the balance to 1000, not 1040, and the 960 it added must stay out of
    // the level's total.
    data->SetMoney(40);  // earned in the level
    ASSERT_TRUE(console.apply("Upgrades/Money=1000").ok);
    EXPECT_EQ(data->Money(), 1000);
    EXPECT_EQ(data->totalMoneyFromLevel(), 40);
}

// The debug option puts the profile where purchases up to that level would: the level and the
// value of the last level bought, which the game then plays with.
TEST_F(MetaFixture, DebugLevelOptionStoresTheValueOfThatLevel) {
    buildMeta(1, 0);
    auto& console = e().debugConsole();
    struct Case {
        const char* option;
        const char* name;
        int32_t level;
        float value;  // read through the game data: the default at level 0
    };
    // The cases share one profile and their order matters: Fire Rate goes from 3 down to 1 and
    // then to 0, so lowering a level must replace the stored value, and the last step must clear
    // it.
    const Case cases[] = {
        {"Upgrades/Bullet Level=2", "Bullet", 2, 1.25f},
        {"Upgrades/Fire Rate Level=3", "Fire Rate", 3, 1.5f},
        {"Upgrades/Fire Rate Level=50", "Fire Rate", 3, 1.5f},
        {"Upgrades/Fire Rate Level=1", "Fire Rate", 1, 1.1f},
        {"Upgrades/Fire Rate Level=0", "Fire Rate", 0, 1.0f},
        {"Upgrades/Bullet Level=0", "Bullet", 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ASSERT_TRUE(console.apply(c.option).ok);
        EXPECT_EQ(store().getInt(std::string(c.name) + "_Level", -1), c.level);
        // At level 0 the value key must be absent, not merely hold a zero. The game data then
        // falls back to its default, 1 for Fire Rate and 0 for Bullet, as on a profile that never
        // bought.
        EXPECT_EQ(store().hasKey(c.name), c.level > 0);
        const float value =
            std::string(c.name) == "Bullet" ? data->Bullet() : data->FireRateValue();
        EXPECT_FLOAT_EQ(value, c.value);
    }
}

// Values a purchase cannot have stored read as the nearest one its table gives (the small
// tables here give 1.1 to 1.5; before a purchase the value is 1, or 0 for the bullet).
TEST_F(MetaFixture, UpgradeValuesReadWithinTheirTables) {
    struct Case {
        float stored;
        float rate;    // "Fire Rate", "Fire Range", "Income" (default 1)
        float bullet;  // "Bullet" (default 0)
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The lower bound is the default before a purchase, not the first table entry. So 0.5 becomes
    // 1 for the three multipliers but stays 0.5 for Bullet, whose bound is 0. Not-a-number, which
    // no comparison can place in a range, reads as the default.
    const Case cases[] = {
        {1.25f, 1.25f, 1.25f}, {inf, 1.5f, 1.5f},   {FLT_MAX, 1.5f, 1.5f}, {-inf, 1.0f, 0.0f},
        {0.5f, 1.0f, 0.5f},    {-3.0f, 1.0f, 0.0f}, {NAN, 1.0f, 0.0f},
    };
    buildMeta(1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Written straight to the store, past the buttons, and read back without a frame. The
        // getters must therefore not answer from a value remembered earlier.
        for (const char* key : {"Fire Rate", "Fire Range", "Bullet", "Income"})
            store().setFloat(key, c.stored);
        // Exact equality is meant: a value pulled to a bound must be that bound itself, and one
        // inside the range must come back unchanged.
        EXPECT_EQ(data->FireRateValue(), c.rate);
        EXPECT_EQ(data->FireRangeValue(), c.rate);
        EXPECT_EQ(data->Income(), c.rate);
        EXPECT_EQ(data->Bullet(), c.bullet);
    }
}

// A level or money that an older build or a tool stored as a real number is read as its
// number, and the start screen does not write a value back that it only read.
TEST_F(MetaFixture, StoredRealsReadAsTheirNumberAndAreNotWrittenBack) {
    // These go in before the scene is built, and buildMeta is not used because it writes Money as
    // an integer, which would destroy the real number under test.
    store().setFloat("Fire Rate_Level", 2.0f);
    store().setFloat("Bullet_Level", 99.0f);
    store().setFloat("Money", 150.7f);
    store().setInt("LastLevel", 1);
    int32_t price = 100;
    for (const std::string& name : Tarvok::Content::UpgradeNames()) {
        e().templates().addAsset("Upgrades/" + name, SmallUpgrade(name, price));
        price += 50;
    }
    build();
    hud = &Tarvok::Content::BuildHud(e(), *levels, *data);
    Tarvok::Content::BuildMetaHud(e(), *hud);
    frame();
    // The fraction is rounded, not cut off: 150.7 gives 151.
    EXPECT_EQ(data->Money(), 151);
    EXPECT_EQ(looksOf(button("Fire Rate")).level, "3");
    EXPECT_EQ(looksOf(button("Fire Rate")).price, "400");
    EXPECT_TRUE(looksOf(button("Bullet")).maxArea);
    EXPECT_EQ(looksOf(button("Bullet")).level, "4");
    // Comparing numbers would not reveal a write here, as 2 stored as an integer reads the same;
    // the column type does. For Bullet the number is enough, since writing back the clamped level
    // would turn 99 into 3.
    EXPECT_EQ(store().valueOf("Fire Rate_Level").type, SQLITE_FLOAT) << "written back";
    EXPECT_EQ(store().getFloat("Bullet_Level"), 99.0f) << "written back";
}

// The click and the burst say that something was bought: they start only once the purchase is
// in the store.
TEST_F(MetaFixture, PurchaseFeedbackStartsAfterTheWrite) {
    // The process id in the name keeps test processes running side by side off each other's
    // database. A leftover with the same id is removed first, so the profile starts empty.
    const auto file = std::filesystem::temp_directory_path() /
                      ("tarvok-purchase-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(file);
    // Opened before buildMeta, so that the profile it writes and the later purchase go to this
    // file.
    ASSERT_TRUE(store().open(file));
    buildMeta(1, 1000);
    platform::Object& click = e().scene().createObject("OnButtonPress", find("FX"));
    auto& player = click.addComponent<platform::FeedbackPlayer>();
    platform::FeedbackStep pulse;
    pulse.kind = platform::FeedbackKind::Haptic;
    pulse.duration = 1.0f;
    player.steps.push_back(pulse);
    Tarvok::Main::CORE::FX->awake();  // the registry learns its names when it awakens
    std::vector<std::string> seen;
    // Set after the profile is written, so only commits from the tap are recorded. Each record
    // reads the level back from the store and notes whether the click or the burst had already
    // begun.
    store().onCommitted = [&] {
        seen.push_back(fmt::format("level {} click {} burst {}", store().getInt("Bullet_Level"),
                                   player.isPlaying() ? 1 : 0,
                                   button("Bullet").pendingBursts() ? 1 : 0));
    };
    ASSERT_TRUE(tap(button("Bullet").object()));
    // The callback refers to local variables of this test, so it is removed before they go out of
    // scope and before the store is closed.
    store().onCommitted = nullptr;
    // One record, not several: level, value and money go in with a single commit, so an
    // interruption cannot leave a level stored without its payment.
    EXPECT_EQ(seen, std::vector<std::string>{"level 1 click 0 burst 0"});
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(button("Bullet").pendingBursts());
    store().close();
    std::filesystem::remove(file);
    // With write-ahead logging SQLite keeps these two files beside the database, and they can
    // outlive it, so they are removed as well.
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
}

TEST_F(MetaFixture, BulletPurchaseReachesTheWeaponAfterItsBurstOrAtTheStart) {
    buildMeta(1, 1000);
    // The weapon joins after the HUD, and one frame lets it start. It reads 0 because no Bullet
    // level has been bought.
    auto& evolver = e().scene().createObject("Evolver").addComponent<Tarvok::Runner::Evolver>();
    frame();
    ASSERT_FLOAT_EQ(evolver.targetCurrency(), 0.0f);
    UpgradeButton& b = button("Bullet");  // values 1.1, 1.25, 1.5
    ASSERT_TRUE(tap(b.object()));
    // The wait is split to bracket the moment of arrival: the value must still be absent after 50
    // frames and present after 65.
    for (int i = 0; i < 50; ++i)
        frame();
    EXPECT_FLOAT_EQ(evolver.targetCurrency(), 0.0f) << "the burst takes a second";
    for (int i = 0; i < 15; ++i)
        frame();
    EXPECT_FLOAT_EQ(evolver.targetCurrency(), 1.1f);

    // Bought just before the start: the level still begins with it.
    ASSERT_TRUE(tap(b.object()));
    // One frame is far too short for the second burst to end, so the 1.25 checked below can reach
    // the weapon only through the start of the level.
    frame();
    ASSERT_TRUE(tap(*find("StartPanel")->findChild("Hint")));  // on "Tap to start", off the row
    frame();
    EXPECT_NE(data->GameState(), GameStates::PreGame);
    EXPECT_FLOAT_EQ(evolver.targetCurrency(), 1.25f);
}

// The escapes are the multiplication sign and the right arrow. The multiplier flag chooses between
// the sign and a plus; when maxed, the next value is ignored, which is why those rows can leave it
// at 0.
TEST(UpgradeStat, NextLevelTextReadsTheChange) {
    struct Case {
        float current, next;
        bool maxed, multiplier;
        const char* text;
    } cases[] = {
        {1.0f, 1.1f, false, true, "\u00d71 \u2192 \u00d71.1"},
        {1.3f, 1.4f, false, true, "\u00d71.3 \u2192 \u00d71.4"},
        {1.2f, 1.25f, false, true, "\u00d71.2 \u2192 \u00d71.25"},  // no float tail
        {2.0f, 0.0f, true, true, "\u00d72 max"},
        {0.0f, 5.0f, false, false, "+0 \u2192 +5"},
        {90.0f, 0.0f, true, false, "+90 max"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeButton::StatChangeText(c.current, c.next, c.maxed, c.multiplier), c.text);
}

// Each card says what its next level gives, from the upgrade's own table; a purchase moves the
// line on by one entry and pops the card and the line; the last one says it is the maximum.
TEST_F(MetaFixture, CardsShowTheNextLevelAndPopOnPurchase) {
    buildMeta(1, 10000);
    UpgradeButton& b = button("Fire Rate");  // values 1.1, 1.25, 1.5
    EXPECT_EQ(b.StatText->text, "\u00d71 \u2192 \u00d71.1");
    EXPECT_EQ(button("Bullet").StatText->text, "+0 \u2192 +1.1") << "an amount, from nothing";

    ASSERT_TRUE(tap(b.object()));
    EXPECT_EQ(b.StatText->text, "\u00d71.1 \u2192 \u00d71.25");
    // A pop rises and falls within a few frames, so the test keeps the largest scale seen. A
    // single reading could land before or after the peak.
    float cardScale = 1.0f, statScale = 1.0f;
    for (int i = 0; i < 6; ++i) {
        frame();
        cardScale = std::max(cardScale, b.node().localScale().x);
        statScale = std::max(statScale, b.StatText->node().localScale().x);
    }
    EXPECT_GT(cardScale, 1.03f) << "the card did not pop";
    EXPECT_GT(statScale, 1.1f) << "the stat line did not pop";
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_FLOAT_EQ(b.node().localScale().x, 1.0f) << "the card settles back";
    EXPECT_FLOAT_EQ(button("Fire Range").node().localScale().x, 1.0f)
        << "only the bought card pops";

    // The second and third levels. Once the table is used up there is no next value, so the line
    // drops the arrow and names the last one.
    ASSERT_TRUE(tap(b.object()));
    ASSERT_TRUE(tap(b.object()));
    ASSERT_TRUE(b.HaveIMaxedOut());
    EXPECT_EQ(b.StatText->text, "\u00d71.5 max");
}

// --- the upgrade data assets ------------------------------------------------------------------

namespace {
// A file that cannot be read gives empty text, so the failure shows up in what the parser makes of
// it.
std::string ReadFile(const std::filesystem::path& p) {
    return platform::readWholeFile(p).value_or(std::string());
}
}  // namespace

TEST(UpgradeAssets, ShippedUpgradesHaveAtLeastTenLevelsIconsAndTheirOwnRemoteKeys) {
    platform::Log log;
    log.setEcho(false);
    // Four upgrades with two keys each make 8. A set drops duplicates, so two lists sharing a key
    // would leave fewer and one remote text would silently drive both.
    std::set<std::string> keys;
    for (const std::string& name : Tarvok::Content::UpgradeNames()) {
        const auto file =
            std::filesystem::path(TARVOK_SOURCE_DIR) / "assets/upgrades" / (name + ".json");
        auto data = Tarvok::Content::ParseUpgradeData(ReadFile(file), file.string(), log);
        ASSERT_TRUE(data) << file;
        EXPECT_EQ(data->UpgradeName, name);
        EXPECT_GE(data->defaultUpgradeData.size(), 10u) << name;
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(TARVOK_SOURCE_DIR) / "assets" /
                                            "sprites" / (data->Icon + ".png")))
            << name << " icon " << data->Icon;
        keys.insert(data->pricesRemoteKey);
        keys.insert(data->valuesRemoteKey);
        // Starts at 1 to compare each price with the one before it. Equal neighbours fail too:
        // every level must cost more than the last.
        for (size_t i = 1; i < data->defaultUpgradeData.size(); ++i)
            EXPECT_GT(data->defaultUpgradeData[i].Price, data->defaultUpgradeData[i - 1].Price)
                << name << " level " << i;
    }
    EXPECT_EQ(keys.size(), 8u) << "every list has a key of its own";
    // Acceptance is not enough, since the parser can accept a file and still complain about it.
    // Shipped files must give it nothing to log.
    EXPECT_TRUE(log.lines().empty());
}

TEST(UpgradeAssets, BadFilesAreRefusedNamingTheFileAndThePlace) {
    platform::Log log;
    log.setEcho(false);
    // Acceptance and message are separate: a negative price is logged, yet the file is still used.
    // An empty message means the log is not checked for that case.
    struct Case {
        const char* text;
        bool accepted;
        const char* message;
    };
    const Case cases[] = {
        {R"({"UpgradeName": "X", "defaultUpgradeData": [{"Price": 5, "Value": 1.5}]})", true, ""},
        {R"({"UpgradeName": "X", "defaultUpgradeData": []})", false, "at least one level"},
        {R"({"UpgradeName": "X"})", false, "at least one level"},
        {R"({"defaultUpgradeData": [{"Price": "5"}]})", false, "Price"},
        {R"({"defaultUpgradeData": [{"Price": -5, "Value": 1}]})", true, "negative"},
        {"{ not json", false, "x.json"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the last line examined below cannot be one left by an earlier
        // case.
        log.clear();
        auto data = Tarvok::Content::ParseUpgradeData(c.text, "x.json", log);
        EXPECT_EQ(data != nullptr, c.accepted) << c.text;
        if (*c.message) {
            ASSERT_FALSE(log.lines().empty()) << c.text;
            EXPECT_NE(log.lines().back().text.find(c.message), std::string::npos)
                << log.lines().back().text;
            EXPECT_NE(log.lines().back().text.find("x.json"), std::string::npos);
        }
        // An accepted table never carries a price below 0, even when the text did, so buying a
        // level cannot add money.
        if (data) {
            for (const auto& l : data->defaultUpgradeData)
                EXPECT_GE(l.Price, 0);
        }
    }

    const auto dir =
        std::filesystem::path(TARVOK_SHARED_DIR) / "testdata/json-test-suite/test_parsing";
    // The suite is optional. The skip ends the test here, after the table above has already been
    // checked.
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no JSON conformance suite at " << dir;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        log.clear();
        auto data = Tarvok::Content::ParseUpgradeData(ReadFile(entry.path()), "u.json", log);
        // The files may be accepted or refused; the test asks only that the parser survives each
        // one and that a refusal leaves a line in the log.
        if (!data) {
            EXPECT_FALSE(log.lines().empty()) << entry.path() << " refused silently";
        }
        ++files;
    }
    // Guards against an empty or cut-down directory, with which the loop would pass having checked
    // little or nothing.
    EXPECT_GT(files, 300);
}
