// Frame routines: each wait, stopping by handle, by owner and by deactivation.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "platform/engine/engine.hpp"
#include "platform/memory/block_pool.hpp"
#include "platform/routine/scheduler.hpp"
#include "platform/scene/scene.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

using Journal = std::vector<std::string>;

class Host : public ComponentOf<Host> {
public:
    // Read without a check in every phase, so it must be set before the first frame runs.
    Journal* j = nullptr;
    void fixedUpdate() override { j->push_back("fixed"); }
    void update() override { j->push_back("update"); }
    void lateUpdate() override { j->push_back("late"); }
};

// Notes the frame in which each wait ends. The references are used again after every wait, so the
// journal and the engine must outlive the routine.
Routine waits(Journal& j, Engine& e) {
    j.push_back("begin");
    co_await NextFrame{};
    j.push_back("next-frame@" + std::to_string(e.time().frameCount));
    co_await NextPhysicsStep{};
    j.push_back("physics@" + std::to_string(e.time().frameCount));
    co_await EndOfFrame{};
    j.push_back("end-of-frame@" + std::to_string(e.time().frameCount));
    co_await WaitSeconds{0.3f};
    j.push_back("seconds@" + std::to_string(e.time().frameCount));
}

// Counts once when started and once per resume, and ends only by being stopped: after k frames n
// is k + 1.
Routine counter(int& n) {
    for (;;) {
        ++n;
        co_await NextFrame{};
    }
}

struct Fixture {
    Journal j;
    Engine e;
    Host* host;
    Fixture() : e(testing_support::quietConfig(0.1f)) {
        Object& o = e.scene().createObject("host");
        host = &o.addComponent<Host>();
        host->j = &j;
    }
    void frame() { e.runFrame(0.1f); }  // 10 frames per second, one physics step each
};

}  // namespace

TEST(Routines, EachWaitResumesAtItsPointInTheFrame) {
    Fixture f;
    f.frame();  // frame 1: host started
    // Drops the entries of frame 1, so the journal below starts with the routine.
    f.j.clear();
    f.host->startRoutine(waits(f.j, f.e));
    EXPECT_EQ(f.j, (Journal{"begin"})) << "runs at once up to its first wait";
    f.frame();  // frame 2
    f.frame();  // frame 3
    // NextFrame resumes after update, NextPhysicsStep after the fixed step and EndOfFrame after
    // late update. The physics wait begins when frame 2's step is already over, so it ends in
    // frame 3.
    Journal expected{"begin", "fixed",     "update", "next-frame@2", "late",
                     "fixed", "physics@3", "update", "late",         "end-of-frame@3"};
    EXPECT_EQ(f.j, expected);
    f.j.clear();
    for (int i = 0; i < 3; ++i)
        f.frame();  // 0.3 s of scaled time: frames 4, 5, 6
    // The timed wait ends ahead of late update, so "late" is still the last entry.
    EXPECT_EQ(f.j.back(), "late");
    EXPECT_NE(std::find(f.j.begin(), f.j.end(), "seconds@6"), f.j.end());
    EXPECT_EQ(f.e.routines().runningCount(), 0u);
}

TEST(Routines, WaitSecondsUsesScaledTime) {
    Fixture f;
    f.frame();
    // Each frame of 0.1 s now counts as 0.05 s, so a wait of 0.1 s needs two frames instead of
    // one.
    f.e.time().timeScale = 0.5f;
    bool done = false;
    auto r = [](bool& d) -> Routine {
        co_await WaitSeconds{0.1f};
        d = true;
    };
    f.host->startRoutine(r(done));
    f.frame();
    EXPECT_FALSE(done);
    f.frame();
    EXPECT_TRUE(done);
}

TEST(Routines, StoppedByHandleByOwnerByDeactivationAndDestroy) {
    Fixture f;
    f.frame();
    int a = 0, b = 0;
    RoutineHandle ha = f.host->startRoutine(counter(a));
    f.host->startRoutine(counter(b));
    f.frame();
    // One count from the start, which runs to the first wait, and one from the frame.
    EXPECT_EQ(a, 2);
    f.host->stopRoutine(ha);
    EXPECT_FALSE(f.e.routines().running(ha));
    f.frame();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);

    f.host->object().setActive(false);
    f.frame();
    EXPECT_EQ(b, 3) << "deactivating the object stops its routines";
    f.host->object().setActive(true);
    f.frame();
    EXPECT_EQ(b, 3) << "and they do not come back";

    int c = 0;
    f.host->startRoutine(counter(c));
    // The object is not removed at once: c is 1 from the start, rises to 2 in the coming frame and
    // stays there in the one after.
    f.e.scene().destroy(f.host->object());
    f.frame();
    f.frame();
    EXPECT_EQ(c, 2) << "ran in the frame of the destroy, then stopped";
    EXPECT_EQ(f.e.routines().runningCount(), 0u);
}

TEST(Routines, ARoutineMayStopItselfAndInactiveObjectsCannotStartOne) {
    Fixture f;
    f.frame();
    // Passed by reference because startRoutine returns the handle only after the routine has run
    // to its first wait; by the time the routine resumes and reads it, the handle is set.
    RoutineHandle self;
    int steps = 0;
    auto r = [](Host& h, RoutineHandle& me, int& n) -> Routine {
        ++n;
        co_await NextFrame{};
        ++n;
        h.stopRoutine(me);  // destroyed once it suspends
        co_await NextFrame{};
        ++n;
    };
    self = f.host->startRoutine(r(*f.host, self, steps));
    f.frame();
    f.frame();
    // The stop lets the running code go on to its next wait and no further, so the third increment
    // never happens.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(f.e.routines().runningCount(), 0u);

    f.host->object().setActive(false);
    int n = 0;
    // The refusal shows as an empty handle, and the body does not run even up to its first wait.
    EXPECT_TRUE(f.host->startRoutine(counter(n)).empty());
    EXPECT_EQ(n, 0);
}

TEST(Routines, ARoutineStartedInAReusedSlotRunsOncePerPass) {
    Fixture f;
    f.frame();
    int cRuns = 0;
    RoutineHandle b;
    auto waitForever = []() -> Routine {
        for (;;)
            co_await EndOfFrame{};
    };
    auto c = [](int& runs) -> Routine {
        for (;;) {
            ++runs;
            co_await EndOfFrame{};
        }
    };
    // The routine reaches its captures through this lambda object, so the object has to stay alive
    // until the routine has ended.
    auto a = [&]() -> Routine {
        co_await EndOfFrame{};
        f.host->stopRoutine(b);          // frees b's slot at once...
        f.host->startRoutine(c(cRuns));  // ...and c takes it
    };
    // Started before b, so b's slot should still lie ahead when a resumes. A pass that walked on
    // into the reused slot would resume c a second time, and cRuns would be 2.
    f.host->startRoutine(a());
    b = f.host->startRoutine(waitForever());
    f.frame();
    EXPECT_EQ(cRuns, 1) << "started during the pass: runs to its first wait, not again";
    f.frame();
    EXPECT_EQ(cRuns, 2);
}

namespace {

// Fills a local block of `Bytes` with its own mark, waits `frames` frames and says whether the
// block still holds the mark: routines whose frames shared storage would overwrite each other.
template <size_t Bytes>
Routine holdsItsLocals(int mark, int frames, int& intact, int& broken) {
    // Still needed after the waits, so the block is kept in the routine's frame, and `Bytes` sets
    // how large that frame is.
    unsigned char block[Bytes];
    std::fill(std::begin(block), std::end(block), static_cast<unsigned char>(mark));
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
    const bool kept = std::all_of(std::begin(block), std::end(block), [&](unsigned char b) {
        return b == static_cast<unsigned char>(mark);
    });
    // The conditional yields the chosen counter itself, so exactly one of the two goes up per
    // finished routine.
    ++(kept ? intact : broken);
}

}  // namespace

// Frames of ended routines are handed to new ones: routines of several frame sizes (one above
// the pooled sizes) start and end in overlapping waves, and each keeps its own locals.
TEST(Routines, FramesOfEndedRoutinesServeNewOnesWithoutSharing) {
    Fixture f;
    f.frame();
    int intact = 0, broken = 0, started = 0;
    for (int wave = 0; wave < 6; ++wave) {
        for (int i = 0; i < 8; ++i) {
            // 48 routines are started in all, so each has a mark of its own, never 0 and small
            // enough for one byte.
            const int mark = 1 + (started++ % 250);
            // Lives of one to four frames, shifted with the wave: the first routine waits one
            // frame in wave 0 and two in wave 1. Frames of each size are thus freed while others
            // are still in use.
            const int frames = 1 + (i + wave) % 4;
            switch (i % 4) {
                case 0:
                    f.host->startRoutine(holdsItsLocals<24>(mark, frames, intact, broken));
                    break;
                case 1:
                    f.host->startRoutine(holdsItsLocals<200>(mark, frames, intact, broken));
                    break;
                case 2:
                    f.host->startRoutine(holdsItsLocals<1500>(mark, frames, intact, broken));
                    break;
                default:
                    f.host->startRoutine(holdsItsLocals<4000>(mark, frames, intact, broken));
                    break;
            }
        }
        f.frame();
    }
    // The longest wait is four frames and the last wave has already had one, so six more finish
    // everything.
    for (int i = 0; i < 6; ++i)
        f.frame();
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(intact, started);
    EXPECT_EQ(f.e.routines().runningCount(), 0u);

    if (!BlockPool::pooling()) GTEST_SKIP() << "sanitizer build: frames are not pooled";
    // Ended frames wait on the lists; a new routine of a pooled size takes one of them, one
    // above the pooled sizes never does.
    const size_t idle = BlockPool::idleBlocks();
    EXPECT_GT(idle, 0u);
    int sink = 0;
    f.host->startRoutine(holdsItsLocals<200>(1, 3, sink, sink));
    EXPECT_EQ(BlockPool::idleBlocks(), idle - 1);
    f.host->startRoutine(holdsItsLocals<4000>(1, 3, sink, sink));
    EXPECT_EQ(BlockPool::idleBlocks(), idle - 1);
    // Stopping a suspended routine hands back its frame too. Only the 200-byte one came from the
    // lists, so the count returns to exactly `idle`.
    f.host->stopAllRoutines();
    EXPECT_EQ(BlockPool::idleBlocks(), idle);
}

// Each object's routines are its own: destroying or deactivating one stops only those, among
// many objects whose routines come and go (slots reused, objects' slots reused).
TEST(Routines, AnObjectGoingStopsItsOwnRoutinesOnly) {
    Fixture f;
    f.frame();
    constexpr int kHosts = 6;
    std::vector<Host*> hosts;
    std::vector<int> counts(kHosts * 2, 0);
    for (int i = 0; i < kHosts; ++i) {
        Object& o = f.e.scene().createObject("h" + std::to_string(i));
        hosts.push_back(&o.addComponent<Host>());
        hosts.back()->j = &f.j;
    }
    f.frame();
    for (int i = 0; i < kHosts; ++i) {
        hosts[i]->startRoutine(counter(counts[2 * i]));
        hosts[i]->startRoutine(counter(counts[2 * i + 1]));
    }
    // A routine whose slot is given back and taken again by another object's.
    int stopped = 0;
    RoutineHandle gone = hosts[0]->startRoutine(counter(stopped));
    hosts[0]->stopRoutine(gone);
    int reused = 0;
    hosts[5]->startRoutine(counter(reused));

    f.e.scene().destroy(hosts[2]->object());
    hosts[4]->object().setActive(false);
    hosts[1]->stopAllRoutines();
    f.frame();  // the destroy happens at the end of this frame
    f.frame();
    f.frame();
    const std::vector<int> expected = {4, 4, 1, 1, 2, 2, 4, 4, 1, 1, 4, 4};
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(reused, 4);
    EXPECT_EQ(stopped, 1);

    // A new object in the destroyed one's slot starts with no routines of the old one.
    Object& again = f.e.scene().createObject("again");
    auto& host = again.addComponent<Host>();
    host.j = &f.j;
    f.frame();
    int fresh = 0;
    host.startRoutine(counter(fresh));
    f.e.scene().destroy(hosts[0]->object());
    f.frame();
    f.frame();
    EXPECT_EQ(fresh, 3);
    EXPECT_EQ(counts[0], 6) << "ran in the frame of its destroy, then stopped";
}
