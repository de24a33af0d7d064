// The template files: the shipped ones load without a problem, and the files written from the
// templates the code built, when they moved out of the code (template_migration/), still read
// back field by field to what the code built.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/game_templates.hpp"
#include "content/template_files.hpp"
#include "core/main/core.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/dump.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/template_library.hpp"

using namespace Tarvok;

namespace {

constexpr const char* kAssets = TARVOK_SOURCE_DIR "/assets";
constexpr const char* kMigration = TARVOK_SOURCE_DIR "/tests/game/template_migration";

struct QuietEngine {
    platform::Engine e;
    QuietEngine() { e.log().setEcho(false); }
    ~QuietEngine() { Main::CORE::Clear(); }
};

TEST(TemplateFiles, TheShippedFilesLoadWithoutAProblem) {
    QuietEngine q;
    const auto read = Content::LoadGameTemplates(q.e, kAssets);
    for (const std::string& p : read.problems)
        ADD_FAILURE() << p;
    EXPECT_FALSE(read.files.empty());
    for (const char* name : {"Player", "Environment", "MultiplierGate", "Finish", "Enemy"})
        EXPECT_NE(q.e.templates().find(name), nullptr) << name;
}

// The files hold every field a template's components had as the code built them that differs
// from a fresh component's: read back and written again through the same field lists, they
// come out as they are, so the loaded templates have the fields the built ones had. (Fields
// added to a component since keep their defaults and are not written.)
TEST(TemplateFiles, TheMigratedFilesReadBackToWhatTheCodeBuilt) {
    QuietEngine q;
    const auto read = Content::LoadGameTemplates(q.e, kAssets, kMigration);
    for (const std::string& p : read.problems)
        ADD_FAILURE() << p;
    ASSERT_FALSE(read.files.empty());
    for (const auto& file : read.files) {
        std::vector<std::string> problems;
        const std::string text = Content::TemplateFileText(q.e, file, problems);
        EXPECT_TRUE(problems.empty()) << file.file;
        std::ifstream in(std::string(kMigration) + "/" + file.file, std::ios::binary);
        const std::string built{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(text == built) << file.file << " does not read back as the code built it";
    }
}

// A file that does not parse is named and gives no templates; the other files still load.
TEST(TemplateFiles, AnUnreadableFileLeavesTheOthersLoaded) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tarvok-templates-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.json") << R"({"templates": [{"name": "Plain"}]})";
    std::ofstream(dir / "b.json") << R"({"templates": [{"name": "Broken",)";
    QuietEngine q;
    const auto read = Content::ReadTemplateFiles(q.e, dir.string());
    std::filesystem::remove_all(dir);
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].rfind((dir / "b.json").string() + ": ", 0), 0u) << read.problems[0];
    EXPECT_NE(q.e.templates().find("Plain"), nullptr);
    EXPECT_EQ(q.e.templates().find("Broken"), nullptr);
}

}  // namespace
