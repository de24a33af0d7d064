// Weapon evolution: the tier table, the currency animation and the evolutions it starts.
#include <gtest/gtest.h>

#include "core/main/ui_manager.hpp"
#include "platform/tween/tween_system.hpp"
#include "weapon_fixture.hpp"

using namespace weapon_test;

namespace {

// Builds an evolve table with one fresh tier per range, in the order given. Both the vector and
// the table entry own the tier, so it stays alive and comparable after its entry is emptied, and
// its index in the vector is its number in the checks.
struct Table {
    std::vector<std::shared_ptr<MoldData>> tiers;
    EvolveTable table;
    explicit Table(std::vector<platform::Vec2> ranges) {
        for (auto r : ranges) {
            tiers.push_back(std::make_shared<MoldData>());
            EvolveParameter p;
            p.EvolveCurrencyRange = r;
            p.MoldData = tiers.back();
            table.evolveParameters.push_back(p);
        }
    }
    int tierOf(float currency, platform::Log& log) const {
        const MoldData* m = table.GetCurrentGun(currency, log);
        for (size_t i = 0; i < tiers.size(); ++i)
            if (tiers[i].get() == m) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace

TEST(EvolveTable, TierLookup) {
    platform::Log log;
    log.setEcho(false);
    Table t({{0, 10}, {10, 25}, {25, 1000}});
    struct Case {
        float currency;
        int tier;
    };
    // A range includes its lower end and excludes its upper: 9.99 is still tier 0, while 10 is
    // tier 1. A currency outside all ranges falls to the last entry, below the first range (-1) as
    // well as above the last (2000).
    for (const Case& c : {Case{0, 0}, Case{9.99f, 0}, Case{10, 1}, Case{24.9f, 1}, Case{25, 2},
                          Case{2000, 2}, Case{-1, 2}}) {
        EXPECT_EQ(t.tierOf(c.currency, log), c.tier) << c.currency;
    }
    Table overlapping({{0, 20}, {10, 30}});
    EXPECT_EQ(overlapping.tierOf(15, log), 0);  // the first entry in list order wins
    Table gap({{0, 5}, {10, 20}, {30, 40}});
    EXPECT_EQ(gap.tierOf(7, log), 2);  // a gap gives the last, not the first
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(t.table.GetCurrentParameter(t.tiers[1].get(), log), &t.table.evolveParameters[1]);
    MoldData stranger;
    EXPECT_EQ(t.table.GetCurrentParameter(&stranger, log), nullptr);

    EvolveTable empty;
    EXPECT_EQ(empty.GetCurrentGun(3, log), nullptr);
    EXPECT_EQ(empty.GetCurrentParameter(t.tiers[0].get(), log), nullptr);
    // Two messages in all, and the first is already about the empty table, so the failed lookup of
    // the stranger above logged nothing.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, "Evolve Table is empty");
}

TEST(EvolveTable, NextGunsLinkInOrderAndStopAtAnEntryWithoutATier) {
    Table t({{0, 1}, {1, 2}, {2, 3}});
    t.table.SetNextGuns();
    EXPECT_EQ(t.tiers[0]->NextGun, t.tiers[1].get());
    EXPECT_EQ(t.tiers[1]->NextGun, t.tiers[2].get());
    EXPECT_EQ(t.tiers[2]->NextGun, nullptr);

    t.table.evolveParameters[1].MoldData = nullptr;
    // A link planted to be found again: tier 2 is the last entry, so a pass that got this far
    // would set it to null, as the first pass did.
    t.tiers[2]->NextGun = t.tiers[0].get();
    t.table.SetNextGuns();
    EXPECT_EQ(t.tiers[0]->NextGun, nullptr);           // linked to the empty entry's tier: none
    EXPECT_EQ(t.tiers[2]->NextGun, t.tiers[0].get());  // never reached
}

TEST(Evolver, StartsFromTheSavedBulletValueWithoutAnimation) {
    Options o;
    o.inUse = 2;
    WeaponScene s(o);
    // The saved value has to be in the store before the first frame, when the evolver takes it up.
    // 12 lies in the second range, 10 to 25, so the weapon opens on tier 1 with no evolution to
    // wait for.
    s.e.store().setFloat("Bullet", 12.0f);
    s.frames(1, 0.02f);
    ASSERT_EQ(s.evolver->CurrentGun(), s.tiers[1].get());
    EXPECT_FLOAT_EQ(s.evolver->EvolveCurrency, 12.0f);
    EXPECT_EQ(s.activePattern(0), 1);
    EXPECT_EQ(s.activePattern(1), 1);
    EXPECT_EQ(s.activePattern(2), 0);  // not in use: untouched
    EXPECT_FALSE(s.bucket->child(0).activeSelf());
    EXPECT_TRUE(s.bucket->child(1).activeSelf());
    auto* law = s.laws->child(0).getComponent<platform::MeshRenderer>();
    EXPECT_EQ(law->materials().front().name, "Law 1");
    // The shooter was built pointing at the model in pattern 0. The start must move it to the one
    // in pattern 1, or the fill would run on a hidden model.
    EXPECT_EQ(s.shooter(0).bulletGO.get(), &s.molds[0]->patternParent->child(1).child(0));
}

TEST(Evolver, TheCurrencyAnimationRestartsFromWhereItIs) {
    WeaponScene s;
    s.frames(1, 0.05f);
    s.evolver->UpdateCurrency(5);
    s.frames(2, 0.05f);
    // The climb is linear over 0.25 s: two frames of 0.05 s are 40% of the way from 0 to 5, which
    // is 2.
    EXPECT_NEAR(s.evolver->EvolveCurrency, 2.0f, 1e-4f);
    s.evolver->UpdateCurrency(5);  // 0.1 s later: from 2 towards 10 over a fresh 0.25 s
    EXPECT_NEAR(s.evolver->EvolveCurrency, 2.0f, 1e-4f);
    // The new amount adds to the old target, 5 + 5, and not to the value reached so far, which
    // would give 7. A restart loses no currency.
    EXPECT_FLOAT_EQ(s.evolver->targetCurrency(), 10.0f);
    s.frames(2, 0.05f);
    EXPECT_NEAR(s.evolver->EvolveCurrency, 2.0f + 8.0f * 0.4f, 1e-4f);
    s.frames(3, 0.05f);
    EXPECT_NEAR(s.evolver->EvolveCurrency, 10.0f, 1e-4f);
    s.frames(5, 0.05f);
    EXPECT_NEAR(s.evolver->EvolveCurrency, 10.0f, 1e-4f);
    EXPECT_EQ(s.evolver->CurrentGun(), s.tiers[1].get());  // tier follows the currency
}

TEST(Evolver, TwoTiersInOneAnimationEndOnTheHigherPatternAndFiringResumesAfterTheLast) {
    Options o;
    o.tiers = {{0, 10}, {10, 20}, {20, 1000}};
    WeaponScene s(o);
    s.frames(1, 0.05f);
    s.play();
    s.player->ToggleShooting(true);
    // From 0 to 30 in 0.25 s the frames give 6, 12, 18, 24 and 30, so the currency passes 10 in
    // the second frame and 20 in the fourth. The two tier changes fall in different frames and the
    // loop can count both.
    s.evolver->UpdateCurrency(30);
    int evolutionsSeen = 0;
    const MoldData* last = s.evolver->CurrentGun();
    bool pausedWhileEvolving = true;
    for (int i = 0; i < 40; ++i) {
        s.frames(1, 0.05f);
        if (s.evolver->CurrentGun() != last) {
            ++evolutionsSeen;
            last = s.evolver->CurrentGun();
        }
        if (s.evolver->evolving() && s.shooter(0).canShoot) pausedWhileEvolving = false;
    }
    EXPECT_EQ(evolutionsSeen, 2);
    EXPECT_TRUE(pausedWhileEvolving);
    EXPECT_EQ(s.evolver->CurrentGun(), s.tiers[2].get());
    EXPECT_EQ(s.activePattern(0), 2);
    EXPECT_TRUE(s.bucket->child(2).activeSelf());
    EXPECT_FALSE(s.bucket->child(1).activeSelf());
    EXPECT_EQ(s.bucket->node().localScale(), Vec3(1.0f));
    EXPECT_EQ(s.molds[0]->patternParent->node().localScale(), Vec3(1.0f));
    EXPECT_TRUE(s.shooter(0).canShoot);
}

TEST(Evolver, AnEvolutionEndingAfterTheWinLeavesFiringOff) {
    WeaponScene s;
    s.frames(1, 0.05f);
    s.play();
    s.player->ToggleShooting(true);
    s.evolver->UpdateCurrency(12);
    // The currency is 9.6 after four frames and 12 after five, so the evolution starts in the
    // fifth and is still running after the sixth.
    s.frames(6, 0.05f);
    ASSERT_TRUE(s.evolver->evolving());
    // The win comes while the evolution holds firing off. One more second lets it end, and its end
    // must not switch firing on again as it does in play.
    s.data->SetGameState(Tarvok::Main::GameStates::Win);
    s.frames(20, 0.05f);
    EXPECT_FALSE(s.evolver->evolving());
    EXPECT_FALSE(s.shooter(0).canShoot);
}

TEST(Evolver, ABulletUpgradeDuringThePunchResetsTheTargetWithoutASecondPunch) {
    WeaponScene s;
    auto& ui = s.e.scene().createObject("HUD").addComponent<Tarvok::Main::UIManager>();
    Object& bar = s.e.scene().createObject("Bar");
    ui.slider = &bar;
    s.frames(1, 0.05f);
    s.evolver->UpdateCurrency(7);  // dropped by the upgrade
    s.e.store().setFloat("Bullet", 30.0f);
    s.evolver->BulletUpgradeButton();
    s.frames(1, 0.05f);
    s.evolver->BulletUpgradeButton();
    EXPECT_EQ(s.e.tweens().countTarget(platform::Ref<Object>(bar).base()), 1);
    // 30 is the saved value alone. The 7 still being added is gone, otherwise the target would be
    // 37.
    EXPECT_FLOAT_EQ(s.evolver->targetCurrency(), 30.0f);
    s.frames(10, 0.05f);
    EXPECT_NEAR(s.evolver->EvolveCurrency, 30.0f, 1e-4f);
    EXPECT_EQ(s.evolver->CurrentGun(), s.tiers[2].get());
    s.evolver->BulletUpgradeButton();  // the punch is over: a new one
    EXPECT_EQ(s.e.tweens().countTarget(platform::Ref<Object>(bar).base()), 1);
}

TEST(Evolver, BlinkFlashesTheLawsWhiteThenBackToTheTierColour) {
    WeaponScene s;
    s.frames(1, 0.02f);
    s.evolver->BlinkAndScaleLaws();
    s.evolver->BlinkAndScaleLaws();  // a second punch waits for the first; the flash does not
    auto* law = s.laws->child(0).getComponent<platform::MeshRenderer>();
    // 0.1 s falls within the flash and 0.22 s after it. Tier 0's colour is black in the fixture,
    // so it cannot be mistaken for the white.
    s.run(0.1f);
    EXPECT_EQ(law->materials().front().getColor("_BottomColor"), platform::Color::white());
    s.run(0.12f);
    EXPECT_EQ(law->materials().front().getColor("_BottomColor"),
              s.tiers[0]->lawMaterial.getColor("_BottomColor"));
    EXPECT_EQ(s.laws->node().localScale(), Vec3(1.0f));
}

TEST(Evolver, AnEvolutionEndingAtAPlacementStopLeavesFiringOff) {
    WeaponScene s;
    s.frames(1, 0.05f);
    s.play();
    s.player->ToggleShooting(true);
    s.evolver->UpdateCurrency(12);
    s.frames(6, 0.05f);
    ASSERT_TRUE(s.evolver->evolving());
    // The player reaches a stop while the weapon changes: it stands there silent.
    s.player->ChangeState(std::make_shared<Tarvok::Tools::Runner::Idle>(*s.player));
    // The end of the evolution must respect the player's state. Unlike after a win, the silence is
    // not final here: the player itself lifts it below.
    s.frames(20, 0.05f);
    EXPECT_FALSE(s.evolver->evolving());
    EXPECT_FALSE(s.shooter(0).canShoot);
    // Leaving the stop brings it back.
    s.player->CompleteSecondArea();
    EXPECT_TRUE(s.shooter(0).canShoot);
}
