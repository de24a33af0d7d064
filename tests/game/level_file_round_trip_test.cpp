// Level files read and written again: the same file, whatever the floats and rotations.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../platform/support/quiet_engine.hpp"
#include "content/game_templates.hpp"
#include "core/level_editor/level_file.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/template_library.hpp"

using namespace Tarvok::Tools::LevelEditor;

namespace {

struct RoundTrip {
    platform::Engine engine{testing_support::quietConfig()};
    RoundTrip() { engine.templates().create("Plain"); }
    std::string cycle(const std::string& text) {
        LevelFileResult r = ParseLevel(text, engine);
        EXPECT_TRUE(r.ok()) << ::testing::PrintToString(r.describe("level.json"));
        return r.level ? SaveLevel(*r.level) : std::string();
    }
};

}  // namespace

TEST(LevelFileRoundTrip, SavedLevelsReadAndSaveToTheSameBytes) {
    // Rotations a little off unit length (as an editor leaves them after a few turns), and
    // floats with no short double: each cycle used to renormalise by one unit in the last
    // place and print seventeen digits.
    const std::string level = R"({"levelObjects": [
        {"Object": "Plain", "RootTransfrom": {
            "LocalPosition": {"x": 0.1, "y": -1.7, "z": 1e-7},
            "LocalRotation": {"x": 0.3, "y": 0.5, "z": 0.1, "w": 0.8062258},
            "LocalScale": {"x": 0.3333333, "y": 3.4028235e38, "z": -0.0}}},
        {"Object": "Plain", "ChildTransfrom": {
            "LocalRotation": {"x": 0.70710677, "y": 0, "z": 0, "w": 0.70710677}}},
        {"Object": "Plain", "RootTransfrom": {"LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 0}}}
    ]})";
    RoundTrip t;
    const std::string first = t.cycle(level);
    std::string text = first;
    for (int i = 0; i < 4; ++i) {
        text = t.cycle(text);
        ASSERT_EQ(text, first) << "cycle " << i + 2;
    }
    for (const char* shortest :
         {"\"x\": 0.1,", "\"y\": -1.7,", "\"z\": 1e-07", "\"w\": 0.8062258", "\"x\": 0.3333333,"})
        EXPECT_NE(first.find(shortest), std::string::npos) << shortest << "\n" << first;
    EXPECT_EQ(first.find("00000"), std::string::npos) << first;
    EXPECT_EQ(first.find("99999"), std::string::npos) << first;
}

TEST(LevelFileRoundTrip, ShippedLevelsAreFixedPointsOfASave) {
    RoundTrip t;
    Tarvok::Content::LoadGameTemplates(t.engine, std::string(TARVOK_SOURCE_DIR) + "/assets");
    const std::string dir = std::string(TARVOK_SOURCE_DIR) + "/assets/levels";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        LevelFileResult read = LoadLevelFile(entry.path().string(), t.engine);
        if (!read.level) continue;
        ++files;
        EXPECT_TRUE(read.ok()) << entry.path();
        const std::string saved = SaveLevel(*read.level);
        EXPECT_EQ(t.cycle(saved), saved) << entry.path();
    }
    EXPECT_GT(files, 0);
}
