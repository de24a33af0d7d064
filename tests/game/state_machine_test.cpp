// The state machine framework: changes, reverts, names and forwarding.
#include <gtest/gtest.h>

#include "core/states/state_machine.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"

using namespace Tarvok::Tools::States;

namespace {

using Journal = std::vector<std::string>;

class Walk : public State {
public:
    Walk(Journal& j, std::string id) : j_(j), id_(std::move(id)) {}
    void OnStart() override { j_.push_back(id_ + ".start"); }
    void OnUpdate() override { j_.push_back(id_ + ".update"); }
    void OnStop() override { j_.push_back(id_ + ".stop"); }
    void OnDestroyed() override { j_.push_back(id_ + ".destroyed"); }
    void OnDisabled() override { j_.push_back(id_ + ".disabled"); }

protected:
    Journal& j_;
    std::string id_;
};

class Sprint : public Walk {
public:
    using Walk::Walk;
};

// A state that replaces itself from OnUpdate (the machine must keep it alive meanwhile).
class Hop : public Walk {
public:
    Hop(Journal& j, StateMachine& m) : Walk(j, "hop"), m_(m) {}
    void OnUpdate() override {
        m_.ChangeState(std::make_shared<Sprint>(j_, "run"));
        j_.push_back(id_ + ".after-change");  // uses members after its own replacement
    }

private:
    StateMachine& m_;
};

struct Fixture {
    Journal j;
    platform::Engine e;
    StateMachine* m;
    Fixture() {
        e.log().setEcho(false);
        m = &e.scene().createObject("m").addComponent<StateMachine>();
    }
};

}  // namespace

TEST(StateMachine, ChangeToTheSameObjectDoesNothingToAFreshOneOfTheSameClassRestarts) {
    Fixture f;
    auto a = std::make_shared<Walk>(f.j, "a");
    f.m->ChangeState(a);
    f.m->ChangeState(a);
    EXPECT_EQ(f.j, (Journal{"a.start"}));
    EXPECT_EQ(f.m->PrevStateName(), "Empty");

    auto b = std::make_shared<Walk>(f.j, "b");
    f.m->ChangeState(b);
    EXPECT_EQ(f.j, (Journal{"a.start", "a.stop", "b.start"}));
    EXPECT_EQ(f.m->CurrentStateName(), "Walk");
    EXPECT_EQ(f.m->PrevStateName(), "Walk");
    EXPECT_EQ(f.m->previousStateObject(), a);
}

TEST(StateMachine, EmptyingAndReverting) {
    Fixture f;
    EXPECT_EQ(f.m->StateName(), nullptr);
    EXPECT_EQ(f.m->CurrentStateName(), "Empty");
    f.m->RevertState();  // nothing at all: stays empty, no error
    EXPECT_EQ(f.m->CurrentStateName(), "Empty");

    f.m->ChangeState(std::make_shared<Sprint>(f.j, "r"));
    f.m->RevertState();  // no previous state: stops and empties
    EXPECT_EQ(f.j, (Journal{"r.start", "r.stop"}));
    EXPECT_EQ(f.m->StateName(), nullptr);
    f.j.clear();

    auto a = std::make_shared<Walk>(f.j, "a");
    auto b = std::make_shared<Sprint>(f.j, "b");
    f.m->ChangeState(a);
    f.m->ChangeState(b);
    f.m->RevertState();
    f.m->RevertState();  // both fields hold a: stop and restart the same object
    EXPECT_EQ(f.j,
              (Journal{"a.start", "a.stop", "b.start", "b.stop", "a.start", "a.stop", "a.start"}));
    EXPECT_EQ(f.m->currentStateObject(), a);
    EXPECT_EQ(f.m->previousStateObject(), a);

    f.j.clear();
    f.m->ChangeState(nullptr);
    EXPECT_EQ(f.j, (Journal{"a.stop"}));
    EXPECT_EQ(f.m->CurrentStateName(), "Empty");
    EXPECT_EQ(f.m->PrevStateName(), "Walk");
}

TEST(StateMachine, ForwardsFrameCallbacksAndSurvivesSelfReplacement) {
    Fixture f;
    f.e.runFrame(0.02f);  // empty machine: callbacks dropped
    f.m->ChangeState(std::make_shared<Hop>(f.j, *f.m));
    f.e.runFrame(0.02f);
    f.e.runFrame(0.02f);
    EXPECT_EQ(f.j,
              (Journal{"hop.start", "hop.stop", "run.start", "hop.after-change", "run.update"}));
    EXPECT_EQ(f.m->CurrentStateName(), "Sprint");

    f.j.clear();
    f.m->setEnabled(false);
    f.e.scene().destroy(f.m->object());
    f.e.runFrame(0.02f);
    // Disabling and destroying are forwarded; the machine does not stop the state.
    EXPECT_EQ(f.j, (Journal{"run.disabled", "run.destroyed"}));
}
