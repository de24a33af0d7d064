// Copies of templates and live objects: structure, components and reference remapping.
#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"
#include "platform/scene/dump.hpp"
#include "platform/scene/events.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

// Exercises copying of object trees, stale references, scene dumps, reloads and event lists, with
// a fresh engine for each test. Linker holds what a copy has to deal with: references to objects
// and components, a list of them, a plain value and an event list, which it hands to a field
// visitor by name. Counter is a bare target for listeners. Destroys and loads that are queued take
// effect in runFrame, so tests check the state on both sides of that call.
class Linker : public ComponentOf<Linker> {
public:
    Ref<Object> target;
    Ref<Linker> peer;
    std::vector<Ref<Object>> list;
    float speed = 1.5f;
    EventList<> onFire;
    // Stays -1 until awake runs, then becomes 0 for an empty peer or 1 for a set one, so a missing
    // call can be told from one made too early.
    int awakeSawPeer = -1;

    void awake() override { awakeSawPeer = peer ? 1 : 0; }
    // The dump test reads "speed" and "target" back as keys, so renaming them here breaks it.
    void visitFields(FieldVisitor& v) override {
        v.field("target", target);
        v.field("peer", peer);
        v.field("list", list);
        v.field("speed", speed);
        v.field("onFire", onFire);
    }
};

class Counter : public ComponentOf<Counter> {
public:
    int hits = 0;
};

}  // namespace

TEST(SceneCopy, InternalReferencesPointIntoTheCopyExternalOnesAreKept) {
    Engine e(testing_support::quietConfig());
    Object& outside = e.scene().createObject("outside");
    auto& outsideCounter = outside.addComponent<Counter>();

    Object& tpl = e.templates().create("Gate", "Gates/Gate");
    Object& body = e.scene().createStoredObject("Body", &tpl);
    body.node().setLocalPosition({1, 2, 3});
    auto& a = tpl.addComponent<Linker>();
    auto& b = body.addComponent<Linker>();
    a.target = Ref<Object>(body);
    a.peer = Ref<Linker>(b);
    // One entry lies inside the template and one outside, so a single list must have its first
    // element remapped and its second kept.
    a.list = {Ref<Object>(body), Ref<Object>(outside)};
    b.target = Ref<Object>(outside);
    // Differs from the default of 1.5, so a copy that lost the field would show.
    b.speed = 7.0f;
    // The target is passed as a reference and reaches the callback as an argument; a captured b
    // would tie the copy's listener to the template.
    a.onFire.addPersistent(Ref<Linker>(b), [](Linker& l) { l.speed += 1.0f; });
    a.onFire.addPersistent(Ref<Counter>(outsideCounter), [](Counter& c) { ++c.hits; });
    a.onFire.add([] {});  // run-time listener: not copied

    EXPECT_EQ(e.scene().liveObjectCount(), 1u) << "templates are not live";
    EXPECT_EQ(e.templates().load("Gates/Gate"), &tpl);

    Object& copy = e.scene().instantiate(tpl);
    Object* copyBody = copy.findChild("Body");
    ASSERT_NE(copyBody, nullptr);
    auto* ca = copy.getComponent<Linker>();
    auto* cb = copyBody->getComponent<Linker>();
    ASSERT_TRUE(ca && cb);
    EXPECT_EQ(ca->target.get(), copyBody);
    EXPECT_EQ(ca->peer.get(), cb);
    EXPECT_EQ(ca->list[0].get(), copyBody);
    EXPECT_EQ(ca->list[1].get(), &outside);
    EXPECT_EQ(cb->target.get(), &outside);
    EXPECT_EQ(cb->speed, 7.0f);
    EXPECT_EQ(ca->awakeSawPeer, 1) << "awake runs after every reference is remapped";
    EXPECT_EQ(copyBody->node().localPosition(), Vec3(1, 2, 3));
    // Three listeners were added, but just the two persistent ones carry over.
    EXPECT_EQ(ca->onFire.listenerCount(), 2u);

    ca->onFire.invoke();
    EXPECT_EQ(cb->speed, 8.0f) << "the copy's listener calls the copied component";
    EXPECT_EQ(b.speed, 7.0f);
    EXPECT_EQ(outsideCounter.hits, 1);

    // A copy of the live copy remaps again.
    Object& second = e.scene().instantiate(copy, {5, 0, 0}, identityRotation());
    EXPECT_EQ(second.getComponent<Linker>()->target.get(), second.findChild("Body"));
    EXPECT_EQ(second.node().position(), Vec3(5, 0, 0));
    // Five is outside plus two objects in each of the two copies; the template's own pair is not
    // counted.
    EXPECT_EQ(e.scene().liveObjectCount(), 5u);
}

TEST(SceneCopy, StaleReferencesReadEmpty) {
    Engine e(testing_support::quietConfig());
    Object& a = e.scene().createObject("a");
    auto& c = a.addComponent<Counter>();
    Ref<Object> ro(a);
    Ref<Counter> rc(c);
    // A reference held through the base type must go empty together with the typed one.
    Ref<Component> rbase(rc);
    EXPECT_TRUE(ro && rc && rbase);
    e.scene().destroy(a);
    EXPECT_TRUE(ro) << "still there until the end of the frame";
    e.runFrame(0.016f);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rbase);
    // A new object in the same slot does not revive old references.
    Object& b = e.scene().createObject("b");
    // The counter gives the component reference the same chance of being revived as the object
    // reference.
    b.addComponent<Counter>();
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_EQ(ro.get(), nullptr);
}

TEST(SceneCopy, DumpListsObjectsAndFields) {
    Engine e(testing_support::quietConfig());
    Object& a = e.scene().createObject("a");
    a.node().setPosition({1, 0, 0});
    auto& l = a.addComponent<Linker>();
    // The object refers to itself, so the dumped target carries its own name.
    l.target = Ref<Object>(a);
    auto j = dumpScene(e.scene());
    ASSERT_EQ(j["objects"].size(), 1u);
    auto& o = j["objects"][0];
    EXPECT_EQ(o["name"], "a");
    EXPECT_EQ(o["position"]["x"], 1.0f);
    EXPECT_EQ(o["components"][0]["type"], "Linker");
    EXPECT_EQ(o["components"][0]["fields"]["speed"], 1.5f);
    EXPECT_EQ(o["components"][0]["fields"]["target"]["object"], "a");
}

TEST(SceneLoad, ReloadReplacesEveryObjectAtTheEndOfTheFrame) {
    Engine e(testing_support::quietConfig());
    int builds = 0;
    e.registerScene(1, [&](Engine& en) {
        ++builds;
        en.scene().createObject("level");
    });
    e.loadSceneNow(1);
    Ref<Object> first(e.scene().find("level"));
    ASSERT_TRUE(first);
    e.loadScene(1);
    EXPECT_TRUE(first) << "a load waits for the end of the frame";
    e.runFrame(0.016f);
    EXPECT_FALSE(first);
    EXPECT_EQ(builds, 2);
    // The old and new levels share a name, so the count shows that the first was removed and not
    // merely joined by a second.
    EXPECT_EQ(e.scene().liveObjectCount(), 1u);
    EXPECT_NE(e.scene().find("level"), nullptr);
    e.loadSceneNow(7);
    EXPECT_TRUE(e.log().contains("no scene with build index 7"));
}

TEST(EventLists, ListenersOfDestroyedOwnersAreSkipped) {
    Engine e(testing_support::quietConfig());
    Object& a = e.scene().createObject("a");
    Object& b = e.scene().createObject("b");
    std::vector<std::string> calls;
    EventList<int> ev;
    ev.add([&](int v) { calls.push_back("a" + std::to_string(v)); }, Ref<Object>(a));
    ev.add(
        [&](int v) {
            calls.push_back("b" + std::to_string(v));
            e.scene().destroyImmediate(a);  // during the invoke: a is skipped from now on
        },
        Ref<Object>(b));
    ev.add([&](int v) { calls.push_back("free" + std::to_string(v)); });
    ev.invoke(1);
    ev.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "free1", "b2", "free2"}));
    // The listener owned by a no longer counts, which leaves b's and the one without an owner.
    EXPECT_EQ(ev.listenerCount(), 2u);
}
