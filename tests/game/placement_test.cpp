// The placement stop on the game's own scene and templates: cards parking in the slots, the
// player stopping in the zone, cards dragged through the pointer input a user has (place, swap,
// put back, let go over nothing), the tutorial's hand and its ends, and the complete button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "autopilot/placement_pilot.hpp"
#include "cards/card_sm.hpp"
#include "cards/card_states.hpp"
#include "cards/drag_drop.hpp"
#include "cards/placement_stats.hpp"
#include "cards/second_area_controller.hpp"
#include "content/game.hpp"
#include "content/player/player_shape.hpp"
#include "core/level_editor/level_editor.hpp"
#include "core/main/core.hpp"
#include "core/main/ui_manager.hpp"
#include "meta/tutorial_sm.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/services/audio.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_raycaster.hpp"
#include "player/player_sm.hpp"
#include "player/player_states.hpp"
#include "run/level_report.hpp"
#include "track/bullet_catcher_handle.hpp"
#include "track/card_gate_controller.hpp"
#include "track/track_stats.hpp"
#include "weapon/grid_controller.hpp"

namespace {

using platform::Object;
using platform::Vec2;
using platform::Vec3;
using Tarvok::Runner::CardSM;
using Tarvok::Runner::GridController;
using Tarvok::Runner::SecondAreaController;
using Tarvok::Tools::DragDrop::Draggable;
using Tarvok::Tools::DragDrop::PlacementStats;
using Tarvok::Tools::Runner::PlayerSM;
using Tarvok::Tutorial::TutorialSM;
using CardType = CardSM::CardType;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kStopZ = 12.0f;

template <class S>
bool In(const Tarvok::Tools::States::StateMachine& m) {
    return dynamic_cast<const S*>(m.currentStateObject().get()) != nullptr;
}

Tarvok::Content::GameOptions Options(bool uiFromInput = false) {
    Tarvok::Content::GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    o.autopilot = false;
    o.uiFromInput = uiFromInput;
    return o;
}

// The game scene on an empty track with one placement stop ahead of the player, started.
struct Stop {
    Tarvok::Content::Game game;
    platform::Engine& e = game.engine();
    PlayerSM* player = nullptr;
    SecondAreaController* area = nullptr;
    TutorialSM* tutorial = nullptr;
    Object* finishCatcher = nullptr;

    explicit Stop(bool tutorialDone = false, bool uiFromInput = false)
        : game(Options(uiFromInput)) {
        e.log().setEcho(false);
        if (tutorialDone) e.store().setInt("TutorialFinished", 1);
        game.loadGameScene();
        frames(1);
        auto* loader = e.scene().findObjectOfType<Tarvok::Tools::LevelEditor::LevelEditor>();
        Object* level = loader->levelParent.get();
        for (Object* o : level->children())
            e.scene().destroy(*o);
        frames(1);
        area = e.scene()
                   .instantiate(*e.templates().find("SecondArea"), Vec3(0, 0, kStopZ),
                                platform::identityRotation())
                   .getComponent<SecondAreaController>();
        finishCatcher = &e.scene().instantiate(*e.templates().find("BulletCatcher"), Vec3(0, 0, 80),
                                               platform::identityRotation());
        player = e.scene().findObjectOfType<PlayerSM>();
        tutorial = TutorialSM::instance.get();
        Tarvok::Run::PressStart(e);
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            e.runFrame(kDt);
    }
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

    // A card loose on the track (or, `onGate`, held by a card gate).
    CardSM& Card(CardType kind, float value, bool onGate = false) {
        Object& o = e.scene().instantiate(*e.templates().find("Card"), Vec3(-4, 1, 30),
                                          platform::identityRotation());
        CardSM& c = *o.getComponent<CardSM>();
        c.cardType = kind;
        c.value = value;
        if (onGate)
            c.ChangeState(std::make_shared<Tarvok::Runner::OnGate>(c));
        else
            c.ChangeState(std::make_shared<Tarvok::Runner::OnGroud>(c));
        return c;
    }
    // A card sliding in along the product line, handed to the stop.
    CardSM& Parked(CardType kind, float value) {
        CardSM& c = Card(kind, value);
        area->GetCard(c.object());
        frames(15);
        return c;
    }
    // A card from a card gate, put on a new grid cell.
    CardSM& OnGrid(CardType kind, float value) {
        CardSM& c = Card(kind, value, /*onGate=*/true);
        Object& model = e.scene().createObject("Gate Cell");
        player->GetCard(c, model.node(), value);
        frames(15);
        return c;
    }
    // A collectible grid picked up: one more (empty) cell.
    GridController& GainCell() {
        Object& pickup = e.scene().createObject("Pickup");
        const int before = CountCells();
        player->GetGrid(pickup.node());
        frames(15);
        EXPECT_EQ(CountCells(), before + 1);
        return *OpenCells().back();
    }
    std::vector<GridController*> OpenCells() const {
        return player->object().getComponentsInChildren<GridController>();
    }
    int CountCells() const { return static_cast<int>(OpenCells().size()); }
    static Object& SnapOf(GridController& cell) { return cell.snapAreaCollider->object(); }
    Object& Slot(size_t i) const { return *area->cardSlots.at(i).get(); }

    bool Idle() const { return In<Tarvok::Tools::Runner::Idle>(*player); }
    // Runs into the stop and waits until the view and the grid rows have settled.
    void RunIn() {
        for (int i = 0; i < 600 && !Idle(); ++i)
            frames(1);
        ASSERT_TRUE(Idle());
        seconds(0.6f);
    }

    Vec2 Screen(const Object& o) const {
        const Vec3 p = platform::Camera::main(e.scene())->worldToScreenPoint(o.node().position());
        return {p.x, p.y};
    }
    // A finger pressing `card`, sliding to `to` (a screen point) and lifting there.
    void DragTo(const Object& card, Vec2 to) {
        auto& input = e.input();
        const Vec2 from = Screen(card);
        input.pushFingerDown(5, from);
        frames(1);
        for (int i = 1; i <= 12; ++i) {
            input.pushFingerMove(5, from + (to - from) * (static_cast<float>(i) / 12.0f));
            frames(1);
        }
        frames(15);  // the card catches up and its overlap is reported
        input.pushFingerUp(5, to);
        frames(12);  // the drop settles
    }
    void Drag(const Object& card, const Object& target) { DragTo(card, Screen(target)); }

    bool ButtonShown() const { return Tarvok::Main::CORE::UI->completeButton->activeSelf(); }
    PlacementStats& Stats() { return PlacementStats::Of(e.scene()); }
    int Sounds(const std::string& name) const {
        const auto& played = e.audio().played();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const auto& p) { return p.name == name; }));
    }
};

bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
    return glm::length(a - b) < eps;
}

}  // namespace

TEST(SecondAreaSlots, CardsParkInTheFirstFreeSlotAndTheSurplusStaysOnTheTrack) {
    Stop s;
    // Every slot taken before any card arrives: the first card is still the tutorial's.
    for (size_t i = 0; i < s.area->cardSlots.size(); ++i)
        s.Parked(CardType::Bigger, 1);
    auto& first = s.tutorial->firstCard;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), &s.Slot(0));

    CardSM& surplus = s.Card(CardType::Damage, 2);
    const Vec3 where = surplus.node().position();
    s.area->GetCard(surplus.object());
    s.frames(15);
    EXPECT_TRUE(In<Tarvok::Runner::OnGroud>(surplus));
    EXPECT_EQ(surplus.object().parent(), nullptr);
    EXPECT_TRUE(Near(surplus.node().position(), where));
    EXPECT_EQ(surplus.getComponent<Draggable>(), nullptr);

    // A slot emptied by a drag is the next arrival's, not the end of the row.
    CardSM* second = s.Slot(1).getComponentInChildren<CardSM>();
    second->object().setParent(nullptr, true);
    CardSM& next = s.Parked(CardType::Critical, 1);
    EXPECT_EQ(next.object().parent(), &s.Slot(1));
    EXPECT_TRUE(In<Tarvok::Runner::OnSlot>(next));
    EXPECT_EQ(next.lastParent.get(), &s.Slot(1));
    EXPECT_NE(next.getComponent<Draggable>(), nullptr);
    EXPECT_TRUE(Near(next.node().localScale(), Vec3(Draggable::kSlotScale)));
    EXPECT_EQ(s.tutorial->firstCard.get(), first.get()) << "the first card stays the tutorial's";
}

TEST(SecondAreaSlots, TheFirstCardIsTheTutorialsEvenWithoutASlot) {
    Stop s;
    for (size_t i = 0; i < s.area->cardSlots.size(); ++i)
        s.e.scene().createObject("Taken", &s.Slot(i));
    CardSM& card = s.Card(CardType::Range, 12);
    s.area->GetCard(card.object());
    EXPECT_EQ(s.tutorial->firstCard.get(), &card.object());
    EXPECT_TRUE(In<Tarvok::Runner::OnGroud>(card));
}

TEST(SecondAreaEntry, ThePlayerStopsOnceAndTheCompleteButtonSendsItOn) {
    Stop s(/*tutorialDone=*/true);
    CardSM& onGrid = s.OnGrid(CardType::Damage, 2);
    EXPECT_EQ(onGrid.getComponent<Draggable>(), nullptr) << "draggable only at the stop";
    s.RunIn();
    EXPECT_NE(onGrid.getComponent<Draggable>(), nullptr);
    EXPECT_TRUE(s.area->secondAreaCam->object().activeSelf());
    EXPECT_FALSE(s.player->playerCollider->enabled());
    EXPECT_TRUE(s.ButtonShown()) << "no tutorial: the way out is there at once";
    EXPECT_FALSE(s.tutorial->Running());
    EXPECT_TRUE(s.Stats().reached);
    const float stoppedAt = s.player->node().position().z;
    s.seconds(0.5f);
    EXPECT_FLOAT_EQ(s.player->node().position().z, stoppedAt);

    // The button, as a finger taps it.
    auto* rect = Tarvok::Main::CORE::UI->completeButton->getComponent<platform::RectNode>();
    platform::clickUI(s.e.scene(), rect->screenRect().center());
    EXPECT_TRUE(In<Tarvok::Tools::Runner::Move>(*s.player));
    EXPECT_FALSE(s.ButtonShown());
    EXPECT_FALSE(s.area->secondAreaCam->object().activeSelf());
    EXPECT_FALSE(s.area->getComponentInChildren<Tarvok::Runner::BulletCatcherHandle>(true)
                     ->object()
                     .activeSelf())
        << "the stop's catcher goes";
    EXPECT_TRUE(s.finishCatcher->activeSelf()) << "the one behind the finish stays";

    // Back before the zone and through it again: nothing happens the second time.
    s.player->node().setPosition({0, 0, kStopZ - 4});
    s.seconds(1.5f);
    EXPECT_TRUE(In<Tarvok::Tools::Runner::Move>(*s.player));
    EXPECT_GT(s.player->node().position().z, kStopZ + 2);
}

TEST(DragAndDrop, SlotToEmptyCellThenSwapsEndTheTutorial) {
    Stop s;
    GridController& empty = s.GainCell();
    CardSM& gate = s.OnGrid(CardType::Bigger, 1);
    CardSM& a = s.Parked(CardType::Damage, 3);
    CardSM& b = s.Parked(CardType::Double, 2);
    s.RunIn();
    ASSERT_TRUE(s.tutorial->Running());
    EXPECT_FALSE(s.ButtonShown()) << "hidden while the hand runs";
    const int pick = s.Sounds("pick"), drop = s.Sounds("drop");

    // Slot to an empty cell: placed, not a swap; the tutorial goes on.
    s.Drag(a.object(), Stop::SnapOf(empty));
    EXPECT_EQ(a.object().parent(), &Stop::SnapOf(empty));
    EXPECT_TRUE(In<Tarvok::Runner::OnGrid>(a));
    EXPECT_TRUE(Near(a.node().localScale(), Draggable::GridScale()));
    EXPECT_EQ(s.Slot(0).childCount(), 0u);
    EXPECT_EQ(s.Stats().cardsPlaced, 1);
    EXPECT_EQ(s.Stats().swaps, 0);
    EXPECT_TRUE(s.tutorial->Running());
    EXPECT_EQ(s.Sounds("pick"), pick + 1);
    EXPECT_EQ(s.Sounds("drop"), drop + 1);

    // Slot onto the gate card's cell: a swap. The gate card goes to the slot b came from.
    Object& gateCell = *gate.object().parent();
    s.Drag(b.object(), gateCell);
    EXPECT_EQ(b.object().parent(), &gateCell);
    EXPECT_TRUE(In<Tarvok::Runner::OnGrid>(b));
    EXPECT_EQ(gate.object().parent(), &s.Slot(1));
    EXPECT_TRUE(In<Tarvok::Runner::OnSlot>(gate));
    EXPECT_TRUE(Near(gate.node().localScale(), Vec3(Draggable::kSlotScale)));
    EXPECT_EQ(gate.lastParent.get(), &s.Slot(1));
    EXPECT_EQ(s.Stats().swaps, 1);
    EXPECT_FALSE(s.tutorial->Running());
    EXPECT_EQ(s.e.store().getInt("TutorialFinished"), 1);
    EXPECT_TRUE(s.ButtonShown());
    EXPECT_STREQ(s.Stats().TutorialReport(), "finished");

    // Grid to grid: both stay on the weapon, in each other's cell.
    Object& cellA = *a.object().parent();
    s.Drag(b.object(), cellA);
    EXPECT_EQ(b.object().parent(), &cellA);
    EXPECT_EQ(a.object().parent(), &gateCell);
    EXPECT_TRUE(In<Tarvok::Runner::OnGrid>(a));
    EXPECT_TRUE(In<Tarvok::Runner::OnGrid>(b));
    EXPECT_EQ(s.Stats().swaps, 2);
}

// Every card that ends a drop on a grid cell counts as placed, the one a swap brings there
// included; a swap between two cells brings no new card to the weapon.
TEST(DragAndDrop, ACardThatReachesTheGridThroughASwapCountsAsPlaced) {
    Stop s(/*tutorialDone=*/true);
    CardSM& onGrid = s.OnGrid(CardType::Bigger, 1);
    CardSM& other = s.OnGrid(CardType::Critical, 1);
    CardSM& parked = s.Parked(CardType::Damage, 3);
    s.RunIn();
    Object& cell = *onGrid.object().parent();
    // The weapon's card dropped onto the parked one: the parked card goes onto the cell.
    s.Drag(onGrid.object(), *parked.object().parent());
    ASSERT_EQ(parked.object().parent(), &cell);
    EXPECT_TRUE(In<Tarvok::Runner::OnGrid>(parked));
    EXPECT_EQ(s.Stats().swaps, 1);
    EXPECT_EQ(s.Stats().cardsPlaced, 1);
    s.Drag(parked.object(), *other.object().parent());
    EXPECT_EQ(s.Stats().swaps, 2);
    EXPECT_EQ(s.Stats().cardsPlaced, 2) << "the dragged card ends on a cell; the other moves";
}

// A card gate passed with every cell of the weapon taken: its card does not hang in the air.
// With a stop ahead it slides to a free slot there; with none it bursts. Neither counts as a
// card that reached the weapon.
TEST(CardGateOnAFullWeapon, ItsCardGoesToTheStopAheadOrBursts) {
    for (bool stopAhead : {true, false}) {
        SCOPED_TRACE(stopAhead);
        Stop s(/*tutorialDone=*/true);
        for (int i = 0; i < 20; ++i)
            s.player->GetGrid(s.e.scene().createObject("Pickup").node());
        s.frames(1);
        const int cells = s.CountCells();
        ASSERT_EQ(cells, Tarvok::Content::kPlayerMoldCount * Tarvok::Content::kGridCellsPerMold);
        if (!stopAhead) s.e.scene().destroy(s.area->object());
        const float z = s.player->node().position().z + 3.0f;
        ASSERT_LT(z, kStopZ - 3.0f);
        Object& g = s.e.scene().instantiate(*s.e.templates().find("CardGate"), Vec3(0, 0, z),
                                            platform::identityRotation());
        auto& gate = *g.getComponent<Tarvok::Runner::CardGateController>();
        ASSERT_EQ(gate.LoadParameters(R"({"gateBarMultiplier": 4, "cardType": 3, "cardValue": 2})"),
                  "");
        platform::Ref<Object> card(gate.card->object());
        for (int i = 0; i < 600 && !gate.passed(); ++i)
            s.frames(1);
        ASSERT_TRUE(gate.passed());
        EXPECT_EQ(Tarvok::Runner::TrackStats::Of(s.e.scene()).cardGatesPassed, 0);
        if (stopAhead) {
            s.RunIn();
            ASSERT_TRUE(card);
            EXPECT_EQ(card->parent(), &s.Slot(0));
            EXPECT_TRUE(In<Tarvok::Runner::OnSlot>(*card->getComponent<CardSM>()));
        } else {
            EXPECT_EQ(s.Sounds("crack"), 1) << "burst, with a sound";
            s.seconds(1.0f);
            EXPECT_FALSE(card) << "and gone";
        }
        EXPECT_EQ(s.CountCells(), cells);
    }
}

// On a grid cell a card shows one short label in place of its name and value (which would lie
// over its neighbours'); back in a slot it shows them again as they were.
TEST(CardLabels, OneShortLabelOnACellAndTheFullOnesBackInASlot) {
    Stop s(/*tutorialDone=*/true);
    CardSM& range = s.OnGrid(CardType::Range, 15);
    CardSM& twin = s.Parked(CardType::Double, 5);
    twin.valueText->object().setActive(false);  // as the product line leaves a double card
    twin.upgradeNameText->text = "Triple";
    s.RunIn();
    auto shows = [](const CardSM& c) {
        std::string seen;
        for (const auto* label : {c.upgradeNameText.get(), c.valueText.get(), c.cellLabel.get()})
            if (label->object().activeSelf()) seen += (seen.empty() ? "" : " | ") + label->text;
        return seen;
    };
    EXPECT_EQ(shows(range), "+15");
    EXPECT_EQ(shows(twin), "Triple");
    s.Drag(twin.object(), *range.object().parent());
    ASSERT_TRUE(In<Tarvok::Runner::OnGrid>(twin));
    ASSERT_TRUE(In<Tarvok::Runner::OnSlot>(range));
    EXPECT_EQ(shows(twin), "x3");
    EXPECT_EQ(shows(range), "Range | + 15");
    s.Drag(range.object(), *twin.object().parent());
    EXPECT_EQ(shows(twin), "Triple") << "its value label stays hidden";
    EXPECT_EQ(shows(range), "+15");
}

TEST(DragAndDrop, PressAndReleaseInPlaceAndLettingGoOverNothingKeepTheCardWhereItWas) {
    Stop s(/*tutorialDone=*/true);
    GridController& cell = s.GainCell();
    CardSM& onGrid = s.OnGrid(CardType::Ricochet, 1);
    CardSM& parked = s.Parked(CardType::Critical, 1);
    s.RunIn();
    Object& own = *onGrid.object().parent();
    const int drops = s.Sounds("drop");

    // Pressed and let go without moving: back into its own cell, with the drop sound.
    s.DragTo(onGrid.object(), s.Screen(onGrid.object()));
    EXPECT_EQ(onGrid.object().parent(), &own);
    EXPECT_TRUE(In<Tarvok::Runner::OnGrid>(onGrid));
    EXPECT_EQ(s.Sounds("drop"), drops + 1);

    // A card let go before it ever touched a drop target (pressed, flicked away and released
    // within one frame): no drop sound, and it goes back into the slot it came from instead of
    // staying in the air without a parent.
    const Vec3 before = parked.node().position();
    const Vec2 at = s.Screen(parked.object());
    s.e.input().pushFingerDown(6, at);
    s.e.input().pushFingerMove(6, s.e.screenSize() * Vec2(0.85f, 0.9f));
    s.e.input().pushFingerUp(6, s.e.screenSize() * Vec2(0.85f, 0.9f));
    s.frames(12);
    EXPECT_EQ(s.Sounds("drop"), drops + 1);
    EXPECT_EQ(parked.object().parent(), &s.Slot(0));
    EXPECT_TRUE(In<Tarvok::Runner::OnSlot>(parked));
    EXPECT_TRUE(Near(parked.node().position(), before, 0.05f));
    EXPECT_EQ(s.Stats().cardsPlaced, 1) << "only the drop on a cell counts";
    // It can be picked up there again.
    s.Drag(parked.object(), Stop::SnapOf(cell));
    EXPECT_EQ(parked.object().parent(), &Stop::SnapOf(cell));
}

TEST(DragAndDrop, TheFingerAtReleaseDecidesTheDrop) {
    Stop s(/*tutorialDone=*/true);
    GridController& cell = s.GainCell();
    CardSM& card = s.Parked(CardType::Damage, 2);
    s.RunIn();
    Object& snap = Stop::SnapOf(cell);
    auto lit = [&](const Object& target) {
        return target.getComponent<Tarvok::Tools::DragDrop::DropHighlight>()->lit();
    };
    auto& input = s.e.input();
    const Vec2 from = s.Screen(card.object());
    const Vec2 over = s.Screen(snap);
    const Vec2 away = s.e.screenSize() * Vec2(0.85f, 0.5f);

    // Over the cell long enough for the card to reach it, then on to empty ground: the light
    // goes off with the finger, and the release there sends the card back to its slot.
    input.pushFingerDown(5, from);
    s.frames(1);
    input.pushFingerMove(5, over);
    s.frames(20);
    EXPECT_TRUE(lit(snap));
    input.pushFingerMove(5, away);
    s.frames(1);
    EXPECT_FALSE(lit(snap)) << "the light follows the finger off the target";
    input.pushFingerUp(5, away);
    s.frames(12);
    EXPECT_EQ(card.object().parent(), &s.Slot(0));
    EXPECT_TRUE(In<Tarvok::Runner::OnSlot>(card));
    EXPECT_FALSE(lit(snap));

    // Quick flicks: let go 0, 1 or 2 frames after the finger reaches the cell, long before the
    // card catches up. Each lands on the cell.
    for (int settle : {0, 1, 2}) {
        SCOPED_TRACE(settle);
        ASSERT_EQ(card.object().parent(), &s.Slot(0));
        input.pushFingerDown(5, s.Screen(card.object()));
        s.frames(1);
        input.pushFingerMove(5, over);
        s.frames(settle);
        input.pushFingerUp(5, over);
        s.frames(12);
        EXPECT_EQ(card.object().parent(), &snap);
        EXPECT_TRUE(In<Tarvok::Runner::OnGrid>(card));
        // And back to the slot for the next flick.
        input.pushFingerDown(5, s.Screen(card.object()));
        s.frames(1);
        input.pushFingerMove(5, s.Screen(s.Slot(0)));
        s.frames(1);
        input.pushFingerUp(5, s.Screen(s.Slot(0)));
        s.frames(12);
    }
}

TEST(DragAndDrop, ACardDroppedWhileTheRowOpensEndsOnItsCell) {
    Stop s(/*tutorialDone=*/true);
    GridController& cell = s.GainCell();
    CardSM& card = s.Parked(CardType::Damage, 2);
    for (int i = 0; i < 600 && !s.Idle(); ++i)
        s.frames(1);
    ASSERT_TRUE(s.Idle());
    // Within the first tenth of a second the row is still moving into place.
    s.frames(2);
    Object& snap = Stop::SnapOf(cell);
    const Vec3 early = snap.node().position();
    auto& input = s.e.input();
    input.pushFingerDown(5, s.Screen(card.object()));
    s.frames(1);
    input.pushFingerMove(5, s.Screen(snap));
    s.frames(1);
    input.pushFingerUp(5, s.Screen(snap));
    s.seconds(1.0f);
    ASSERT_EQ(card.object().parent(), &snap);
    EXPECT_GT(glm::length(snap.node().position() - early), 0.05f) << "the row moved meanwhile";
    EXPECT_TRUE(Near(card.node().position(), snap.node().position(), 0.01f))
        << "the card sits in the middle of where its cell ended up";
}

TEST(SecondAreaEntry, EachStopRunsWithItsOwnSlotsViewAndCatcher) {
    Stop s(/*tutorialDone=*/true);
    SecondAreaController* first = s.area;
    SecondAreaController* second =
        s.e.scene()
            .instantiate(*s.e.templates().find("SecondArea"), Vec3(0, 0, kStopZ + 30),
                         platform::identityRotation())
            .getComponent<SecondAreaController>();
    GridController& cell = s.GainCell();
    CardSM& early = s.Parked(CardType::Damage, 2);  // parked at the first stop
    CardSM& late = s.Card(CardType::Range, 3);
    second->GetCard(late.object());
    s.frames(15);
    auto press = [&](const Object& button) {
        auto* rect = button.getComponent<platform::RectNode>();
        platform::clickUI(s.e.scene(), rect->screenRect().center());
    };

    for (auto [stop, card] : {std::pair{first, &early}, std::pair{second, &late}}) {
        SCOPED_TRACE(stop == first ? "first stop" : "second stop");
        s.RunIn();
        EXPECT_EQ(SecondAreaController::instance.get(), stop);
        EXPECT_TRUE(stop->secondAreaCam->object().activeSelf()) << "its own view";
        EXPECT_FALSE((stop == first ? second : first)->secondAreaCam->object().activeSelf());
        // A finger drags the stop's card onto the cell (at the second, a swap).
        s.Drag(card->object(), Stop::SnapOf(cell));
        EXPECT_EQ(card->object().parent(), &Stop::SnapOf(cell));
        press(*Tarvok::Main::CORE::UI->completeButton);
        EXPECT_TRUE(In<Tarvok::Tools::Runner::Move>(*s.player));
        EXPECT_FALSE(stop->secondAreaCam->object().activeSelf());
        EXPECT_FALSE(stop->getComponentInChildren<Tarvok::Runner::BulletCatcherHandle>(true)
                         ->object()
                         .activeSelf())
            << "its own catcher goes";
    }
    EXPECT_EQ(early.object().parent(), second->cardSlots[0].get())
        << "swapped into the slot the second stop's card came from";
}

TEST(SecondAreaEntry, ScriptedInputPressesTheCompleteButton) {
    // Headless runs played from a script: its fingers and mouse reach the HUD as in a window.
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "finger");
        Stop s(/*tutorialDone=*/true, /*uiFromInput=*/true);
        s.RunIn();
        ASSERT_TRUE(s.ButtonShown());
        auto* rect = Tarvok::Main::CORE::UI->completeButton->getComponent<platform::RectNode>();
        const Vec2 at = rect->screenRect().center();
        auto& input = s.e.input();
        if (mouse) {
            input.pushMouseMove(at);
            input.pushMouseButton(0, true);
        } else {
            input.pushFingerDown(3, at);
        }
        s.frames(2);
        if (mouse)
            input.pushMouseButton(0, false);
        else
            input.pushFingerUp(3, at);
        s.frames(2);
        EXPECT_TRUE(In<Tarvok::Tools::Runner::Move>(*s.player));
    }
}

// At the stop the whole carrier with every mold stands on the screen above the complete button,
// and the slots end under the level's progress bar, on the narrow and the tall phone shapes.
TEST(SecondAreaEntry, TheViewShowsTheWholeWeaponAboveTheCompleteButton) {
    Stop s(/*tutorialDone=*/true);
    for (int i = 0; i < 40 && s.player->Molds.size() < 3; ++i)
        s.GainCell();
    s.RunIn();
    ASSERT_TRUE(s.ButtonShown());
    for (Vec2 screen : {Vec2{540, 960}, Vec2{540, 1170}, Vec2{1080, 2340}}) {
        SCOPED_TRACE(screen.y);
        s.e.setScreenSize(screen);
        s.frames(2);
        const auto* camera = platform::Camera::main(s.e.scene());
        auto rectOf = [&](const char* name) {
            return s.e.scene().find(name)->getComponent<platform::RectNode>()->screenRect();
        };
        const platform::ScreenRect button = rectOf("CompleteButton"), bar = rectOf("LevelProgress");
        for (platform::Renderer* r :
             s.player->object().getComponentsInChildren<platform::Renderer>()) {
            const platform::Bounds b = r->bounds();
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 p{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                             corner & 4 ? b.max().z : b.min().z};
                const Vec3 q = camera->worldToScreenPoint(p);
                EXPECT_GT(q.y, button.max().y) << r->object().name() << " under the button";
                EXPECT_GE(q.x, 0.0f) << r->object().name();
                EXPECT_LE(q.x, screen.x) << r->object().name();
            }
        }
        for (size_t i = 0; i < s.area->cardSlots.size(); ++i) {
            const Vec3 q = camera->worldToScreenPoint(s.Slot(i).node().position());
            EXPECT_LT(q.y, bar.min.y) << "slot " << i << " under the top bar";
            EXPECT_GT(q.x, 0.0f) << "slot " << i;
        }
    }
}

TEST(DragAndDrop, EveryMoldsCellsStandOnTheTrackAtTheStop) {
    Stop s(/*tutorialDone=*/true);
    for (int i = 0; i < 40 && s.player->Molds.size() < 3; ++i)
        s.GainCell();
    ASSERT_EQ(s.player->Molds.size(), 3u);
    CardSM& card = s.Parked(CardType::Damage, 2);
    s.RunIn();
    std::vector<GridController*> cells = s.OpenCells();
    for (GridController* cell : cells) {
        SCOPED_TRACE(cell->object().parent()->parent()->name());
        EXPECT_GT(cell->node().position().y, 0.05f) << "above the track";
    }
    // A cell of the last mold takes a card.
    Object& last = Stop::SnapOf(*cells.back());
    s.Drag(card.object(), last);
    EXPECT_EQ(card.object().parent(), &last);
}

TEST(DragAndDrop, CardsDoNotMoveWhileThePlayerRuns) {
    Stop s(/*tutorialDone=*/true);
    CardSM& parked = s.Parked(CardType::Bigger, 1);
    parked.getComponent<Draggable>();
    s.frames(1);
    // A steering finger landing on a parked card during the run.
    parked.getComponent<Draggable>()->onPointerDown();
    EXPECT_FALSE(parked.getComponent<Draggable>()->held());
    EXPECT_EQ(parked.object().parent(), &s.Slot(0));
}

TEST(Tutorial, TheHandGlidesFromTheFirstCardToTheFirstCellASecondAfterTheStop) {
    Stop s;
    GridController& cell = s.GainCell();
    s.OnGrid(CardType::Bigger, 1);
    CardSM& first = s.Parked(CardType::Damage, 2);
    for (int i = 0; i < 600 && !s.Idle(); ++i)
        s.frames(1);
    auto* hint =
        dynamic_cast<Tarvok::Tutorial::EnableFinger*>(s.tutorial->currentStateObject().get());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(s.tutorial->firstGrid.get(), &cell.object());
    s.seconds(0.9f);
    EXPECT_EQ(hint->Finger(), nullptr);
    s.seconds(0.2f);
    ASSERT_NE(hint->Finger(), nullptr);
    EXPECT_EQ(hint->Source(), &first.object());
    EXPECT_EQ(hint->Target(), &Stop::SnapOf(cell));
    EXPECT_FALSE(hint->ShowsSwap());
    EXPECT_FALSE(s.tutorial->caption->activeSelf()) << "no caption while it teaches the drop";
    // It hovers above each end in the world (a card lying flat has its own up along the
    // track), its finger pointing down across the camera's view.
    const Object& hand = *hint->Finger();
    const platform::Camera& camera = *platform::Camera::main(s.e.scene());
    const Vec3 view = camera.node().forward();
    auto hoversOver = [&](const Object& o) {
        // Above it on the screen, and in front of it.
        const Vec3 d = hand.node().position() - o.node().position();
        const Vec2 at = s.Screen(o), handAt = s.Screen(hand);
        const bool over = std::abs(handAt.x - at.x) < 6.0f && handAt.y > at.y + 10.0f &&
                          handAt.y < at.y + 120.0f && d.y > 0.2f && glm::dot(d, view) < -0.3f;
        if (!over)
            ADD_FAILURE() << "hand off by " << handAt.x - at.x << ", " << handAt.y - at.y << " px, "
                          << d.y << " up, " << glm::dot(d, view) << " along the view";
        return over;
    };
    EXPECT_TRUE(hoversOver(first.object())) << "it starts above the card";
    EXPECT_LT(hand.node().forward().y, -0.2f) << "it points down";
    EXPECT_LT(glm::dot(hand.node().forward(), view), 0.9f) << "seen along its length";
    s.seconds(1.0f);
    EXPECT_TRUE(hoversOver(Stop::SnapOf(cell))) << "a second later, above the cell";
    s.seconds(1.0f);
    EXPECT_TRUE(hoversOver(first.object())) << "and back above the card";
    EXPECT_FALSE(s.ButtonShown());
}

TEST(Tutorial, AfterTheFirstPlacementTheHandShowsTheSwapThatEndsIt) {
    Stop s;
    GridController& cell = s.GainCell();
    CardSM& a = s.Parked(CardType::Damage, 3);
    CardSM& b = s.Parked(CardType::Range, 2);
    s.RunIn();
    s.seconds(1.0f);
    auto* hint =
        dynamic_cast<Tarvok::Tutorial::EnableFinger*>(s.tutorial->currentStateObject().get());
    ASSERT_NE(hint, nullptr);
    ASSERT_EQ(hint->Source(), &a.object());

    // The move the hand showed: the card onto the empty cell. It ends nothing...
    s.Drag(a.object(), Stop::SnapOf(cell));
    ASSERT_EQ(a.object().parent(), &Stop::SnapOf(cell));
    ASSERT_TRUE(s.tutorial->Running());
    EXPECT_FALSE(s.ButtonShown());
    // ...so the hand now shows the swap: the card still parked onto the occupied cell.
    EXPECT_TRUE(hint->ShowsSwap());
    EXPECT_EQ(hint->Source(), &b.object());
    EXPECT_EQ(hint->Target(), &Stop::SnapOf(cell));
    EXPECT_TRUE(s.tutorial->caption->activeSelf());
    EXPECT_TRUE(s.tutorial->caption->activeInHierarchy());

    // Following it ends the tutorial, and the way on shows.
    s.Drag(b.object(), Stop::SnapOf(cell));
    EXPECT_EQ(b.object().parent(), &Stop::SnapOf(cell));
    EXPECT_FALSE(s.tutorial->Running());
    EXPECT_TRUE(s.ButtonShown());
    EXPECT_FALSE(s.tutorial->caption->activeSelf());
    EXPECT_EQ(s.e.scene().find("Hand"), nullptr);
}

TEST(Tutorial, ASwapBeforeTheHandAppearsStillFinishesIt) {
    Stop s;
    s.GainCell();
    CardSM& gate = s.OnGrid(CardType::Bigger, 1);
    CardSM& parked = s.Parked(CardType::Damage, 2);
    for (int i = 0; i < 600 && !s.Idle(); ++i)
        s.frames(1);
    ASSERT_TRUE(s.tutorial->Running());
    s.seconds(0.4f);  // the grid row has opened
    // The swap, a quick flick within the first second.
    auto& input = s.e.input();
    Object& gateCell = *gate.object().parent();
    input.pushFingerDown(5, s.Screen(parked.object()));
    s.frames(1);
    input.pushFingerMove(5, s.Screen(gateCell));
    s.frames(2);
    input.pushFingerUp(5, s.Screen(gateCell));
    s.frames(2);
    EXPECT_EQ(parked.object().parent(), &gateCell);
    EXPECT_FALSE(s.tutorial->Running());
    EXPECT_EQ(s.e.store().getInt("TutorialFinished"), 1);
    EXPECT_TRUE(s.ButtonShown());
    s.seconds(2.0f);
    EXPECT_EQ(s.e.scene().find("Hand"), nullptr) << "no hand after the swap";
}

TEST(Tutorial, WithNothingToPointAtTheButtonShowsAndTheTutorialWaits) {
    struct Case {
        const char* what;
        bool cell;
        int parked;
    };
    for (const Case& c : {Case{"no grid cell gained", false, 2}, Case{"no card arrived", true, 0},
                          Case{"a single card, nothing to swap", true, 1}}) {
        SCOPED_TRACE(c.what);
        Stop s;
        if (c.cell) s.GainCell();
        for (int i = 0; i < c.parked; ++i)
            s.Parked(CardType::Bigger, 1);
        for (int i = 0; i < 600 && !s.Idle(); ++i)
            s.frames(1);
        ASSERT_TRUE(s.Idle());
        EXPECT_TRUE(s.ButtonShown()) << "at once";
        s.seconds(1.5f);
        EXPECT_TRUE(s.ButtonShown());
        EXPECT_FALSE(s.tutorial->Running());
        EXPECT_EQ(s.e.store().getInt("TutorialFinished"), 0) << "a later stop can still teach";
        EXPECT_STREQ(s.Stats().TutorialReport(), "not shown");
    }
}

TEST(Tutorial, AFinishedTutorialIsLeftAlone) {
    Stop s(/*tutorialDone=*/true);
    s.GainCell();
    s.OnGrid(CardType::Bigger, 1);
    s.Parked(CardType::Damage, 2);
    s.RunIn();
    EXPECT_EQ(s.tutorial->currentStateObject(), nullptr);
    EXPECT_TRUE(s.ButtonShown());
}

TEST(PlacementPilot, FillsEmptyCellsWithTheBestCardAndSwapsWhenTheTutorialWaits) {
    using Tarvok::Autopilot::NextPlacementMove;
    Stop s(/*tutorialDone=*/true);
    GridController& cell = s.GainCell();
    CardSM& weak = s.Parked(CardType::Bigger, 1);
    CardSM& strong = s.Parked(CardType::Damage, 3);

    // An empty cell takes the best card waiting; with a swap wanted the weaker goes first.
    auto move = NextPlacementMove(s.e, *s.player, false);
    EXPECT_EQ(move.card.get(), &strong.object());
    EXPECT_EQ(move.target.get(), &Stop::SnapOf(cell));
    move = NextPlacementMove(s.e, *s.player, true);
    EXPECT_EQ(move.card.get(), &weak.object());
    EXPECT_EQ(move.target.get(), &Stop::SnapOf(cell));

    // With the weaker card on the cell, the stronger one is swapped in, wanted or not.
    weak.object().setParent(&Stop::SnapOf(cell), true);
    for (bool needSwap : {false, true}) {
        move = NextPlacementMove(s.e, *s.player, needSwap);
        EXPECT_EQ(move.card.get(), &strong.object());
        EXPECT_EQ(move.target.get(), &Stop::SnapOf(cell));
    }
    // The best one on the cell: nothing left to do, unless a swap is wanted.
    weak.object().setParent(&s.Slot(0), true);
    strong.object().setParent(&Stop::SnapOf(cell), true);
    EXPECT_EQ(NextPlacementMove(s.e, *s.player, false).card.get(), nullptr);
    EXPECT_NE(NextPlacementMove(s.e, *s.player, true).card.get(), nullptr);
}
