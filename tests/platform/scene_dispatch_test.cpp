// Which components the frame phases call, and finding components by a type they derive from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "support/recorder.hpp"
#include "support/stepped_engine.hpp"

using namespace platform;
using testing_support::Journal;
using testing_support::kFrame;
using testing_support::makeEngine;

namespace {

// Components that write their frame callbacks into a journal; each type overrides a different
// set of them, some through a base, one privately, one behind an unrelated overload.
struct Noting {
    Journal* journal = nullptr;
    std::string tag;
    void note(const char* what) const {
        if (journal) journal->push_back(tag + "." + what);
    }
};

class Quiet : public ComponentOf<Quiet>, public Noting {};

class LateOnly : public ComponentOf<LateOnly>, public Noting {
public:
    void lateUpdate() override { note("late"); }
};

class Stepper : public ComponentOf<Stepper>, public Noting {
public:
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
};

// Inherits its update from a base that is not the component itself.
class SteppingBase : public Component, public Noting {
public:
    void update() override { note("update"); }
};
class InheritsUpdate : public ComponentOf<InheritsUpdate, SteppingBase> {};

class PrivateUpdate : public ComponentOf<PrivateUpdate>, public Noting {
private:
    void update() override { note("update"); }
};

// Hides the callback's name behind another overload without overriding it.
class HidesUpdate : public ComponentOf<HidesUpdate>, public Noting {
public:
    void update(int times) {
        for (int i = 0; i < times; ++i)
            note("update(int)");
    }
};

// Derived from a concrete component without ComponentOf, overriding more than its base.
class StepperWithLate : public Stepper {
public:
    void lateUpdate() override { note("late"); }
};

template <class T>
T& add(Scene& scene, Journal& j, const char* tag) {
    T& c = scene.createObject(tag).addComponent<T>();
    c.journal = &j;
    c.tag = tag;
    return c;
}

}  // namespace

TEST(SceneDispatch, PhasesCallWhatEachTypeOverridesInCreationOrder) {
    struct Case {
        uint8_t phases;
        uint8_t expected;
    };
    const Case cases[] = {
        {Quiet().framePhases(), 0},
        {LateOnly().framePhases(), kLateUpdatePhase},
        {Stepper().framePhases(), kFixedUpdatePhase | kUpdatePhase},
        {InheritsUpdate().framePhases(), kUpdatePhase},
        {PrivateUpdate().framePhases(), kUpdatePhase},
        {StepperWithLate().framePhases(), kAllFramePhases},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(int{cases[i].phases}, int{cases[i].expected}) << "case " << i;
    EXPECT_EQ(HidesUpdate().framePhases() & (kFixedUpdatePhase | kLateUpdatePhase), 0);

    Journal j;
    Engine e = makeEngine();
    Scene& s = e.scene();
    add<LateOnly>(s, j, "late");
    add<Quiet>(s, j, "quiet");
    add<InheritsUpdate>(s, j, "inherits");
    add<Stepper>(s, j, "stepper");
    add<HidesUpdate>(s, j, "hides");
    add<PrivateUpdate>(s, j, "private");
    add<StepperWithLate>(s, j, "both");
    Stepper& gone = add<Stepper>(s, j, "gone");
    add<LateOnly>(s, j, "late2");
    e.runFrame(kFrame);
    j.clear();
    e.runFrame(kFrame);
    const Journal steady{"stepper.fixed",  "both.fixed",     "gone.fixed",  "inherits.update",
                         "stepper.update", "private.update", "both.update", "gone.update",
                         "late.late",      "both.late",      "late2.late"};
    EXPECT_EQ(j, steady);

    // Destroyed, disabled and deactivated components drop out; the others keep their order.
    s.destroy(gone.object());
    e.runFrame(kFrame);
    j.clear();
    s.findObjectOfType<PrivateUpdate>()->setEnabled(false);
    s.find("late")->setActive(false);
    e.runFrame(kFrame);
    EXPECT_EQ(j, (Journal{"stepper.fixed", "both.fixed", "inherits.update", "stepper.update",
                          "both.update", "both.late", "late2.late"}));

    // A newcomer runs after the older ones, from its first frame (once started).
    j.clear();
    s.find("both")->setActive(false);
    add<Stepper>(s, j, "new");
    e.runFrame(kFrame);
    e.runFrame(kFrame);
    EXPECT_EQ(j, (Journal{"stepper.fixed", "inherits.update", "stepper.update", "new.update",
                          "late2.late", "stepper.fixed", "new.fixed", "inherits.update",
                          "stepper.update", "new.update", "late2.late"}));
}

namespace {
// Interfaces the scene's type lookups cast to, one laid out before the component part.
struct Tagged {
    virtual ~Tagged() = default;
    virtual int tagValue() const = 0;
};
struct Scored {
    virtual ~Scored() = default;
    int score = 0;
};

class TaggedFirst : public Tagged, public ComponentOf<TaggedFirst> {
public:
    int value = 1;
    int tagValue() const override { return value; }
};
class ScoredTagged : public ComponentOf<ScoredTagged>, public Scored, public Tagged {
public:
    int tagValue() const override { return 100 + score; }
};
class Plain : public ComponentOf<Plain> {};
}  // namespace

TEST(SceneFinds, CastsToInterfacesWhereverTheySitInTheComponent) {
    Engine e = makeEngine();
    Scene& s = e.scene();
    Object& holder = s.createObject("holder");
    Object& child = s.createObject("child", &holder);
    holder.addComponent<Plain>();
    auto& first = holder.addComponent<TaggedFirst>();
    first.value = 7;
    auto& both = child.addComponent<ScoredTagged>();
    both.score = 5;
    auto& second = s.createObject("other").addComponent<TaggedFirst>();
    second.value = 9;

    // Asked twice: the first answer comes from casting, the second from what it remembered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Tagged* t = holder.getComponent<Tagged>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t, static_cast<Tagged*>(&first));
        EXPECT_EQ(t->tagValue(), 7);
        EXPECT_EQ(child.getComponent<Scored>(), static_cast<Scored*>(&both));
        EXPECT_EQ(child.getComponent<Tagged>()->tagValue(), 105);
        EXPECT_EQ(holder.getComponent<Scored>(), nullptr);
        EXPECT_EQ(componentCast<Plain>(static_cast<Component*>(&first)), nullptr);
        EXPECT_EQ(componentCast<Tagged>(static_cast<Component*>(nullptr)), nullptr);

        std::vector<int> inChildren, scene;
        for (Tagged* x : holder.getComponentsInChildren<Tagged>())
            inChildren.push_back(x->tagValue());
        EXPECT_EQ(inChildren, (std::vector<int>{7, 105}));
        for (const Tagged* x : s.findObjectsOfType<const Tagged>())
            scene.push_back(x->tagValue());
        std::sort(scene.begin(), scene.end());
        EXPECT_EQ(scene, (std::vector<int>{7, 9, 105}));
        EXPECT_EQ(s.findObjectsOfType<Scored>(), (std::vector<Scored*>{&both}));
    }
}

TEST(SceneFinds, AnswersGrowWithNewTypesAndEmptiedListsAndMatchTreeWalks) {
    Engine e = makeEngine();
    Scene& s = e.scene();
    // The first find sees one list of Tagged that empties; the type of a list made while it
    // was empty, and types that come later, are still found.
    Object& early = s.createObject("early");
    early.addComponent<TaggedFirst>().value = 1;
    EXPECT_EQ(s.findObjectsOfType<Tagged>().size(), 1u);
    s.destroyImmediate(early);
    EXPECT_EQ(s.findObjectOfType<Tagged>(), nullptr);
    Object& root = s.createObject("root");
    Object& mid = s.createObject("mid", &root);
    Object& leaf = s.createObject("leaf", &mid);
    Object& off = s.createObject("off", &root);
    Object& going = s.createObject("going", &root);
    Object& below = s.createObject("below", &going);
    Object& outside = s.createObject("outside");
    int value = 0;
    for (Object* o : {&root, &leaf, &off, &below, &outside, &mid})
        o->addComponent<TaggedFirst>().value = ++value;
    leaf.addComponent<ScoredTagged>().score = 5;
    off.setActive(false);
    s.destroy(going);  // queued: a walk down from root skips its tree already

    std::vector<int> walked, found;
    root.forEachComponentInChildren<Tagged>([&](Tagged* t) { walked.push_back(t->tagValue()); });
    s.forEachObjectOfTypeUnder<Tagged>(root, [&](Tagged* t) { found.push_back(t->tagValue()); });
    std::sort(walked.begin(), walked.end());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 6, 105}));
    EXPECT_EQ(found, walked);
    found.clear();
    s.forEachObjectOfTypeUnder<Tagged>(mid, [&](Tagged* t) { found.push_back(t->tagValue()); });
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<int>{2, 6, 105}));
    EXPECT_EQ(s.findObjectsOfType<Tagged>().size(), 6u);  // all but the inactive one

    // A find inside another's callback, for a type never looked for before.
    struct NeverAskedBefore {
        virtual ~NeverAskedBefore() = default;
    };
    int visited = 0;
    s.forEachObjectOfType<Tagged>([&](Tagged*) {
        EXPECT_EQ(s.findObjectOfType<NeverAskedBefore>(), nullptr);
        EXPECT_NE(s.findObjectOfType<Scored>(), nullptr);
        ++visited;
    });
    EXPECT_EQ(visited, 6);
}

TEST(SceneDispatch, RestingComponentsAreSkippedUntilWokenEvenWithinTheFrame) {
    // Wakes `other` from its own update, before `other` comes in the update order.
    class Waker : public ComponentOf<Waker>, public Noting {
    public:
        Component* other = nullptr;
        void update() override {
            note("update");
            if (other) other->setResting(false);
        }
    };
    class Sleeper : public ComponentOf<Sleeper>, public Noting {
    public:
        void fixedUpdate() override { note("fixed"); }
        void update() override { note("update"); }
        void lateUpdate() override { note("late"); }
    };
    Journal j;
    Engine e = makeEngine();
    Scene& s = e.scene();
    Waker& waker = add<Waker>(s, j, "waker");
    Sleeper& sleeper = add<Sleeper>(s, j, "sleeper");
    e.runFrame(kFrame);
    j.clear();
    sleeper.setResting(true);
    e.runFrame(kFrame);
    EXPECT_EQ(j, (Journal{"waker.update"}));

    j.clear();
    waker.other = &sleeper;
    e.runFrame(kFrame);  // woken in the update phase: its update and late update run at once
    EXPECT_EQ(j, (Journal{"waker.update", "sleeper.update", "sleeper.late"}));

    // A copy of a resting component is busy, and resting does not touch the lifecycle.
    sleeper.setResting(true);
    Object& copy = s.instantiate(sleeper.object());
    copy.getComponent<Sleeper>()->tag = "copy";
    EXPECT_TRUE(sleeper.isActiveAndEnabled());
    waker.other = nullptr;
    e.runFrame(kFrame);
    j.clear();
    e.runFrame(kFrame);
    EXPECT_EQ(j, (Journal{"copy.fixed", "waker.update", "copy.update", "copy.late"}));
}

TEST(SceneDispatch, ComponentsWokenAfterAFrameAtRestRunInCreationOrder) {
    // Components that rested through a frame end wait outside the phase lists; woken, each
    // must come back where its creation puts it, whoever wakes it and from where in the walk.
    class Sleeper : public ComponentOf<Sleeper>, public Noting {
    public:
        std::vector<Component*> wake;  // woken from this one's update
        void fixedUpdate() override { note("fixed"); }
        void update() override {
            note("update");
            for (Component* c : wake)
                c->setResting(false);
            wake.clear();
        }
        void lateUpdate() override { note("late"); }
    };
    Journal j;
    Engine e = makeEngine();
    Scene& s = e.scene();
    Sleeper& a = add<Sleeper>(s, j, "a");
    Sleeper& w = add<Sleeper>(s, j, "w");
    Sleeper& b = add<Sleeper>(s, j, "b");
    Sleeper& c = add<Sleeper>(s, j, "c");
    e.runFrame(kFrame);
    for (Sleeper* x : {&a, &b, &c})
        x->setResting(true);
    e.runFrame(kFrame);
    j.clear();
    e.runFrame(kFrame);
    EXPECT_EQ(j, (Journal{"w.fixed", "w.update", "w.late"}));

    // Woken from the middle of the update walk, out of order: the one before the waker has had
    // its turn at the update, the ones after it have not.
    j.clear();
    w.wake = {&c, &a, &b};
    e.runFrame(kFrame);
    EXPECT_EQ(j, (Journal{"w.fixed", "w.update", "b.update", "c.update", "a.late", "w.late",
                          "b.late", "c.late"}));
    j.clear();
    e.runFrame(kFrame);
    EXPECT_EQ(j, (Journal{"a.fixed", "w.fixed", "b.fixed", "c.fixed", "a.update", "w.update",
                          "b.update", "c.update", "a.late", "w.late", "b.late", "c.late"}));

    // Put to rest and woken by the last one within a frame, then a frame at rest and woken by
    // the first one: neither the walk nor the order slips, and nobody runs twice.
    j.clear();
    a.setResting(true);
    b.setResting(true);
    c.wake = {&a, &b};
    e.runFrame(kFrame);
    EXPECT_EQ(j, (Journal{"w.fixed", "c.fixed", "w.update", "c.update", "a.late", "w.late",
                          "b.late", "c.late"}));
    j.clear();
    w.setResting(true);
    b.setResting(true);
    e.runFrame(kFrame);
    j.clear();
    a.wake = {&b, &w};
    e.runFrame(kFrame);
    EXPECT_EQ(j, (Journal{"a.fixed", "c.fixed", "a.update", "w.update", "b.update", "c.update",
                          "a.late", "w.late", "b.late", "c.late"}));
}
