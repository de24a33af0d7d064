/*
 * Checks that RemoteConfig reads typed values from JSON text and gives the caller's default when a
 * key is missing, has the wrong type or comes from text that could not be parsed. The fixture
 * hands its own Log to the config, so the tests judge the reporting by counting lines per level
 * and searching their text. A test usually writes a temporary file, loads it and then queries;
 * teardown removes the file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/services/log.hpp"
#include "platform/services/remote_config.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        // The process id keeps test programs running at the same time from overwriting each
        // other's file.
        file = fs::temp_directory_path() / ("tarvok-remote-" + std::to_string(getpid()) + ".json");
    }
    void TearDown() override { fs::remove(file); }
    void writeFile(const std::string& text) { std::ofstream(file) << text; }
    size_t count(LogLevel level) const {
        size_t n = 0;
        for (const auto& l : log.lines())
            n += l.level == level;
        return n;
    }

    // Must stay above `config`: members are initialised in order of declaration, and `config` is
    // built from this log.
    Log log;
    fs::path file;
    RemoteConfig config{log};
};

}  // namespace

TEST_F(RemoteConfigTest, ReadsPresentKeysAndDefaultsTheMissingOnes) {
    writeFile(R"({"GateVariant": 2, "Debugger": true, "Fire Rate_Prices": "10*20*40",
                  "Whole": 3.0, "Negative": -7})");
    ASSERT_TRUE(config.loadFile(file));
    EXPECT_EQ(config.getInt("GateVariant", 0), 2);
    EXPECT_TRUE(config.getBool("Debugger", false));
    EXPECT_EQ(config.getString("Fire Rate_Prices", ""), "10*20*40");
    // A number written as 3.0 has no fraction and counts as an integer; 2.5 in the next test does
    // not.
    EXPECT_EQ(config.getInt("Whole", 0), 3);
    EXPECT_EQ(config.getInt("Negative", 0), -7);
    EXPECT_EQ(config.getString("RemoteStringExample", "Text from remote"), "Text from remote");
    EXPECT_FALSE(config.getBool("RemoteBoolExample", false));
    EXPECT_EQ(config.getInt("Missing", 5), 5);
    EXPECT_EQ(count(LogLevel::Warning) + count(LogLevel::Error), 0u);
}

TEST_F(RemoteConfigTest, WrongTypeGivesTheDefaultAndIsReportedOncePerKey) {
    writeFile(R"({"GateVariant": "2", "Debugger": 1, "Text": 5, "Half": 2.5,
                  "Huge": 3000000000, "List": [1, 2]})");
    ASSERT_TRUE(config.loadFile(file));
    // Three rounds over six bad keys make 18 failed reads but may leave only six warnings. "Huge"
    // fails because 3000000000 is above the 32-bit limit of 2147483647.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(config.getInt("GateVariant", 7), 7);
        EXPECT_FALSE(config.getBool("Debugger", false));
        EXPECT_EQ(config.getString("Text", "d"), "d");
        EXPECT_EQ(config.getInt("Half", 7), 7);
        EXPECT_EQ(config.getInt("Huge", 7), 7);
        EXPECT_EQ(config.getString("List", "d"), "d");
    }
    EXPECT_EQ(count(LogLevel::Warning), 6u);
    EXPECT_TRUE(log.contains("\"GateVariant\" should be a 32-bit integer but is a string"));
    EXPECT_TRUE(log.contains(file.string()));
}

TEST_F(RemoteConfigTest, NoFileGivesDefaultsWithoutAnError) {
    // Puts a value in first, so the 0 read below shows that loading an absent file also drops what
    // was there.
    config.loadText(R"({"GateVariant": 4})", "earlier");
    EXPECT_TRUE(config.loadFile(file.string() + ".absent"));
    EXPECT_EQ(config.getInt("GateVariant", 0), 0);
    EXPECT_EQ(count(LogLevel::Error), 0u);
}

TEST_F(RemoteConfigTest, MalformedFileIsReportedWithItsPlaceAndGivesDefaults) {
    // In turn: a broken literal, a root that is not an object, empty text, and a second value
    // after the first.
    const char* cases[] = {"{\"GateVariant\": 2,\n \"Debugger\": tru }", "[1, 2]", "",
                           "{\"a\": 1} {\"b\": 2}"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Without this the error count would include the cases before.
        log.clear();
        writeFile(text);
        EXPECT_FALSE(config.loadFile(file));
        EXPECT_EQ(config.getInt("GateVariant", 9), 9);
        ASSERT_EQ(count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.contains("remote configuration " + file.string()));
    }
    writeFile("{\"GateVariant\": 2,\n \"Debugger\": tru }");
    config.loadFile(file);
    EXPECT_TRUE(log.contains("line 2, column"));
}
