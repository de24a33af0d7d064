// Gun slots and grid cells: which mold opens the next cell, new gun slots and the layout that
// follows the slot count, reopening after an evolution, and picked-up grids.
#include <gtest/gtest.h>

#include "player/player_layout.hpp"
#include "weapon_fixture.hpp"

using namespace weapon_test;
using namespace Tarvok::Tools::Runner;

TEST(PlayerLayout, TablesForOneToThreeSlots) {
    struct Row {
        int n;
        float x;
        Vec3 center, size;
        float clamp;
    };
    for (const Row& r : {Row{1, -0.25f, {0.02f, 0, 0.6f}, {0.4f, 1, 0.7f}, 2.6f},
                         Row{2, -0.5f, {0, 0, 0.6f}, {0.9f, 1, 0.7f}, 2.3f},
                         Row{3, -0.75f, {0, 0, 0.6f}, {1.37f, 1, 0.7f}, 2.0f}}) {
        SCOPED_TRACE(r.n);
        EXPECT_FLOAT_EQ(FirstChildOffset(r.n), r.x);
        EXPECT_FLOAT_EQ(SwipeClampFor(r.n), r.clamp);
        auto shape = ColliderFor(r.n);
        ASSERT_TRUE(shape.has_value());
        EXPECT_EQ(shape->center, r.center);
        EXPECT_EQ(shape->size, r.size);
    }
    EXPECT_FALSE(ColliderFor(0).has_value());
    EXPECT_FALSE(ColliderFor(4).has_value());
}

TEST(PlayerNewGrid, FirstMoldWithRoomThenANewGunSlotLaidOutForItsCount) {
    Options o;
    o.inUse = 2;
    WeaponScene s(o);
    s.frames(1);
    s.play();
    s.molds[0]->OpenNewGrid();
    s.molds[0]->OpenNewGrid();  // the first is full, the second has room

    GridController* cell = s.player->NewGrid();
    EXPECT_EQ(cell, s.molds[1]->grids[0].get());
    EXPECT_TRUE(cell->object().activeSelf());
    s.player->NewGrid();  // both full now
    EXPECT_FALSE(s.inUse(2));

    cell = s.player->NewGrid();
    ASSERT_TRUE(s.inUse(2));
    EXPECT_EQ(cell, s.molds[2]->grids[0].get());
    ASSERT_EQ(s.player->Molds.size(), 3u);
    EXPECT_EQ(s.player->Molds[2].get(), s.molds[2]);
    EXPECT_EQ(s.player->playerCollider->size(), Vec3(1.37f, 1, 0.7f));
    EXPECT_FLOAT_EQ(s.player->swipeClamp, 2.0f);
    EXPECT_TRUE(s.laws->child(2).activeSelf());
    EXPECT_TRUE(s.shooter(2).canShoot);  // in play
    EXPECT_EQ(s.shooter(2).bulletGO.get(), &s.molds[2]->patternParent->child(0).child(0));
    s.frames(3, 0.1f);
    EXPECT_NEAR(s.weapon->node().localPosition().x, -0.75f, 1e-5f);
    EXPECT_EQ(s.player->totalGridCount(), 3);

    // Every mold full and no hidden one left: none, but the request is still counted.
    s.player->NewGrid();
    s.player->NewGrid();
    EXPECT_EQ(s.player->NewGrid(), nullptr);
    EXPECT_EQ(s.player->totalGridCount(), 6);
}

TEST(PlayerNewGrid, ANewSlotOutsidePlayTakesTheCurrentTierButDoesNotShoot) {
    Options o;
    o.maxGridCount = 0;  // every slot is full at once: each request makes a new slot
    WeaponScene s(o);
    s.frames(1);
    s.evolver->UpdateCurrency(12);  // tier 1
    s.frames(10, 0.1f);
    ASSERT_EQ(s.evolver->CurrentGun(), s.tiers[1].get());

    s.player->NewGrid();  // the only slot is full: a new one
    ASSERT_TRUE(s.inUse(1));
    EXPECT_EQ(s.activePattern(1), 1);
    EXPECT_FALSE(s.shooter(1).canShoot);  // PreGame
    s.data->SetGameState(Tarvok::Main::GameStates::Win);
    s.player->NewGrid();
    EXPECT_FALSE(s.shooter(2).canShoot);
    s.player->ToggleShooting(true);
    EXPECT_TRUE(s.shooter(2).canShoot);
}

TEST(PlayerNewGrid, AMoldReportingRoomWithoutCellsGivesNone) {
    Options o;
    o.cellsPerMold = 1;
    o.maxGridCount = 3;  // more than it lists
    WeaponScene s(o);
    s.frames(1);
    EXPECT_NE(s.player->NewGrid(), nullptr);
    EXPECT_TRUE(s.molds[0]->IsAvailable());
    EXPECT_EQ(s.player->NewGrid(), nullptr);  // the first mold still claims the request
    EXPECT_EQ(s.player->Molds.size(), 1u);
}

TEST(PlayerCheckNewGrid, OnePassPerRequestEveryMoldWithRoomOpens) {
    Options o;
    o.inUse = 2;
    WeaponScene s(o);
    s.frames(1);
    s.player->CheckNewGrid();  // nothing requested yet: nothing opens
    EXPECT_EQ(s.molds[0]->unlockedGridCount() + s.molds[1]->unlockedGridCount(), 0);

    s.player->NewGrid();  // one request: mold 0 opens a cell
    s.player->CheckNewGrid();
    EXPECT_EQ(s.molds[0]->unlockedGridCount(), 2);  // each mold with room opened one more
    EXPECT_EQ(s.molds[1]->unlockedGridCount(), 1);
    EXPECT_EQ(s.player->Molds.size(), 2u);

    s.player->NewGrid();       // mold 1 fills
    s.player->CheckNewGrid();  // two passes: no room, so a third slot with its first cell;
    EXPECT_EQ(s.player->Molds.size(), 3u);  // then the new slot opens its second
    EXPECT_EQ(s.molds[2]->unlockedGridCount(), 2);
}

TEST(PlayerCheckNewGrid, StopsAtOnceWithThreeFullSlots) {
    Options o;
    o.inUse = 3;
    o.maxGridCount = 0;
    WeaponScene s(o);
    s.frames(1);
    for (int i = 0; i < 4; ++i)
        s.player->NewGrid();
    s.player->CheckNewGrid();
    EXPECT_EQ(s.player->Molds.size(), 3u);
}

TEST(PlayerGetGrid, ThePickupFliesOntoTheNewCellAndGoes) {
    WeaponScene s;
    s.frames(1);
    Object& pickup = s.e.scene().createObject("Pickup");
    pickup.node().setPosition({2, 0, 10});
    s.player->GetGrid(pickup.node());
    GridController* cell = s.molds[0]->grids[0].get();
    EXPECT_TRUE(cell->object().activeSelf());
    EXPECT_EQ(pickup.parent(), &cell->object());
    platform::Ref<Object> ref(pickup);
    s.frames(1, 0.1f);
    EXPECT_TRUE(ref);
    s.frames(2, 0.1f);
    EXPECT_FALSE(ref);  // destroyed when its 0.2 s flight completes
}

TEST(PlayerGetGrid, WithNoCellLeftThePickupStaysDetachedWhereItIs) {
    Options o;
    o.molds = 1;
    o.maxGridCount = 0;
    WeaponScene s(o);
    s.frames(1);
    Object& holder = s.e.scene().createObject("Gate");
    Object& pickup = s.e.scene().createObject("Pickup", &holder);
    holder.node().setPosition({1, 0, 8});
    s.player->GetGrid(pickup.node());
    s.frames(5, 0.1f);
    EXPECT_EQ(pickup.parent(), nullptr);
    EXPECT_EQ(pickup.node().position(), Vec3(1, 0, 8));
    EXPECT_EQ(pickup.node().localScale(), Vec3(0.84f, 1.15f, 1.0f));
}

TEST(PlayerSnapAreas, SwitchEveryOpenCellsDropCollider) {
    WeaponScene s;
    s.frames(1);
    s.player->NewGrid();
    s.player->ActivateSnapArea();
    EXPECT_TRUE(s.molds[0]->grids[0]->snapAreaCollider->enabled());
    EXPECT_FALSE(s.molds[0]->grids[1]->snapAreaCollider->enabled());  // closed cells stay off
    s.player->DeactivateSnapArea();
    EXPECT_FALSE(s.molds[0]->grids[0]->snapAreaCollider->enabled());
}
