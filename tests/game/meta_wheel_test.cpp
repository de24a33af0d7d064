// The bonus wheel: multipliers read from segment names, the caption and the amount, claim and
// decline, the income factor on the level's earnings, and the pointer following the disc.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "content/hud_flow.hpp"
#include "meta/handle.hpp"
#include "meta/income_payout.hpp"
#include "meta/spin_wheel.hpp"
#include "meta_fixture.hpp"
#include "platform/overlap2d/overlap2d.hpp"
#include "platform/ui/ui_text.hpp"

using game_testing::MetaFixture;
using Tarvok::Main::GameStates;
using namespace Tarvok::Tools::SpinWheel;
using Tarvok::Tools::UpgradeSystem::MoneyWithIncome;

TEST(WheelNumbers, FirstNumberOfTheNameWithItsSign) {
    struct Case {
        const char* name;
        std::optional<float> m;
    };
    const Case cases[] = {
        {"Segment x2", 2.0f}, {"Segment x1.5", 1.5f}, {"x3 then 7", 3.0f}, {"12 and 0.5", 12.0f},
        {"-2x", -2.0f},       {"Seg x-1.5", -1.5f},   {"+4", 4.0f},        {".5x", 0.5f},
        {"1.2.3", 1.2f},      {"7.", 7.0f},           {"Segment", {}},     {"", {}},
        {"- . +", {}},        {"1e3", 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiplierInName(c.name), c.m) << '"' << c.name << '"';
}

TEST(WheelNumbers, CaptionAndTruncatedBonus) {
    EXPECT_EQ(ClaimCaption(2.0f), "Claim 2x");
    EXPECT_EQ(ClaimCaption(1.5f), "Claim 1.5x");
    EXPECT_EQ(ClaimCaption(1.1f), "Claim 1.1x");
    struct Case {
        int32_t earnings;
        float m;
        int32_t bonus;
    };
    const Case cases[] = {{25, 1.5f, 37}, {0, 5.0f, 0},     {-25, 1.5f, -37},
                          {3, 0.5f, 1},   {100, 2.0f, 200}, {INT32_MAX, 4.0f, INT32_MAX},
                          {10, NAN, 0},   {-10, -1.0f, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(WheelBonus(c.earnings, c.m), c.bonus) << c.earnings << " x " << c.m;
    // Income: only a level's earnings grow, to the nearest coin, and a bad factor leaves the
    // balance.
    EXPECT_EQ(MoneyWithIncome(100, 125, 1.5f), 138);
    EXPECT_EQ(MoneyWithIncome(100, 110, 1.3f), 113);
    EXPECT_EQ(MoneyWithIncome(100, 125, 1.0f), 125);
    EXPECT_EQ(MoneyWithIncome(100, 90, 2.0f), 90);
    EXPECT_EQ(MoneyWithIncome(100, 125, -1.0f), 125);
    EXPECT_EQ(MoneyWithIncome(100, 125, NAN), 125);
    EXPECT_EQ(MoneyWithIncome(0, INT32_MAX, 2.0f), INT32_MAX);
}

namespace {

struct WheelFixture : MetaFixture {
    SpinWheel* wheel = nullptr;

    /// A level that started with `start` money and was won holding `money`; the win panel
    /// and its wheel open once the winning moment has been held. Call it under
    /// ASSERT_NO_FATAL_FAILURE: without a wheel there is nothing to test.
    void win(int32_t start, int32_t money) {
        buildMeta(1, start);
        data->SetInitials();
        data->SetGameState(GameStates::OnGame);
        data->SetMoney(money);
        data->SetGameState(GameStates::Win);
        auto* flow = hud->getComponent<Tarvok::Content::HudFlow>();
        ASSERT_NE(flow, nullptr);
        // The hold, and a frame more for the panel to open.
        const int hold = static_cast<int>(std::ceil(flow->winHoldSeconds * 60.0f)) + 1;
        for (int f = 0; f < hold && wheel == nullptr; ++f) {
            frame();
            wheel = e().scene().findObjectOfType<SpinWheel>();
        }
        ASSERT_NE(wheel, nullptr) << "no wheel shown after the win";
    }
    /// The earnings line's figure ("+25").
    std::string earnings() {
        platform::Object* line = find("Earnings");
        if (line == nullptr || line->children().size() < 2) return "(no earnings line)";
        auto* t = line->children()[1]->getComponent<platform::UIText>();
        return t ? t->text : "(no text)";
    }
    std::string caption() { return wheel->infoText->text; }
    std::string amount() { return wheel->moneyText->text; }
};

}  // namespace

TEST_F(WheelFixture, CaptionAndAmountFollowTheMultiplier) {
    ASSERT_NO_FATAL_FAILURE(win(100, 125));
    for (float m : {1.0f, 1.5f, 2.0f, 5.0f}) {
        wheel->handle->multiplier = m;
        e().time().timeScale = 0.0f;  // the disc stands, so no segment is entered meanwhile
        frame();
        EXPECT_FLOAT_EQ(wheel->Multiplier(), m);
        EXPECT_EQ(caption(), ClaimCaption(m));
        EXPECT_EQ(amount(), "+" + std::to_string(WheelBonus(25, m)));
    }
    // The earnings count up to what the wheel multiplies, the clock of the run standing or not.
    EXPECT_NE(earnings(), "+25");
    for (int f = 0; f < 60; ++f)
        frame();
    EXPECT_EQ(earnings(), "+25");
    int lines = 0;
    for (platform::Object* child : find("WinPanel")->children())
        lines += child->name() == "Earnings";
    EXPECT_EQ(lines, 1) << "one earnings line on the win panel";
}

TEST_F(WheelFixture, ClaimPaysTheTruncatedBonusShown) {
    ASSERT_NO_FATAL_FAILURE(win(100, 125));
    wheel->handle->multiplier = 1.5f;
    wheel->ButtonHandler();
    EXPECT_EQ(amount(), "+37");
    EXPECT_EQ(caption(), "Claim 1.5x");
    EXPECT_FALSE(wheel->enabled()) << "the wheel stops at the claim";
    EXPECT_EQ(store().getInt("Money", -1), 162);
    // A second tap in the same frame pays nothing more.
    wheel->ButtonHandler();
    wheel->RefuseOffer();
    EXPECT_EQ(store().getInt("Money", -1), 162);
}

// Near the money's limit the wheel shows, pays and reports only what fits.
TEST_F(WheelFixture, AtTheMoneyLimitTheBonusShownIsTheBonusPaid) {
    ASSERT_NO_FATAL_FAILURE(win(INT32_MAX - 100, INT32_MAX - 50));
    wheel->handle->multiplier = 3.0f;
    e().time().timeScale = 0.0f;
    frame();
    EXPECT_EQ(amount(), "+50");
    std::optional<WheelChoice> choice;
    wheel->OnChoice.add([&choice](const WheelChoice& c) { choice = c; });
    wheel->ButtonHandler();
    EXPECT_EQ(amount(), "+50");
    EXPECT_EQ(store().getInt("Money", -1), INT32_MAX);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->bonus, 50);
    EXPECT_EQ(choice->money, INT32_MAX);
}

TEST_F(WheelFixture, DeclineStoresTheMoneyUnchanged) {
    ASSERT_NO_FATAL_FAILURE(win(100, 125));
    wheel->handle->multiplier = 4.0f;
    std::optional<WheelChoice> choice;
    wheel->OnChoice.add([&choice](const WheelChoice& c) { choice = c; });
    ASSERT_TRUE(tap(*find("DeclineButton")));
    EXPECT_EQ(store().getInt("Money", -1), 125);
    ASSERT_TRUE(choice.has_value());
    EXPECT_FALSE(choice->claimed);
    EXPECT_EQ(choice->bonus, 0);
    EXPECT_EQ(choice->money, 125);
}

TEST_F(WheelFixture, NoEarningsShowsTheMultiplierAndPaysNothing) {
    ASSERT_NO_FATAL_FAILURE(win(100, 100));
    wheel->handle->multiplier = 3.0f;
    e().time().timeScale = 0.0f;
    frame();
    EXPECT_EQ(caption(), "Claim 3x");
    EXPECT_EQ(amount(), "+0");
    std::optional<WheelChoice> choice;
    wheel->OnChoice.add([&choice](const WheelChoice& c) { choice = c; });
    ASSERT_TRUE(tap(*find("ClaimButton")));
    EXPECT_EQ(store().getInt("Money", -1), 100);
    ASSERT_TRUE(choice.has_value());
    EXPECT_TRUE(choice->claimed);
    EXPECT_EQ(choice->money, 100);
}

// Every factor of the tables, on every earning up to a thousand: a nearest coin of the decimal
// product (a half may go either way), so a whole product is paid in full even for a factor
// that has no exact float (1.3 is 1.29999995).
TEST(WheelNumbers, IncomeRoundsTheScaledEarningsToTheNearestCoin) {
    for (int tenths : {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) {
        const float income = static_cast<float>(tenths) / 10.0f;
        int wrong = 0;
        for (int32_t earned = 1; earned <= 1000; ++earned) {
            const int32_t paid = MoneyWithIncome(7, 7 + earned, income) - 7;
            if (std::abs(paid * 10 - earned * tenths) > 5 && wrong++ < 3)
                ADD_FAILURE() << earned << " x " << income << " gives " << paid;
        }
        EXPECT_EQ(wrong, 0) << "income " << income;
    }
}

TEST_F(WheelFixture, IncomeScalesTheEarningsOnceBeforeTheWheel) {
    store().setFloat("Income", 1.2f);
    ASSERT_NO_FATAL_FAILURE(win(100, 125));
    EXPECT_EQ(data->Money(), 130);
    EXPECT_EQ(store().getInt("Money", -1), 130) << "the scaled earnings are saved at once";
    EXPECT_EQ(data->totalMoneyFromLevel(), 30);
    // The panel shown again does not pay twice.
    platform::Object* panel = find("WinPanel");
    ASSERT_NE(panel, nullptr);
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_EQ(data->Money(), 130);
    // The earnings shown are the scaled ones, the figure the wheel multiplies.
    for (int f = 0; f < 60; ++f)
        frame();
    EXPECT_EQ(earnings(), "+30");
    wheel->handle->multiplier = 1.5f;
    std::optional<WheelChoice> choice;
    wheel->OnChoice.add([&choice](const WheelChoice& c) { choice = c; });
    wheel->ButtonHandler();
    EXPECT_EQ(store().getInt("Money", -1), 175);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(earnings(), "+" + std::to_string(choice->earnings));
}

TEST_F(WheelFixture, PointerTakesTheSegmentUnderIt) {
    ASSERT_NO_FATAL_FAILURE(win(0, 10));
    int count = 0;
    const char* const* names = Tarvok::Content::WheelSegmentNames(count);
    ASSERT_GE(count, 6);
    const float step = 360.0f / static_cast<float>(count);
    platform::Object* disc = find("Disc");
    ASSERT_NE(disc, nullptr);
    int checked = 0;
    std::set<float> seen;
    for (int f = 0; f < 2 * 60 * 2; ++f) {  // two turns at 60 frames a second
        frame();
        // Segment i's middle stands at the disc's turn minus i steps (clockwise from the top).
        const float turn = platform::worldZDegrees(disc->node());
        const float k = std::fmod(std::fmod(turn, 360.0f) + 360.0f, 360.0f) / step;
        const float off = std::fabs(k - std::round(k));
        if (off > 0.3f) continue;  // near an edge the pointer may still hold the last one
        const int i = static_cast<int>(std::lround(k)) % count;
        auto m = MultiplierInName(names[i]);
        ASSERT_TRUE(m.has_value()) << names[i];
        EXPECT_FLOAT_EQ(wheel->Multiplier(), *m) << "frame " << f << " turn " << turn;
        seen.insert(*m);
        ++checked;
    }
    EXPECT_GT(checked, 100);
    EXPECT_GE(seen.size(), 5u);
}

TEST_F(WheelFixture, SegmentWithoutANumberKeepsTheMultiplier) {
    ASSERT_NO_FATAL_FAILURE(win(0, 10));
    Handle& h = *wheel->handle;
    platform::Object& blank = e().scene().createObject("Segment blank", find("Disc"));
    platform::Object& five = e().scene().createObject("Segment x5", find("Disc"));
    auto& blankCollider = blank.addComponent<platform::Collider2D>();
    auto& fiveCollider = five.addComponent<platform::Collider2D>();
    h.multiplier = 1.0f;
    h.OnTriggerEnter2D(fiveCollider);
    EXPECT_FLOAT_EQ(h.multiplier, 5.0f);
    h.OnTriggerEnter2D(blankCollider);
    EXPECT_FLOAT_EQ(h.multiplier, 5.0f);
}
