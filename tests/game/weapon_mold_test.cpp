// Molds: opening cells, pattern changes and the placement pose of the grid rows.
#include <gtest/gtest.h>

#include "weapon/gun_data.hpp"
#include "weapon_fixture.hpp"

using namespace weapon_test;

// The two limits differ on purpose: the scene builds two cells while the game data allows four.
// IsAvailable stays true after both cells are open, so it does not promise a cell. A caller must
// still check what OpenNewGrid returns, because the third call gives null and leaves the unlocked
// count at 2.
TEST(Mold, MoreRoomThanCellsKeepsReportingRoomButOpensNothing) {
    Options o;
    o.cellsPerMold = 2;
    o.maxGridCount = 4;
    WeaponScene s(o);
    MoldController& m = *s.molds[0];
    EXPECT_EQ(m.OpenNewGrid(), m.grids[0].get());
    EXPECT_EQ(m.OpenNewGrid(), m.grids[1].get());
    EXPECT_TRUE(m.IsAvailable());
    EXPECT_EQ(m.OpenNewGrid(), nullptr);
    EXPECT_EQ(m.unlockedGridCount(), 2);
}

TEST(Mold, APatternChangeOnAMoldNotInUseDoesNothing) {
    WeaponScene s;
    s.frames(1);
    s.molds[1]->ChangePattern(2, true);
    s.molds[1]->ChangePattern(2, false);
    // Ten frames of 0.1 s make a full second, longer than the 0.7 s an animated change takes, so a
    // change wrongly started by either call would have shown by now.
    s.frames(10, 0.1f);
    EXPECT_EQ(s.activePattern(1), 0);
    EXPECT_FALSE(s.molds[1]->patternParent->activeSelf());
}

TEST(Mold, AnAnimatedChangeShowsTheOldPatternWhileShrinkingAndGrowsBackAfterPointFour) {
    WeaponScene s;
    s.frames(1, 0.02f);
    Object& patterns = *s.molds[0]->patternParent;
    s.molds[0]->ChangePattern(1, false);
    // The swap has to fall between 0.28 s and 0.32 s, so one check sits on each side of it. The
    // next stops are 0.38 s, inside the hidden stretch, and 0.72 s, just past the end.
    s.run(0.28f);
    EXPECT_EQ(s.activePattern(0), 0);  // still the old one, nearly gone
    EXPECT_LT(patterns.node().localScale().x, 0.2f);
    s.run(0.04f);
    EXPECT_EQ(s.activePattern(0), 1);
    // The swap must also move the shooter on to the new pattern's bullet, or it would go on
    // holding one from a pattern no longer shown.
    EXPECT_EQ(s.shooter(0).bulletGO.get(), &patterns.child(1).child(0));
    s.run(0.06f);
    EXPECT_NEAR(patterns.node().localScale().x, 0.0f, 1e-5f);  // hidden for 0.1 s
    s.run(0.34f);
    EXPECT_NEAR(patterns.node().localScale().x, 1.0f, 1e-5f);  // whole change: 0.7 s
}

TEST(Mold, PlacementPoseByIndexAndCount) {
    struct Case {
        int i, n;
        Vec3 pos;
    };
    // Index 0 stands at x 4.2 and later rows at 3.8, while z depends on the count too: row 0 moves
    // from -0.25 to 0 to 0.07 as the count goes from 1 to 3. A pair outside the table, such as 3
    // of 4 or index -1, gives the zero vector.
    for (const Case& c : {Case{0, 1, {4.2f, -0.214f, -0.25f}}, Case{0, 2, {4.2f, -0.214f, 0}},
                          Case{0, 3, {4.2f, -0.214f, 0.07f}}, Case{1, 2, {3.8f, -0.214f, -0.25f}},
                          Case{1, 3, {3.8f, -0.214f, 0}}, Case{2, 3, {3.8f, -0.214f, -0.305f}},
                          Case{3, 4, {0, 0, 0}}, Case{-1, 2, {0, 0, 0}}}) {
        EXPECT_EQ(PlacementGridPosition(c.i, c.n), c.pos) << c.i << " of " << c.n;
    }
}

TEST(Mold, TheGridRowsOpenIntoThePlacementPoseAndCloseBack) {
    Options o;
    o.inUse = 2;
    WeaponScene s(o);
    s.frames(2, 0.02f);  // the running pose is taken at the end of the first frame
    Object& rows0 = *s.molds[0]->gridParent;
    Object& rows1 = *s.molds[1]->gridParent;
    Vec3 running = rows0.node().localPosition();
    for (auto& m : s.player->Molds)
        m->SetGridParent(true);
    // The poses are compared exactly, so the move must land on its target within 0.32 s and not
    // merely come near it.
    s.run(0.32f);
    EXPECT_EQ(rows0.node().localPosition(), Vec3(4.2f, -0.214f, 0.0f));
    EXPECT_EQ(rows1.node().localPosition(), Vec3(3.8f, -0.214f, -0.25f));
    EXPECT_EQ(rows0.node().localScale(), Vec3(1.5f, 1.25f, 1.75f));
    for (auto& m : s.player->Molds)
        m->SetGridParent(false);
    s.run(0.32f);
    EXPECT_EQ(rows0.node().localPosition(), running);
    EXPECT_EQ(rows0.node().localScale(), Vec3(1.0f));
}

TEST(MoldHelper, AddsItsMoldToThePlayerWhenEnabledWithoutCheckingForDuplicates) {
    WeaponScene s;
    Object& helperObject = s.e.scene().createObject("Helper", &s.molds[1]->object());
    // Switched off first, so that parentMold is set before the helper is enabled.
    helperObject.setActive(false);
    auto& helper = helperObject.addComponent<MoldControllerHelper>();
    helper.parentMold = s.molds[1];
    helperObject.setActive(true);
    ASSERT_EQ(s.player->Molds.size(), 2u);
    EXPECT_EQ(s.player->Molds[1].get(), s.molds[1]);
    helperObject.setActive(false);
    helperObject.setActive(true);
    // Disabling takes nothing out and enabling adds again, so the same mold is now listed twice.
    EXPECT_EQ(s.player->Molds.size(), 3u);
}

TEST(GunData, MuzzlePointsAreTheDirectChildrenNamedMuzzleInOrder) {
    platform::Engine e;
    Object& model = e.templates().create("Gun");
    auto child = [&](const char* name, Vec3 at, Object* parent) -> Object& {
        Object& o = e.scene().createStoredObject(name, parent);
        o.node().setLocalPosition(at);
        return o;
    };
    child("Muzzle L", {-1, 0, 2}, &model);
    child("Barrel", {0, 0, 1}, &model);
    Object& r = child("Right Muzzle", {1, 0, 2}, &model);
    child("Muzzle Deep", {5, 5, 5}, &r);  // not a direct child
    child("muzzle", {9, 9, 9}, &model);   // case-sensitive
    GunData gun;
    // A stale point put in beforehand shows that GetMuzzlePosition replaces the list and does not
    // append to it.
    gun.muzzlePoints = {{7, 7, 7}};
    gun.GunModel = &model;
    gun.GetMuzzlePosition();
    EXPECT_EQ(gun.muzzlePoints, (std::vector<Vec3>{{-1, 0, 2}, {1, 0, 2}}));
}

TEST(Mold, ATierWithoutAPatternIsLoggedAndTheMoldKeepsItsPattern) {
    WeaponScene s;
    s.frames(1);
    s.molds[0]->ChangePattern(7, true);
    EXPECT_EQ(s.activePattern(0), 0);
    EXPECT_TRUE(s.e.log().contains("Mold 0: no pattern 7 under Patterns"));
    // The shooter still holds its bullet, so a failed change must not let go of the old pattern
    // first.
    EXPECT_TRUE(s.shooter(0).bulletGO);
}
