// Cards, cracked balls, collectible grids, the pieces that fly to the evolution bar and the
// bar itself, on the shipped templates and a small hand-made player.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cards/card_rules.hpp"
#include "cards/card_sm.hpp"
#include "cards/card_states.hpp"
#include "content/game_templates.hpp"
#include "meta/progress_bar_helper.hpp"
#include "platform/services/random.hpp"
#include "platform/spline/spline_follower.hpp"
#include "platform/spline/spline_path.hpp"
#include "track/ball_rules.hpp"
#include "track/collectible_grid.hpp"
#include "track/cracked_ball_controller.hpp"
#include "track/track_stats.hpp"
#include "weapon/bullet_button_helper.hpp"
#include "weapon/xp_bar.hpp"
#include "weapon_fixture.hpp"

using namespace weapon_test;
using platform::Ref;
using CardType = CardSM::CardType;

namespace {

// Puts the shipped templates on top of the weapon scene, so cards and balls have their real parts.
// Hits on cards and balls are made by handing a Bullet's collider straight to onTriggerEnter,
// which fixes the exact moment and damage of a hit without waiting for a physics contact. Time
// then moves only when a test calls frames or run.
struct CardScene : WeaponScene {
    explicit CardScene(const Options& o = {}) : WeaponScene(o) {
        Tarvok::Content::LoadGameTemplates(e, TARVOK_SOURCE_DIR "/assets");
        frames(1, 0.02f);
    }
    // Sets type and value on the component after instantiation and enters no state. A test has to
    // switch the card to OnBall itself before it reads texts, stars or the icon, because that is
    // the step after which they are expected to match these two fields.
    CardSM& Card(CardType type, float value, Vec3 at = {0, 1.2f, 50}) {
        Object& o = e.scene().instantiate(*e.templates().find("Card"), at,
                                          platform::fromEuler({-90, 0, 0}));
        auto& c = *o.getComponent<CardSM>();
        c.cardType = type;
        c.value = value;
        return c;
    }
    // Fills Data after the object exists, so tests that hit the ball run a frame first to let it
    // start with these values. The card fields are filled in both variants, but the "Empty"
    // template drops no card.
    CrackedBallController& Ball(float value, bool withCard, Vec3 at = {0, 1.2f, 40}) {
        Object& o = e.scene().instantiate(
            *e.templates().find(withCard ? "CrackedBall" : "CrackedBall Empty"), at,
            platform::identityRotation());
        auto& b = *o.getComponent<CrackedBallController>();
        b.Data.value = value;
        b.Data.cardType = CardType::Double;
        b.Data.cardValue = 2;
        return b;
    }
    // A bullet whose trigger is what a target's contact sees.
    platform::Collider& Bullet(float damage) {
        // A fresh object per call, so two hits in a row come from two different bullets and not
        // from one touching twice.
        Object& b = e.scene().createObject("Bullet");
        b.addComponent<Projectile>().damage = damage;
        auto& box = b.addComponent<platform::BoxCollider>();
        box.setTrigger(true);
        return box;
    }
    static int LitStars(const CardSM& c) {
        int n = 0;
        for (const auto& s : c.stars)
            n += s->activeSelf();
        return n;
    }
    static std::string Name(const CardSM& c) { return c.upgradeNameText->text; }
};

}  // namespace

// Four calls make one cycle: three light a star, the fourth clears the row and adds 1. Eight calls
// are two cycles, so 2 becomes 3 on call 4 and 4 on call 8.
TEST(CardStars, ARowOfThreeFillsThenTurnsIntoAPointOnTheFourthCall) {
    CardScene s;
    CardSM& c = s.Card(CardType::Bigger, 2);
    c.ChangeState(std::make_shared<OnBall>(c));
    EXPECT_EQ(c.valueText->text, "+ 2");
    const int lit[] = {1, 2, 3, 0, 1, 2, 3, 0};
    const float value[] = {2, 2, 2, 3, 3, 3, 3, 4};
    for (int call = 0; call < 8; ++call) {
        SCOPED_TRACE(call + 1);
        c.SetStars();
        EXPECT_EQ(CardScene::LitStars(c), lit[call]);
        EXPECT_FLOAT_EQ(c.value, value[call]);
    }
    EXPECT_EQ(c.valueText->text, "+ 4");

    // With no stars at all every call is a point.
    c.stars.clear();
    c.starsBG.clear();
    // The flag is cleared along with both lists so that nothing carries over from the full rows
    // above. The value stands at 4 here and three calls must bring it to 6, a gain of two points.
    c.allStarsOpen = false;
    c.SetStars();
    c.SetStars();
    c.SetStars();
    EXPECT_FLOAT_EQ(c.value, 6.0f);
}

// Nine calls are two full cycles of the star row, which would raise another card's value by 2. A
// value still at 3 therefore shows that these two types ignore the calls, and not that too few
// were made.
TEST(CardStars, RangeAndDamageCardsShowNoStarsAndGainNothingFromShots) {
    for (CardType type : {CardType::Range, CardType::Damage}) {
        CardScene s;
        CardSM& c = s.Card(type, 3);
        c.ChangeState(std::make_shared<OnBall>(c));
        for (size_t i = 0; i < c.stars.size(); ++i) {
            EXPECT_FALSE(c.stars[i]->activeSelf());
            EXPECT_FALSE(c.starsBG[i]->activeSelf());
        }
        // The sprite is looked up by the enum's number, so the order of spriteList has to follow
        // the order of CardType.
        EXPECT_EQ(c.icon->sprite, c.spriteList[static_cast<size_t>(type)]);
        for (int i = 0; i < 9; ++i)
            c.SetStars();
        EXPECT_FLOAT_EQ(c.value, 3.0f);
    }
}

// Two routes lead to the triple name. On the hop to the product line a Double needs a value of at
// least 5: 4.5 stays as it is, and a Bigger of 9 shows that the value alone is not enough. On the
// track the name changes with the hit that brings the value to 6.
TEST(CardTriple, FiveOnTheHopAndSixWhenShot) {
    struct Case {
        CardType type;
        float value;
        bool triple;
    };
    for (Case k : {Case{CardType::Double, 5, true}, Case{CardType::Double, 4.5f, false},
                   Case{CardType::Bigger, 9, false}}) {
        SCOPED_TRACE(k.value);
        CardScene s;
        CardSM& c = s.Card(k.type, k.value);
        c.ChangeState(std::make_shared<OnBall>(c));
        c.MoveToProductLine();
        EXPECT_EQ(CardScene::Name(c) == kTripleName, k.triple);
        // k.type is the type the card began with, so the Double of 5 that takes the triple name is
        // also expected to hide its value.
        EXPECT_EQ(c.valueText->object().activeSelf(), k.type != CardType::Double);
        EXPECT_FALSE(c.collider()->enabled());  // off during the hop
        s.run(0.52f);
        EXPECT_NEAR(c.node().position().x, -4.0f, 1e-3f);
        EXPECT_NEAR(c.node().position().z, 55.0f, 1.0f);  // and a first bit of the slide
        EXPECT_TRUE(c.collider()->enabled());
    }

    // Shot on the track: 5 is not enough, the hit that leaves it at 6 is.
    CardScene s;
    CardSM& c = s.Card(CardType::Double, 5);
    c.ChangeState(std::make_shared<OnBall>(c));
    c.ChangeState(std::make_shared<OnGroud>(c));
    // Hits 1 to 3 light the three stars and leave the value at 5; hit 4 turns the row into a
    // point, 5 + 1 = 6, and the name changes in that same call.
    for (int hit = 1; hit <= 4; ++hit) {
        SCOPED_TRACE(hit);
        c.onTriggerEnter(s.Bullet(1));
        EXPECT_EQ(CardScene::Name(c) == kTripleName, hit == 4);
        s.run(0.5f);  // the wobble ends
    }
    EXPECT_FLOAT_EQ(c.value, 6.0f);
}

// Wobble 0 punches upwards and wobble 1 sideways, and number 3 is back at the upward punch. The
// number is the count of wobbles so far, so a hit that only adds a star must not advance it.
TEST(CardOnTrack, AWobbleAtATimeAndItsDirectionCountsWobblesNotHits) {
    EXPECT_EQ(WobblePunch(0), Vec3(0, 0.8f, 0));
    EXPECT_EQ(WobblePunch(1), Vec3(0.5f, 0, 0));
    EXPECT_EQ(WobblePunch(3), Vec3(0, 0.8f, 0));
    CardScene s;
    CardSM& c = s.Card(CardType::Critical, 1);
    c.ChangeState(std::make_shared<OnBall>(c));
    c.ChangeState(std::make_shared<OnGroud>(c));
    // A plain pointer into the state the card holds; it is good only while the card stays in this
    // state, so nothing below may change it.
    auto* state = dynamic_cast<OnGroud*>(c.currentStateObject().get());
    ASSERT_NE(state, nullptr);
    c.onTriggerEnter(s.Bullet(1));
    c.onTriggerEnter(s.Bullet(1));  // during the wobble: a star, no wobble
    EXPECT_EQ(CardScene::LitStars(c), 2);
    EXPECT_EQ(state->wobbles(), 1);
    s.run(0.5f);
    EXPECT_FALSE(state->wobbling());
    c.onTriggerEnter(s.Bullet(1));
    // Three hits but two wobbles: the second hit fell into the first wobble and was not counted.
    EXPECT_EQ(state->wobbles(), 2);
}

TEST(CardOnGrid, EveryKindChangesABulletThatHopsAcrossItsCell) {
    struct Case {
        CardType type;
        float value;
    };
    for (Case k :
         {Case{CardType::Bigger, 1}, Case{CardType::Critical, 1}, Case{CardType::Double, 2},
          Case{CardType::Double, 5}, Case{CardType::Ricochet, 1}, Case{CardType::Range, 10},
          Case{CardType::Damage, 3}}) {
        SCOPED_TRACE(std::string(CardSM::TypeName(k.type)) + " " + std::to_string(k.value));
        CardScene s;
        GridController* cell = s.molds[0]->OpenNewGrid();
        ASSERT_NE(cell, nullptr);
        CardSM& c = s.Card(k.type, k.value);
        c.ChangeState(std::make_shared<OnBall>(c));
        c.MoveToProductLine();  // a Double of 5 becomes "Triple"
        // MoveToProductLine has just started a hop that lasts about half a second. Left running,
        // it would go on moving the card after it has been placed in the cell.
        s.e.tweens().killTarget(c.object());
        c.object().setParent(&cell->object(), false);
        c.node().setLocalPosition(Vec3(0));
        c.node().setLocalScale({0.84f, 1.15f, 1.0f});
        c.ChangeState(std::make_shared<OnGrid>(c));

        Object& tpl = *s.tiers[0]->Projectile;
        MoldController& m = *s.molds[0];
        Object& o = s.e.scene().instantiate(tpl, m.shooter()->bulletGO->node().position(),
                                            platform::identityRotation(), &m.object());
        auto& p = *o.getComponent<Projectile>();
        p.destroyTime = 5.0f;
        // The starting numbers are read before time runs, because the card changes this same
        // bullet as it crosses the cell.
        const float damage = p.damage;
        const float ricochets = p.ricochetCount;
        s.run(0.5f);
        switch (k.type) {
            case CardType::Bigger:
                EXPECT_GT(p.node().localScale().x, tpl.node().localScale().x * 1.05f);
                break;
            case CardType::Critical:
                EXPECT_FLOAT_EQ(p.criticalProbability, 20.0f);
                break;
            case CardType::Double:  // split at the launch
                // The original bullet is counted too: a Double of 2 leaves two in the scene, and
                // the one of 5, now a triple, leaves three.
                EXPECT_EQ(s.e.scene().findObjectsOfType<Projectile>().size(),
                          k.value >= 5 ? 3u : 2u);
                break;
            case CardType::Ricochet:
                EXPECT_FLOAT_EQ(p.ricochetCount, ricochets + 1);
                break;
            case CardType::Range:
                // A Range value of 10 is worth 0.2 s of extra life, 5.0 + 0.2.
                EXPECT_NEAR(p.destroyTime, 5.2f, 1e-4f);
                break;
            case CardType::Damage:
                EXPECT_FLOAT_EQ(p.damage, damage + 3);
                break;
        }
    }
}

// With a base of 10 the factor is 1 up to level 20, 1.5 from 21 to 30 and 2.5 at 31; the cases sit
// on both sides of each step.
TEST(BallRules, ValuesSpreadAndPieceDraws) {
    struct Level {
        int32_t last;
        float value;
    };
    for (Level l : {Level{0, 10}, Level{20, 10}, Level{21, 15}, Level{30, 15}, Level{31, 25}})
        EXPECT_FLOAT_EQ(BallRules::ValueForLevel(10, l.last), l.value) << l.last;
    EXPECT_FLOAT_EQ(BallRules::SpreadFactor(10), 1.03f);
    EXPECT_FLOAT_EQ(BallRules::SpreadFactor(0), 1.0f);

    platform::Random rng(7);
    // No pieces gives -1, which callers must not use as an index. A single piece gives 0, so
    // leaving out the last piece applies to longer lists, not to this one.
    EXPECT_EQ(BallRules::PieceIndex(0, rng), -1);
    EXPECT_EQ(BallRules::PieceIndex(1, rng), 0);
    bool seen[5] = {};
    // The fixed seed makes the draws repeat from run to run, and 400 of them over four indices
    // leave practically no chance of missing one if they are spread about evenly.
    for (int i = 0; i < 400; ++i) {
        const int32_t k = BallRules::PieceIndex(5, rng);
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 3);  // the last piece is never drawn
        seen[k] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

// 10 - 4 = 6, 6 - 4 = 2, and the third 4 covers the remaining 2. The ball hangs at height 3 so
// that the card has a real drop to its resting height of 1.2.
TEST(CrackedBall, TenHitByFourFourFourBreaksOnTheThirdAndItsCardLandsAfterTheJump) {
    CardScene s;
    CrackedBallController& b = s.Ball(10, true, {2, 3, 40});
    s.frames(1, 0.02f);
    ASSERT_NE(b.card.get(), nullptr);
    EXPECT_STREQ(b.card->StateName(), "OnBall");
    const size_t pieces = b.pieces.size();
    ASSERT_GE(pieces, 8u);
    // The last piece is safe to follow across hits, since the random draw leaves it out and it
    // stays at the back of the list.
    const Vec3 before = b.pieces.back()->node().localPosition();

    b.onTriggerEnter(s.Bullet(4));
    EXPECT_EQ(b.ballValueText->text, "6");
    s.run(0.12f);
    EXPECT_EQ(b.pieces.size(), pieces - 2);  // two knocked off, 0.1 s apart
    EXPECT_NEAR(glm::length(b.pieces.back()->node().localPosition()), glm::length(before) * 1.03f,
                1e-3f);

    b.onTriggerEnter(s.Bullet(4));
    EXPECT_EQ(b.ballValueText->text, "2");
    s.run(0.3f);
    b.onTriggerEnter(s.Bullet(4));
    EXPECT_TRUE(b.broken());
    // The breaking hit is not subtracted: value and text keep the 2 from before it, and the text
    // is hidden instead of showing zero or less.
    EXPECT_FLOAT_EQ(b.Data.value, 2.0f);
    EXPECT_EQ(b.ballValueText->text, "2");
    EXPECT_FALSE(b.ballValueText->object().activeSelf());
    EXPECT_FALSE(b.getComponent<platform::Collider>()->enabled());

    CardSM* card = b.card.get();
    s.run(0.1f);
    EXPECT_STREQ(card->StateName(), "OnBall");  // still in the air
    s.run(0.12f);
    EXPECT_STREQ(card->StateName(), "OnGroud");
    EXPECT_NEAR(card->node().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(card->node().position().y, 1.2f, 1e-3f);
    EXPECT_NEAR(card->node().position().z, 40.0f, 1e-3f);
    EXPECT_EQ(TrackStats::Of(s.e.scene()).ballsBroken, 1);
    EXPECT_EQ(TrackStats::Of(s.e.scene()).cardsDropped, 1);

    // Exactly the remaining value breaks a ball too, one without a card.
    CrackedBallController& empty = s.Ball(3, false);
    s.frames(1, 0.02f);
    empty.onTriggerEnter(s.Bullet(3));
    EXPECT_TRUE(empty.broken());
    EXPECT_EQ(TrackStats::Of(s.e.scene()).cardsDropped, 1);
}

// The second hit comes at 0.1 s and the check at 0.22 s. The first punch has ended by then, while
// one started by the second hit would run until 0.3 s, so the check tells the two apart.
TEST(CrackedBall, OnePunchAtATimeAndABallWithoutPiecesDropsNothing) {
    CardScene s;
    CrackedBallController& b = s.Ball(100, false);
    s.frames(1, 0.02f);
    const size_t pieces = b.pieces.size();
    b.onTriggerEnter(s.Bullet(1));
    EXPECT_TRUE(b.feedbackRunning());
    s.run(0.1f);
    b.onTriggerEnter(s.Bullet(1));  // spreads and knocks off, no second punch
    s.run(0.12f);
    EXPECT_FALSE(b.feedbackRunning());  // the first punch's 0.2 s are over
    s.run(0.2f);
    // Two pieces for each of the two hits; the second hit loses its pieces although it started no
    // punch.
    EXPECT_EQ(b.pieces.size(), pieces - 4);
    EXPECT_EQ(b.ballValueText->text, "98");

    b.pieces.clear();
    b.onTriggerEnter(s.Bullet(1));
    s.run(0.3f);
    EXPECT_EQ(b.ballValueText->text, "97");
    b.onTriggerEnter(s.Bullet(200));
    EXPECT_TRUE(b.broken());
}

// A ball broken while the spread of its last hit still runs: the pieces leave from where they
// are, not from the start of the track.
TEST(CrackedBall, PiecesOfABallBrokenDuringItsSpreadFlyFromTheBall) {
    CardScene s;
    // Placed far down the track so that a piece starting near the origin falls well below the
    // limit of 70 checked further down.
    CrackedBallController& b = s.Ball(10, false, {1, 1.2f, 80});
    s.frames(1, 0.02f);
    b.onTriggerEnter(s.Bullet(4));
    s.frames(1, 0.02f);  // the 0.1 s spread is under way
    b.onTriggerEnter(s.Bullet(20));
    ASSERT_TRUE(b.broken());
    ASSERT_FALSE(b.pieces.empty());
    for (int frame = 0; frame < 10; ++frame) {
        s.frames(1, 0.02f);
        for (auto& p : b.pieces) {
            // A piece may be destroyed during these frames, after which its reference gives null.
            if (Object* piece = p.get()) {
                ASSERT_GT(piece->node().position().z, 70.0f) << "frame " << frame;
            }
        }
    }
}

// The ball stands at z = 5 with a trigger distance of 1. A player at 3.5 is 1.5 away and too far;
// at 4.05 the gap is 0.95 and the escape starts.
TEST(CrackedBall, EscapesAtThePlayersSpeedOfThatMoment) {
    CardScene s;
    CrackedBallController& b = s.Ball(10, false, {0, 0, 5});
    b.Data.CanEscape = true;
    b.Data.PlayerDistance = 1.0f;
    platform::SplinePoint a, z;
    z.position = {0, 0, 30};
    b.Data.SplinePoints = {a, z};
    EXPECT_EQ(b.LoadParameters(""), "");
    s.player->speed = 6.0f;
    s.playerObject->node().setPosition({0, 0, 3.5f});
    s.run(0.1f);
    EXPECT_FALSE(b.escaping());
    s.playerObject->node().setPosition({0, 0, 4.05f});
    s.run(0.04f);
    ASSERT_TRUE(b.escaping());
    EXPECT_FLOAT_EQ(b.PathFollower->followSpeed, 6.0f);
    EXPECT_EQ(b.PathFollower->wrapMode, platform::SplineWrap::Clamp);
    s.player->speed = 20.0f;
    s.run(0.1f);
    EXPECT_FLOAT_EQ(b.PathFollower->followSpeed, 6.0f);  // taken once
}

TEST(ProgressPiece, CreditsOnceASecondAfterItsFlightBegins) {
    for (float dt : {1.0f / 25, 1.0f / 60, 1.0f / 120}) {
        SCOPED_TRACE(dt);
        CardScene s;
        const float start = s.evolver->targetCurrency();
        Object& piece = s.e.scene().createObject("Piece");
        piece.node().setPosition({0, 1, 10});
        auto& h = piece.addComponent<Tarvok::ProgressBarHelper>();
        // Kept disabled while the fields are set, so that it is enabled with its wait and value
        // already in place.
        h.setEnabled(false);
        h.timer = 1.0f;
        h.pieceValue = 0.3f;
        h.setEnabled(true);
        // The piece destroys itself on arrival, so the test watches it through a Ref, which turns
        // false, and does not touch the object again.
        Ref<Object> ref(piece);
        s.run(1.9f, dt);
        EXPECT_TRUE(ref);
        EXPECT_FLOAT_EQ(s.evolver->targetCurrency(), start);
        s.run(0.2f, dt);
        EXPECT_FALSE(ref);
        EXPECT_NEAR(s.evolver->targetCurrency(), start + 0.3f, 1e-5f);
        EXPECT_EQ(TrackStats::Of(s.e.scene()).piecesCredited, 1);

        // A decorative piece (value 0, no wait) flies and goes, adding nothing.
        Object& deco = s.e.scene().createObject("Deco");
        auto& d = deco.addComponent<Tarvok::ProgressBarHelper>();
        d.timer = 0.0f;
        Ref<Object> dref(deco);
        s.run(1.05f, dt);
        EXPECT_FALSE(dref);
        EXPECT_NEAR(s.evolver->targetCurrency(), start + 0.3f, 1e-5f);
    }
}

TEST(BulletBurst, WithoutPiecesItStillEndsWithTheUpgrade) {
    CardScene s;
    // The amount the upgrade is expected to pay, 12, is read from the store under this key, so it
    // is written before the helper exists.
    s.e.store().setFloat("Bullet", 12.0f);
    CrackedBallController& b = s.Ball(10, false);
    b.pieces.clear();
    auto& helper = s.e.scene().createObject("Button").addComponent<BulletButtonHelper>();
    helper.crackedBall = Ref<CrackedBallController>(b);
    helper.CreatePiece();
    s.run(0.9f);
    EXPECT_FLOAT_EQ(s.evolver->targetCurrency(), 0.0f);
    s.run(0.2f);
    EXPECT_FLOAT_EQ(s.evolver->targetCurrency(), 12.0f);
}

// The fill is (value - from) / (to - from), kept within 0 and 1: 17.5 between 10 and 25 is 7.5 /
// 15 = 0.5. An empty or reversed range has no such quotient and counts as full once the value
// reaches from, otherwise as empty.
TEST(EvolutionBar, FillAndPercent) {
    struct Case {
        float value, from, to;
        float fill;
        const char* text;
    };
    const Case cases[] = {
        {0.999f, 0, 1, 0.999f, "99%"}, {10, 10, 25, 0, "0%"}, {17.5f, 10, 25, 0.5f, "50%"},
        {2000, 25, 1000, 1, "100%"},   {-3, 0, 10, 0, "0%"},  {5, 5, 5, 1, "100%"},
        {4.9f, 5, 5, 0, "0%"},         {6, 5, 4, 1, "100%"},  {10.57f, 10, 11, 0.57f, "57%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const float fill = BarFill(c.value, c.from, c.to);
        // With value, from and to all 5 a plain division would be 0 / 0, which is NaN and would
        // slip through a clamp made of comparisons.
        EXPECT_FALSE(std::isnan(fill));
        EXPECT_NEAR(fill, c.fill, 1e-4f);
        // The percentage is cut and not rounded, so 0.999 must not read as 100%. In floats 10.57 -
        // 10 comes out just under 0.57, and a bare cut would show 56%, so the text needs a small
        // allowance to give 57%.
        EXPECT_EQ(PercentText(fill), c.text);
    }
}

TEST(CollectibleGrid, TheBodyAndThenACellOpenOneCellBetweenThem) {
    CardScene s;
    Object& g = s.e.scene().instantiate(*s.e.templates().find("CollectibleGrid"), Vec3(0, 0, 6),
                                        platform::identityRotation());
    s.frames(1, 0.02f);
    auto& collider = *s.playerObject->getComponent<platform::Collider>();
    auto& grid = *g.getComponent<CollectibleGrid>();
    grid.onTriggerEnter(collider);
    GridController* cell = s.molds[0]->grids[0].get();
    ASSERT_TRUE(cell->object().activeSelf());
    // The first cell now touches the pickup flying onto it: no second cell.
    auto& cellCollider = cell->object().addComponent<platform::BoxCollider>();
    // The same handler is called again with a collider that belongs to the cell and not to the
    // player. The pickup must have been used up by the first contact, or one pickup would open two
    // cells and be counted twice.
    grid.onTriggerEnter(cellCollider);
    EXPECT_FALSE(s.molds[0]->grids[1]->object().activeSelf());
    EXPECT_EQ(s.player->totalGridCount(), 1);
    EXPECT_EQ(TrackStats::Of(s.e.scene()).gridsCollected, 1);
}
