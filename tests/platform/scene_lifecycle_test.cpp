// Lifecycle order of components on a scene driven by hand.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "support/recorder.hpp"
#include "support/stepped_engine.hpp"

using namespace platform;
using testing_support::Journal;
using testing_support::kFrame;
using testing_support::makeEngine;
using testing_support::Recorder;

TEST(SceneLifecycle, HierarchyCallbackOrderAcrossFrames) {
    Journal j;  // outlives the engine, whose teardown still calls back
    Engine e = makeEngine();
    Object& root = e.scene().createObject("root");
    root.addComponent<Recorder>(j, "root");
    Object& child = e.scene().createObject("child", &root);
    child.addComponent<Recorder>(j, "child");
    EXPECT_EQ(j, (Journal{"root.awake", "root.enable", "child.awake", "child.enable"}));
    j.clear();

    e.runFrame(kFrame);
    // Not started yet during the physics step; starts come before the first update.
    EXPECT_EQ(j, (Journal{"root.start", "child.start", "root.update", "child.update", "root.late",
                          "child.late"}));
    j.clear();
    e.runFrame(kFrame);
    EXPECT_EQ(j, (Journal{"root.fixed", "child.fixed", "root.update", "child.update", "root.late",
                          "child.late"}));
    j.clear();

    e.scene().destroy(root);
    EXPECT_TRUE(j.empty()) << "destroy is deferred to the end of the frame";
    e.runFrame(kFrame);
    // Still updated in the frame of the destroy, then disabled top-down, destroyed bottom-up.
    EXPECT_EQ(j, (Journal{"root.fixed", "child.fixed", "root.update", "child.update", "root.late",
                          "child.late", "root.disable", "child.disable", "child.destroy",
                          "root.destroy"}));
    EXPECT_EQ(e.scene().liveObjectCount(), 0u);
}

// A deeper tree: disabled parent before children, depth first in child order; destroyed in
// exactly the reverse order.
TEST(SceneLifecycle, ATreeIsDisabledDepthFirstAndDestroyedInReverse) {
    Journal j;
    Engine e = makeEngine();
    Object& root = e.scene().createObject("r");
    root.addComponent<Recorder>(j, "r");
    Object& a = e.scene().createObject("a", &root);
    a.addComponent<Recorder>(j, "a");
    e.scene().createObject("a1", &a).addComponent<Recorder>(j, "a1");
    Object& a2 = e.scene().createObject("a2", &a);
    a2.addComponent<Recorder>(j, "a2");
    e.scene().createObject("a2x", &a2).addComponent<Recorder>(j, "a2x");
    Object& b = e.scene().createObject("b", &root);
    b.addComponent<Recorder>(j, "b");
    e.scene().createObject("b1", &b).addComponent<Recorder>(j, "b1");
    e.runFrame(kFrame);
    j.clear();
    e.scene().destroyImmediate(root);
    const Journal expected = {"r.disable",  "a.disable",  "a1.disable", "a2.disable", "a2x.disable",
                              "b.disable",  "b1.disable", "b1.destroy", "b.destroy",  "a2x.destroy",
                              "a2.destroy", "a1.destroy", "a.destroy",  "r.destroy"};
    EXPECT_EQ(j, expected);
}

TEST(SceneLifecycle, ObjectsCreatedDuringAFrameStartBeforeTheirFirstUpdate) {
    Journal j;  // outlives the engine, whose teardown still calls back
    Engine e = makeEngine();
    Object& spawner = e.scene().createObject("spawner");
    auto& rec = spawner.addComponent<Recorder>(j, "spawner");
    int spawned = 0;
    rec.onUpdate = [&](Recorder& self) {
        if (spawned++ > 0) return;
        Object& o = self.scene().createObject("late");
        o.addComponent<Recorder>(j, "late");
    };
    j.clear();
    e.runFrame(kFrame);
    // Created during update: awake and enable at once, start at the next start pass.
    EXPECT_EQ(j, (Journal{"spawner.start", "spawner.update", "late.awake", "late.enable",
                          "spawner.late"}));
    j.clear();
    e.runFrame(kFrame);
    EXPECT_EQ(j, (Journal{"spawner.fixed", "late.start", "spawner.update", "late.update",
                          "spawner.late", "late.late"}));
}

TEST(SceneLifecycle, ObjectDestroyedDuringItsOwnUpdate) {
    Journal j;  // outlives the engine, whose teardown still calls back
    Engine e = makeEngine();
    Object& a = e.scene().createObject("a");
    auto& ra = a.addComponent<Recorder>(j, "a");
    Object& b = e.scene().createObject("b");
    b.addComponent<Recorder>(j, "b");
    Ref<Object> refA(a);
    e.runFrame(kFrame);
    j.clear();

    ra.onUpdate = [&](Recorder& self) { self.scene().destroyImmediate(self.object()); };
    e.runFrame(kFrame);
    // Gone at once: references read empty, the others keep running this frame.
    EXPECT_FALSE(refA);
    EXPECT_EQ(j, (Journal{"a.fixed", "b.fixed", "a.update", "a.disable", "a.destroy", "b.update",
                          "b.late"}));
}

TEST(SceneLifecycle, DestroyTwiceDelayedAndComponentDestroy) {
    Journal j;  // outlives the engine, whose teardown still calls back
    Engine e = makeEngine();
    Object& a = e.scene().createObject("a");
    a.addComponent<Recorder>(j, "a");
    Ref<Object> ref(a);
    e.scene().destroy(a, 0.05f);
    e.scene().destroy(a, 0.05f);
    e.runFrame(kFrame);
    e.runFrame(kFrame);
    EXPECT_TRUE(ref);
    e.runFrame(kFrame);  // 0.05 s elapsed at the end of the third frame
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.destroy"), 1);

    Object& b = e.scene().createObject("b");
    auto& rb = b.addComponent<Recorder>(j, "b");
    Ref<Recorder> refRb(rb);
    e.scene().destroy(rb);
    e.runFrame(kFrame);
    EXPECT_FALSE(refRb);
    EXPECT_EQ(b.getComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<Object>(b));
}

TEST(SceneLifecycle, DeactivationDisablesAndReactivationDoesNotRestart) {
    Journal j;  // outlives the engine, whose teardown still calls back
    Engine e = makeEngine();
    Object& root = e.scene().createObject("root");
    Object& child = e.scene().createObject("child", &root);
    child.addComponent<Recorder>(j, "child");
    e.runFrame(kFrame);
    j.clear();
    root.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    e.runFrame(kFrame);
    root.setActive(true);
    e.runFrame(kFrame);
    EXPECT_EQ(
        j, (Journal{"child.disable", "child.enable", "child.fixed", "child.update", "child.late"}));
}

TEST(SceneLifecycle, InactiveObjectAwakensOnFirstActivation) {
    Journal j;  // outlives the engine, whose teardown still calls back
    Engine e = makeEngine();
    Object& o = e.scene().createObject("o");
    o.setActive(false);
    auto& r = o.addComponent<Recorder>(j, "o");
    r.setEnabled(false);
    EXPECT_TRUE(j.empty());
    o.setActive(true);
    EXPECT_EQ(j, (Journal{"o.awake"})) << "a disabled component awakens but is not enabled";
    e.runFrame(kFrame);
    r.setEnabled(true);
    e.runFrame(kFrame);
    EXPECT_EQ(j, (Journal{"o.awake", "o.enable", "o.start", "o.update", "o.late"}));
}

TEST(SceneFinds, PerTypeListsAndHierarchyLookups) {
    Journal j;  // outlives the engine, whose teardown still calls back
    Engine e = makeEngine();
    Object& root = e.scene().createObject("root");
    Object& a = e.scene().createObject("a", &root);
    Object& b = e.scene().createObject("b", &a);
    b.addComponent<Recorder>(j, "b");
    Object& hidden = e.scene().createObject("hidden", &root);
    hidden.addComponent<Recorder>(j, "hidden");
    hidden.setActive(false);

    EXPECT_EQ(e.scene().findObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(e.scene().findObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(root.getComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root.getComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(b.getComponentInParent<Recorder>(), b.getComponent<Recorder>());
    EXPECT_EQ(root.findChild("a/b"), &b);
    EXPECT_EQ(e.scene().find("b"), &b);
    EXPECT_EQ(e.scene().find("hidden"), nullptr);
    EXPECT_EQ(e.scene().findObjectOfType<Component>(), b.getComponent<Recorder>());

    // The list-free visits see what the lists hold, in the same order.
    for (bool inactive : {false, true}) {
        std::vector<Recorder*> visited, inChildren;
        e.scene().forEachObjectOfType<Recorder>([&](Recorder* r) { visited.push_back(r); },
                                                inactive);
        EXPECT_EQ(visited, e.scene().findObjectsOfType<Recorder>(inactive));
        root.forEachComponentInChildren<Recorder>([&](Recorder* r) { inChildren.push_back(r); },
                                                  inactive);
        EXPECT_EQ(inChildren, root.getComponentsInChildren<Recorder>(inactive));
    }

    // A compact reference reads as empty once its component is gone, as a Ref does.
    const CompactRef<Recorder> compact = Ref<Recorder>(b.getComponent<Recorder>());
    EXPECT_EQ(compact.get(), b.getComponent<Recorder>());
    e.scene().destroy(b);
    e.runFrame(kFrame);
    EXPECT_EQ(compact.get(), nullptr);
}

namespace {
// Does one thing to its own tree while that tree is being destroyed.
class Meddler : public ComponentOf<Meddler> {
public:
    enum class Act { LeaveTree, AdoptChild, AddComponent, CreateChild };
    Act act = Act::LeaveTree;
    Ref<Object> outsider;
    void onDestroy() override {
        switch (act) {
            case Act::LeaveTree:
                object().setParent(nullptr);
                break;
            case Act::AdoptChild:
                if (outsider) outsider->setParent(&object());
                break;
            case Act::AddComponent:
                object().addComponent<Recorder>();
                break;
            case Act::CreateChild:
                scene().createObject("late", &object()).addComponent<Recorder>();
                break;
        }
    }
};
}  // namespace

TEST(SceneLifecycle, ADyingTreeKeepsItsShapeWhateverItsCallbacksDo) {
    for (auto act : {Meddler::Act::LeaveTree, Meddler::Act::AdoptChild, Meddler::Act::AddComponent,
                     Meddler::Act::CreateChild}) {
        Journal j;
        Engine e = makeEngine();
        int builds = 0;
        e.registerScene(0, [&](Engine&) { ++builds; });
        Object& outsider = e.scene().createObject("outsider");
        Object& parent = e.scene().createObject("parent");
        Object& child = e.scene().createObject("child", &parent);
        auto& m = child.addComponent<Meddler>();
        m.act = act;
        m.outsider = Ref<Object>(outsider);
        e.runFrame(kFrame);
        e.scene().destroy(parent);
        e.runFrame(kFrame);
        EXPECT_EQ(e.scene().liveObjectCount(), 1u) << static_cast<int>(act);
        EXPECT_EQ(e.scene().roots().size(), 1u) << static_cast<int>(act);
        EXPECT_EQ(outsider.parent(), nullptr);
        e.loadSceneNow(0);  // used to spin for ever on a tree member that escaped
        EXPECT_EQ(builds, 1);
        EXPECT_EQ(e.scene().liveObjectCount(), 0u);
    }
}

namespace {

// Makes a batch of objects when it starts and when it is destroyed: enough, over a few of
// them, to grow the scene's tables while its start and destroy passes run.
class Spawner : public ComponentOf<Spawner> {
public:
    int* starts = nullptr;
    int* destroys = nullptr;
    int batch = 0;

    void start() override {
        ++*starts;
        spawn();
    }
    void onDestroy() override {
        ++*destroys;
        spawn();
    }

private:
    void spawn() {
        for (int i = 0; i < batch; ++i)
            scene().createObject("spawned").addComponent<Recorder>();
    }
};

}  // namespace

TEST(SceneLifecycle, PassesThatMakeManyObjectsStillReachEveryQueuedComponent) {
    Engine e = makeEngine();
    constexpr int kSpawners = 40, kBatch = 60;
    int starts = 0, destroys = 0;
    std::vector<Object*> spawners;
    for (int i = 0; i < kSpawners; ++i) {
        Object& o = e.scene().createObject("spawner");
        auto& s = o.addComponent<Spawner>();
        s.starts = &starts;
        s.destroys = &destroys;
        s.batch = kBatch;
        spawners.push_back(&o);
    }
    e.runFrame(kFrame);
    EXPECT_EQ(starts, kSpawners);
    EXPECT_EQ(e.scene().liveObjectCount(), static_cast<size_t>(kSpawners * (1 + kBatch)));

    for (Object* o : spawners)
        e.scene().destroy(*o);
    e.runFrame(kFrame);
    EXPECT_EQ(destroys, kSpawners);
    EXPECT_EQ(e.scene().liveObjectCount(), static_cast<size_t>(2 * kSpawners * kBatch));
}
