/*
 * Checks the debug console's text commands, its option list and the lifetime of its options.
 * Options are registered under a category with callbacks: an action only runs, while a value has a
 * getter and a setter. A command is matched to its option, its text is parsed by the option's
 * type, and the setter has the last word on what is stored. The answer carries a success flag and
 * a message, which on success shows the resulting value. An option can also be tied to an owner
 * object and disappears with it.
 */
#include <gtest/gtest.h>

#include "platform/debug/debug_console.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "support/quiet_engine.hpp"

using namespace platform;

namespace {

// The callbacks capture this, so the fixture must stay where it was built; a copy's console would
// still change the original's fields.
struct Fixture {
    DebugConsole console;
    int32_t lastLevel = 0;
    bool tutorialFinished = false;
    int resets = 0;

    Fixture() {
        console.addAction("Set Level", "Reset", [this] { ++resets; });
        // The setter raises negative values to 0, which lets a test see that the console reports
        // the value read back and not the one typed.
        console.addInt(
            "Set Level", "LastLevel", [this] { return lastLevel; },
            [this](int32_t v) { lastLevel = v < 0 ? 0 : v; });
        console.addBool(
            "Set Level", "TutorialFinished", [this] { return tutorialFinished; },
            [this](bool v) { tutorialFinished = v; });
        console.addAction("Level Manager", "FinishGame", [] {});
    }
};

}  // namespace

TEST(DebugConsole, AppliesCommandsAndExplainsRefusals) {
    Fixture f;
    struct Case {
        const char* command;
        bool ok;
        const char* message;
    };
    // The cases run in order on one fixture, so values carry over. The refused commands come after
    // the accepted ones and must change nothing: LastLevel stays at the 0 left by -5 and
    // TutorialFinished at the true left by ON. Messages are matched in part, so a case names only
    // the piece that matters.
    const Case cases[] = {
        {"Set Level/LastLevel=3", true, "Set Level/LastLevel = 3"},
        {" Set Level / LastLevel = +12 ", true, "Set Level/LastLevel = 12"},
        {"Set Level/LastLevel=-5", true, "Set Level/LastLevel = 0"},  // the setter's rule
        {"Set Level/TutorialFinished=true", true, "Set Level/TutorialFinished = true"},
        {"Set Level/TutorialFinished=0", true, "Set Level/TutorialFinished = false"},
        {"Set Level/TutorialFinished=ON", true, "Set Level/TutorialFinished = true"},
        {"Set Level/Reset", true, "Set Level/Reset done"},
        {"Set Level/LastLevel=3.5", false, "\"3.5\" is not a 32-bit integer"},
        {"Set Level/LastLevel=99999999999", false, "is not a 32-bit integer"},
        {"Set Level/LastLevel=", false, "\"\" is not a 32-bit integer"},
        {"Set Level/LastLevel", false, "needs an integer value"},
        {"Set Level/TutorialFinished=maybe", false, "\"maybe\" is not true or false"},
        {"Set Level/Reset=1", false, "is an action and takes no value"},
        {"Set Level/Nope=1", false, "unknown debug option \"Set Level/Nope\""},
        {"Settings/LastLevel=1", false, "unknown debug option \"Settings/LastLevel\""},
        {"LastLevel=1", false, "write it as Category/Option"},
    };
    for (const Case& c : cases) {
        DebugApplyResult r = f.console.apply(c.command);
        EXPECT_EQ(r.ok, c.ok) << c.command;
        EXPECT_NE(r.message.find(c.message), std::string::npos)
            << c.command << " gave: " << r.message;
    }
    // Reset ran once; the form with a value was refused without running the action.
    EXPECT_EQ(f.resets, 1);
    EXPECT_EQ(f.lastLevel, 0);
    EXPECT_TRUE(f.tutorialFinished);
}

TEST(DebugConsole, ListsOptionsByCategoryWithTheirValues) {
    Fixture f;
    // Set after the options were registered, so the 4 in the list shows that getters are called
    // when listing.
    f.lastLevel = 4;
    // Added later but kept with its category; re-adding replaces in place.
    f.console.addInt(
        "Settings", "Money", [] { return 10; }, [](int32_t) {});
    f.console.addAction("Set Level", "Extra", [] {});
    f.console.addAction("Set Level", "Reset", [&f] { f.resets += 10; });
    EXPECT_EQ(f.console.list(), (std::vector<std::string>{
                                    "Set Level/Reset (action)",
                                    "Set Level/LastLevel = 4",
                                    "Set Level/TutorialFinished = false",
                                    "Set Level/Extra (action)",
                                    "Level Manager/FinishGame (action)",
                                    "Settings/Money = 10",
                                }));
    f.console.apply("Set Level/Reset");
    // Exactly 10 means that only the replacement ran. With the first action still in place it
    // would be 1, or 11 if both had run.
    EXPECT_EQ(f.resets, 10);
    // Listing and applying have worked up to here without start().
    EXPECT_FALSE(f.console.isStarted());
    f.console.start();
    EXPECT_TRUE(f.console.isStarted());
}

TEST(DebugConsole, OptionsGoAwayWithTheirOwner) {
    Engine engine(testing_support::quietConfig());
    Object& owner = engine.scene().createObject("level manager");
    int finishes = 0;
    // The last argument names the owner whose lifetime the option follows.
    engine.debugConsole().addAction(
        "Level Manager", "FinishGame", [&] { ++finishes; }, Ref<Object>(owner).base());
    EXPECT_TRUE(engine.debugConsole().apply("Level Manager/FinishGame").ok);
    // Destroyed at once and not at the end of a frame, so the very next command must be refused.
    // The count stays at 1, which shows that the callback is not run after its owner is gone.
    engine.scene().destroyImmediate(owner);
    EXPECT_FALSE(engine.debugConsole().apply("Level Manager/FinishGame").ok);
    EXPECT_TRUE(engine.debugConsole().list().empty());
    EXPECT_EQ(finishes, 1);
}
