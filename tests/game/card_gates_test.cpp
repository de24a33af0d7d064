// Card gates on the shipped templates and a small hand-made player: the bar and the stars under
// fire, the card handed onto a new grid cell once, the gates beside a passed one, the escape,
// and the autopilot's worth of a card.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../platform/support/quiet_engine.hpp"
#include "autopilot/card_gate_targets.hpp"
#include "autopilot/lane_choice.hpp"
#include "cards/card_sm.hpp"
#include "cards/card_states.hpp"
#include "content/game_templates.hpp"
#include "core/main/level_manager.hpp"
#include "platform/render/skinned_renderer.hpp"
#include "platform/spline/spline_follower.hpp"
#include "track/card_gate_controller.hpp"
#include "track/card_gate_rules.hpp"
#include "track/health_bar_helper.hpp"
#include "track/multiplier_gate.hpp"
#include "track/track_stats.hpp"
#include "weapon_fixture.hpp"

using namespace weapon_test;
using platform::Ref;
using CardType = CardSM::CardType;

namespace {

// A weapon scene with the shipped gate templates loaded. Tests call onTriggerEnter themselves with
// Bullet() or Body() rather than moving objects into each other, so the number and order of
// contacts is exact; frames() and run() then let the timed parts play out.
struct GateTrack : WeaponScene {
    // The options come from a lambda because the base class, which makes the engine, has to be
    // built before this body can load templates into it.
    GateTrack()
        : WeaponScene([] {
              Options o;
              o.cellsPerMold = 3;
              o.maxGridCount = 3;
              return o;
          }()) {
        Tarvok::Content::LoadGameTemplates(e, TARVOK_SOURCE_DIR "/assets");
        frames(1, 0.02f);
    }
    CardGateController& CardGate(float x, float z, const std::string& json) {
        Object& g = e.scene().instantiate(*e.templates().find("CardGate"), Vec3(x, 0, z),
                                          platform::identityRotation());
        auto& gate = *g.getComponent<CardGateController>();
        // An empty string means the record was accepted. EXPECT is used because an ASSERT cannot
        // stand in a function that returns a value.
        EXPECT_EQ(gate.LoadParameters(json), "");
        // No drain between the hits of a test.
        if (auto* drain = g.getComponentInChildren<HealthBarHelper>()) drain->setEnabled(false);
        return gate;
    }
    // Here the component is looked for among the children as well, whereas CardGate expects its
    // controller on the template's root.
    MultiplierGate& Multiplier(float x, float z, const std::string& json) {
        Object& g = e.scene().instantiate(*e.templates().find("MultiplierGate"), Vec3(x, 0, z),
                                          platform::identityRotation());
        auto& gate = *g.getComponentInChildren<MultiplierGate>();
        EXPECT_EQ(gate.LoadParameters(json), "");
        return gate;
    }
    // A new object for each shot, carrying only its damage and a trigger box. It is never placed
    // near the gate, since the contact is made by the direct call.
    platform::Collider& Bullet(float damage) {
        Object& b = e.scene().createObject("Bullet");
        b.addComponent<Projectile>().damage = damage;
        auto& box = b.addComponent<platform::BoxCollider>();
        box.setTrigger(true);
        return box;
    }
    platform::Collider& Body() { return *playerObject->getComponent<platform::Collider>(); }
    // Goes by the card's state and not by its parent alone: a card just handed over already hangs
    // under the player while its state is still OnGate, and it is not counted until it has landed.
    int CardsOnGrid() {
        int n = 0;
        for (CardSM* c : playerObject->getComponentsInChildren<CardSM>())
            n += dynamic_cast<const OnGrid*>(c->currentStateObject().get()) != nullptr;
        return n;
    }
};

}  // namespace

// One hit adds 100 / (multiplier * damage) percent, so stronger bullets need more hits but raise
// the card by more. With damage 2 each hit adds 5, the 20th completes the bar, and the card goes
// from 2 to 4.
TEST(CardGateBar, MultiplierTenCompletesAfterAboutTenTimesTheDamageInHits) {
    for (float damage : {1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(damage);
        GateTrack s;
        auto& gate =
            s.CardGate(0, 20, R"({"gateBarMultiplier": 10, "cardType": 5, "cardValue": 2})");
        s.frames(1, 0.02f);
        Object* holder = gate.card->object().parent();
        const platform::Quat before = holder->node().localRotation();
        // For damage 3 this is 30 hits. After 29 the bar stands at 96.67, and the last step takes
        // it past the limit of 99 even if the thirty rounded steps add up to slightly less than
        // 100.
        const int completion = static_cast<int>(10 * damage);
        for (int hit = 1; hit < completion; ++hit)
            gate.onTriggerEnter(s.Bullet(damage));
        EXPECT_NEAR(gate.fill(), (completion - 1) * 100.0f / (10 * damage), 1e-3f);
        EXPECT_FLOAT_EQ(gate.card->value, 2.0f);
        gate.onTriggerEnter(s.Bullet(damage));
        EXPECT_FLOAT_EQ(gate.fill(), 0.0f);
        EXPECT_FLOAT_EQ(gate.card->value, 2.0f + damage);
        EXPECT_EQ(gate.card->valueText->text, "+ " + std::to_string(static_cast<int>(2 + damage)));
        // The absolute dot product of two unit quaternions is the cosine of half the angle between
        // them: below 0.95 means turned by more than about 36 degrees, above 0.999 means within
        // about 5 degrees. The absolute value is needed because a full turn ends on the negated
        // quaternion, which is the same rotation.
        s.run(0.16f);  // the card's holder is on its way round a full turn
        EXPECT_LT(std::abs(glm::dot(holder->node().localRotation(), before)), 0.95f);
        s.run(0.2f);
        EXPECT_GT(std::abs(glm::dot(holder->node().localRotation(), before)), 0.999f);
    }
}

TEST(CardGateBar, NoDamageOrNoMultiplierLeavesTheBarAndTheLevelCheckNamesIt) {
    // A zero on either side would make the step a division by zero, so the rule gives 0 for it, as
    // it does for a negative multiplier.
    EXPECT_FLOAT_EQ(CardGateRules::FillStep(10, 0), 0.0f);
    EXPECT_FLOAT_EQ(CardGateRules::FillStep(0, 4), 0.0f);
    EXPECT_FLOAT_EQ(CardGateRules::FillStep(-2, 4), 0.0f);
    EXPECT_FLOAT_EQ(CardGateRules::FillStep(10, 2), 5.0f);
    // The limit itself does not count as complete; the bar has to be above 99.
    EXPECT_FALSE(CardGateRules::BarComplete(99.0f));
    EXPECT_TRUE(CardGateRules::BarComplete(99.01f));

    GateTrack s;
    auto& gate = s.CardGate(0, 20, R"({"gateBarMultiplier": 10, "cardType": 4, "cardValue": 10})");
    s.frames(1, 0.02f);
    gate.onTriggerEnter(s.Bullet(0));
    EXPECT_FLOAT_EQ(gate.fill(), 0.0f);
    // Set directly on the loaded gate, past the check in LoadParameters, so the hit itself has to
    // cope with a zero multiplier.
    gate.Data.gateBarMultiplier = 0;
    gate.onTriggerEnter(s.Bullet(5));
    EXPECT_FLOAT_EQ(gate.fill(), 0.0f);
    EXPECT_FALSE(std::isnan(gate.fill()));

    // A record left at its defaults is refused too: the multiplier has to be given and be
    // positive.
    CardGateController::PrefabData bad;
    EXPECT_NE(CheckCardGateRecord(bad).find("gateBarMultiplier"), std::string::npos);
    bad.gateBarMultiplier = -1;
    EXPECT_NE(CheckCardGateRecord(bad).find("gateBarMultiplier"), std::string::npos);
    bad.gateBarMultiplier = 4;
    EXPECT_EQ(CheckCardGateRecord(bad), "");
}

// The same shots fill the bar alike at any frame rate: the drain runs per second.
TEST(CardGateBar, DrainsPerSecondWhateverTheFrameRate) {
    for (float fps : {30.0f, 60.0f, 240.0f}) {
        SCOPED_TRACE(fps);
        GateTrack s;
        // Built by hand because the CardGate helper switches the drain off, and the drain is what
        // is measured here.
        Object& g = s.e.scene().instantiate(*s.e.templates().find("CardGate"), Vec3(0, 0, 20),
                                            platform::identityRotation());
        auto& gate = *g.getComponent<CardGateController>();
        ASSERT_EQ(gate.LoadParameters(R"({"gateBarMultiplier": 10, "cardType": 5})"), "");
        s.frames(1, 1.0f / fps);
        gate.onTriggerEnter(s.Bullet(1));
        gate.onTriggerEnter(s.Bullet(1));
        ASSERT_NEAR(gate.fill(), 20.0f, 1e-3f);
        // As many frames as fit in a second, so 20 falls to 14 at each rate. At 30 fps one frame
        // drains 0.2 and at 60 fps 0.1, so with a tolerance of 0.05 a single frame too many or too
        // few would fail there.
        s.frames(static_cast<int>(fps), 1.0f / fps);  // one second: 6 drained
        EXPECT_NEAR(gate.fill(), 14.0f, 0.05f);
    }
}

// Four hits of damage 1 raise the value from 1 to 2. On a kind that uses the bar, the same hits at
// multiplier 10 would have left it at 40.
TEST(CardGateStars, ACriticalCardLightsAStarPerHitAndThenGainsAPoint) {
    GateTrack s;
    auto& gate = s.CardGate(0, 20, R"({"gateBarMultiplier": 10, "cardType": 1, "cardValue": 1})");
    s.frames(1, 0.02f);
    EXPECT_EQ(gate.card->upgradeNameText->text, "Critical");
    for (int hit = 1; hit <= 4; ++hit)
        gate.onTriggerEnter(s.Bullet(1));
    EXPECT_FLOAT_EQ(gate.card->value, 2.0f);
    EXPECT_FLOAT_EQ(gate.fill(), 0.0f);  // stars, not the bar
}

TEST(CardGateLooks, EveryKindShowsItsOwnIconAndBackgroundOnTheGateAndOnTheWeapon) {
    // The order follows the numbers used for cardType in the records, and the loop runs to
    // kCardTypeCount, so a new kind needs its name here at the same position.
    const char* const names[] = {"bigger", "critical", "double", "ricochet", "range", "damage"};
    for (int kind = 0; kind < CardSM::kCardTypeCount; ++kind) {
        SCOPED_TRACE(names[kind]);
        GateTrack s;
        auto& gate = s.CardGate(0, 3,
                                R"({"gateBarMultiplier": 4, "cardValue": 1, "cardType": )" +
                                    std::to_string(kind) + "}");
        s.frames(1, 0.02f);
        CardSM& card = *gate.card;
        // Run once on the gate and again on the weapon, so a hand-over that reset the icon or the
        // background would be noticed.
        auto looks = [&] {
            EXPECT_EQ(card.icon->sprite, std::string("card_icon_") + names[kind]);
            EXPECT_EQ(card.cardBgMaterial->materials()[1].getTexture("_MainTex"),
                      std::string("card_bg_") + names[kind]);
        };
        looks();
        gate.onTriggerEnter(s.Body());
        // Longer than the hand-over, which the pass test below finds finished by 0.24 s.
        s.run(0.3f);
        ASSERT_STREQ(card.StateName(), "OnGrid");
        looks();
    }
}

// A pass has two stages. At the contact the gate counts as passed, a cell is switched on and the
// card is parented to it; only later does the card's state become OnGrid and the gate's own cell
// model go. The checks before and after the runs keep these stages apart.
TEST(CardGatePass, TheShotUpValueGoesOntoANewCellOnceAndTheCellModelGoes) {
    GateTrack s;
    auto& gate = s.CardGate(0, 3, R"({"gateBarMultiplier": 10, "cardType": 1, "cardValue": 3})");
    s.frames(1, 0.02f);
    CardSM& card = *gate.card;
    // Taken before the pass, because the Ref turns false once its object is destroyed, which a
    // plain pointer could not show.
    Ref<Object> model(*gate.grid);
    // Four hits make a point for this kind, so eight take the card from 3 to 5.
    for (int hit = 0; hit < 8; ++hit)
        gate.onTriggerEnter(s.Bullet(1));
    EXPECT_FLOAT_EQ(card.value, 5.0f);

    gate.onTriggerEnter(s.Body());
    EXPECT_TRUE(gate.passed());
    EXPECT_FLOAT_EQ(card.value, 5.0f) << "the player gets what the gate showed";
    EXPECT_EQ(card.valueText->text, "+ 5");
    GridController* cell = s.molds[0]->grids[0].get();
    ASSERT_TRUE(cell->object().activeSelf());
    EXPECT_EQ(card.object().parent(), &cell->snapAreaCollider->object());
    EXPECT_EQ(card.lastParent.get(), &cell->snapAreaCollider->object());

    // The body, then a grid cell: the gate's collider is still on, its card is gone.
    auto& cellBox = cell->object().addComponent<platform::BoxCollider>();
    gate.onTriggerEnter(cellBox);
    gate.onTriggerEnter(s.Body());
    // Three contacts in all, but one cell, one card and one counted pass: only the first contact
    // may grant anything.
    EXPECT_EQ(s.player->totalGridCount(), 1);
    EXPECT_FALSE(s.molds[0]->grids[1]->object().activeSelf());
    EXPECT_EQ(TrackStats::Of(s.e.scene()).cardGatesPassed, 1);

    s.run(0.1f);
    // Between 0.1 s and 0.24 s after the contact the card lands, so the first check finds it still
    // on its way and the second finds it settled at the centre of the snap area.
    EXPECT_STREQ(card.StateName(), "OnGate");
    EXPECT_TRUE(model);
    s.run(0.14f);
    EXPECT_STREQ(card.StateName(), "OnGrid");
    EXPECT_FALSE(model);
    EXPECT_NEAR(glm::length(card.node().localPosition()), 0.0f, 1e-4f);
    EXPECT_EQ(s.CardsOnGrid(), 1);
    // A late shot at the passed gate leaves the weapon's card alone.
    gate.onTriggerEnter(s.Bullet(1));
    EXPECT_FLOAT_EQ(card.value, 5.0f);
}

// Two moving gates stand side by side at z 10, and a third at z 40 serves as the control: passing
// the left one must stop its neighbour's movement but leave the distant gate running.
TEST(CardGatePass, ABesideCardGateKeepsItsCardAndCanStillBeTaken) {
    GateTrack s;
    auto& left = s.CardGate(-1.5f, 10, R"({"gateBarMultiplier": 4, "cardType": 0, "cardValue": 1,
        "canMove": true, "SplinePoints": [{"position": {"x": 0, "y": 0, "z": 0}},
                                          {"position": {"x": 0.5, "y": 0, "z": 0}}]})");
    auto& right = s.CardGate(1.5f, 10, R"({"gateBarMultiplier": 4, "cardType": 5, "cardValue": 2,
        "canMove": true, "SplinePoints": [{"position": {"x": 0, "y": 0, "z": 0}},
                                          {"position": {"x": 0.5, "y": 0, "z": 0}}]})");
    auto& far = s.CardGate(1.5f, 40, R"({"gateBarMultiplier": 4, "cardType": 3, "cardValue": 1,
        "canMove": true, "SplinePoints": [{"position": {"x": 0, "y": 0, "z": 0}},
                                          {"position": {"x": 0.5, "y": 0, "z": 0}}]})");
    s.frames(2, 0.02f);
    // Without this the later check that the neighbour has stopped would also pass for a gate that
    // never moved.
    ASSERT_TRUE(right.PathFollower->follow);
    left.onTriggerEnter(s.Body());
    EXPECT_FALSE(left.PathFollower->follow);
    EXPECT_FALSE(right.PathFollower->follow);  // disabled by its neighbour
    EXPECT_TRUE(far.PathFollower->follow);
    EXPECT_FALSE(right.passed());
    EXPECT_STREQ(right.card->StateName(), "OnGate");

    right.onTriggerEnter(s.Body());
    EXPECT_TRUE(right.passed());
    s.run(0.3f);
    // Both cards arrive, each on a cell of its own, so being stopped by a neighbour does not use a
    // gate up.
    EXPECT_EQ(s.CardsOnGrid(), 2);
    EXPECT_EQ(s.player->totalGridCount(), 2);
}

TEST(CardGatePass, AMultiplierGateAndACardGateSideBySide) {
    {  // Through the fire-rate gate: it sinks, the card gate beside it stops and keeps its card.
        GateTrack s;
        auto& mult = s.Multiplier(-1.5f, 10, R"({"Type": 0, "value": 10, "valueClamp": 20})");
        auto& cards = s.CardGate(1.5f, 10, R"({"gateBarMultiplier": 4, "cardType": 2,
            "cardValue": 1, "canMove": true,
            "SplinePoints": [{"position": {"x": 0, "y": 0, "z": 0}},
                             {"position": {"x": 0.5, "y": 0, "z": 0}}]})");
        s.frames(2, 0.02f);
        mult.onTriggerEnter(s.Body());
        EXPECT_TRUE(mult.sinking());
        // Unlike the pass of another card gate, a multiplier's pass leaves the follower on; the
        // neighbour only plays its hit feedback and keeps its card.
        EXPECT_TRUE(cards.onPlayerHitMMF->isPlaying()) << "the card gate shows the pass";
        s.run(0.1f);
        EXPECT_TRUE(cards.PathFollower->follow) << "and keeps moving";
        EXPECT_FALSE(cards.passed());
        EXPECT_STREQ(cards.card->StateName(), "OnGate");
    }
    {  // Through the card gate: the fire-rate gate beside it sinks and grants nothing.
        GateTrack s;
        auto& mult = s.Multiplier(-1.5f, 10, R"({"Type": 0, "value": 10, "valueClamp": 20})");
        auto& cards =
            s.CardGate(1.5f, 10, R"({"gateBarMultiplier": 4, "cardType": 2, "cardValue": 1})");
        s.frames(2, 0.02f);
        // Read before the pass, so that an equal rate afterwards shows the sinking gate gave
        // nothing, although it carried a value of 10.
        const float rate = s.player->fireRateMultiplier();
        cards.onTriggerEnter(s.Body());
        EXPECT_TRUE(cards.passed());
        EXPECT_TRUE(mult.sinking());
        EXPECT_FLOAT_EQ(s.player->fireRateMultiplier(), rate);
    }
}

// The player is set first 1.5 and then 0.9 behind the gate, and only the second place sets it off.
// The speed is taken once at that moment, so the later change to 12 must not reach the follower.
TEST(CardGateEscape, RunsAtThePlayersSpeedOfThatMoment) {
    GateTrack s;
    auto& gate = s.CardGate(0, 5, R"({"gateBarMultiplier": 4, "cardType": 0, "cardValue": 1,
        "CanEscape": true, "SplinePoints": [{"position": {"x": 0, "y": 0, "z": 0}},
                                            {"position": {"x": 0, "y": 0, "z": 20}}]})");
    s.player->speed = 5.0f;
    s.playerObject->node().setPosition({0, 0, 3.5f});
    s.run(0.1f);
    EXPECT_FALSE(gate.escaping());
    s.playerObject->node().setPosition({0, 0, 4.1f});
    s.run(0.04f);
    ASSERT_TRUE(gate.escaping());
    EXPECT_FLOAT_EQ(gate.PathFollower->followSpeed, 5.0f);
    s.player->speed = 12.0f;
    s.run(0.2f);
    EXPECT_FLOAT_EQ(gate.PathFollower->followSpeed, 5.0f);
    // At 5 units a second the gate covers one unit in the 0.2 s, from 5 to about 6, so 5.5 shows
    // that it really moves along its spline.
    EXPECT_GT(gate.node().position().z, 5.5f);
}

TEST(CardGateAutopilot, ANewKindBeatsAMiddlingFireRateGateAndAStrongerCardAWeakerOne) {
    using Tarvok::Autopilot::CardGateWorth;
    using Tarvok::Autopilot::ChooseLane;
    using Tarvok::Autopilot::TrackThing;
    using Kind = TrackThing::Kind;
    // The flag lowers the worth of a kind the weapon already has: the same Critical card lies
    // above 20 when new and below 20 when owned.
    EXPECT_GT(CardGateWorth(CardType::Critical, 1, false), 20.0f);
    EXPECT_LT(CardGateWorth(CardType::Critical, 1, true), 20.0f);
    EXPECT_GT(CardGateWorth(CardType::Damage, 3, true), CardGateWorth(CardType::Damage, 1, true));
    // Values are scaled by kind before they are compared, so 20 of Range weighs as much as 2 of
    // Bigger.
    EXPECT_NEAR(CardGateWorth(CardType::Range, 20, false),
                CardGateWorth(CardType::Bigger, 2, false), 1e-5f);
    // Any comparison with NaN is false, so this fails if a NaN value comes through into the worth.
    EXPECT_GT(CardGateWorth(CardType::Bigger, NAN, false), 0.0f);

    struct Case {
        float left, right;
        bool goesLeft;
    };
    // In turn: a new kind beats a gate worth 12, an owned kind loses to one worth 30, and of two
    // owned Damage cards the 3 beats the 1.
    for (Case c : {Case{CardGateWorth(CardType::Double, 1, false), 12, true},
                   Case{CardGateWorth(CardType::Double, 1, true), 30, false},
                   Case{CardGateWorth(CardType::Damage, 1, true),
                        CardGateWorth(CardType::Damage, 3, true), false}}) {
        std::vector<TrackThing> pair = {{Kind::Gate, -1.5f, 1.3f, 20, c.left},
                                        {Kind::Gate, 1.5f, 1.3f, 20, c.right}};
        const float x = ChooseLane(0.0f, 0, 0.2f, -2.6f, 2.6f, pair);
        EXPECT_EQ(x < 0.0f, c.goesLeft) << c.left << " against " << c.right;
        // Each gate begins 0.2 from the middle (1.5 - 1.3), so beyond 0.3 the chosen lane lies
        // inside a gate and not in the gap between them.
        EXPECT_GT(std::abs(x), 0.3f);
    }
}

// The shipped player passes a shipped card gate: the damage card lands on its first grid cell
// and every bullet that hops across the cell leaves with the card's damage added.
TEST(CardGateShipped, AGateCardOnTheWeaponChangesItsBullets) {
    platform::Engine e{testing_support::quietConfig()};
    auto& scene = e.scene();
    auto& data = scene.createObject("GameData").addComponent<Tarvok::Main::GameData>();
    Object& lm = scene.createObject("LevelManager");
    // Kept inactive while the component is added, so that LevelListType is already set when
    // activation starts the manager.
    lm.setActive(false);
    lm.addComponent<Tarvok::Main::LevelManager>().LevelListType =
        Tarvok::Main::LevelListTypes::DataAssetList;
    lm.setActive(true);
    Tarvok::Content::LoadGameTemplates(e, TARVOK_SOURCE_DIR "/assets");
    auto* player = scene.instantiate(*e.templates().find("Player")).getComponent<PlayerSM>();
    Object& g = scene.instantiate(*e.templates().find("CardGate"), Vec3(0, 0, 30),
                                  platform::identityRotation());
    auto& gate = *g.getComponent<CardGateController>();
    ASSERT_EQ(gate.LoadParameters(R"({"gateBarMultiplier": 4, "cardType": 5, "cardValue": 3})"),
              "");
    for (int i = 0; i < 2; ++i)
        e.runFrame(1.0f / 60.0f);
    data.SetGameState(Tarvok::Main::GameStates::OnGame);
    player->speed = 0.0f;

    gate.onTriggerEnter(*player->playerCollider);
    // A third of a second, enough for the card to land before its state is checked.
    for (int i = 0; i < 20; ++i)
        e.runFrame(1.0f / 60.0f);
    ASSERT_STREQ(gate.card->StateName(), "OnGrid");
    ASSERT_NE(player->evolver()->CurrentGun(), nullptr);
    // The gun's own damage, against which each bullet is expected to carry 3 more, the card's
    // value.
    const float base = player->evolver()->CurrentGun()->Damage;
    player->ToggleShooting(true);
    int carded = 0, launched = 0;
    for (int i = 0; i < 90; ++i) {
        e.runFrame(1.0f / 60.0f);
        // The scan runs every frame, so a bullet in flight is counted again in each one. Both
        // totals count sightings, which is why they are compared with each other and not with a
        // number of shots.
        for (Projectile* p : scene.findObjectsOfType<Projectile>()) {
            if (p->object().parent() != nullptr) continue;  // still hopping
            ++launched;
            carded += std::abs(p->damage - (base + 3.0f)) < 1e-4f;
        }
    }
    // Needed beside the equality below, which would also hold if nothing had been fired.
    EXPECT_GT(launched, 0);
    EXPECT_EQ(carded, launched);
    Tarvok::Main::CORE::Clear();
}
