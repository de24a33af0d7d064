// The template files: the shipped ones load without a problem, and the files written when the
// templates moved out of the code still give, field by field, the scene the code built
// (template_migration/: those files, and a hash of each template's dump taken from the code
// before it was removed).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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

uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

TEST(TemplateFiles, TheShippedFilesLoadWithoutAProblem) {
    QuietEngine q;
    const auto read = Content::LoadGameTemplates(q.e, kAssets);
    for (const std::string& p : read.problems)
        ADD_FAILURE() << p;
    EXPECT_FALSE(read.files.empty());
    for (const char* name : {"Player", "Environment", "MultiplierGate", "Finish", "Enemy"})
        EXPECT_NE(q.e.templates().find(name), nullptr) << name;
}

TEST(TemplateFiles, TheMigratedFilesGiveTheTemplatesTheCodeBuilt) {
    std::map<std::string, std::string> expected;  // template -> hash of its dump
    std::ifstream hashes(std::string(kMigration) + "/dump_hashes.txt");
    for (std::string line; std::getline(hashes, line);)
        if (line.size() > 17) expected[line.substr(17)] = line.substr(0, 16);
    ASSERT_FALSE(expected.empty());

    QuietEngine q;
    const auto read = Content::LoadGameTemplates(q.e, kAssets, kMigration);
    for (const std::string& p : read.problems)
        ADD_FAILURE() << p;
    EXPECT_EQ(q.e.templates().names().size(), expected.size());
    for (const auto& [name, hash] : expected) {
        const platform::Object* t = q.e.templates().find(name);
        ASSERT_NE(t, nullptr) << name;
        char text[17];
        std::snprintf(text, sizeof text, "%016llx",
                      static_cast<unsigned long long>(Fnv1a(platform::dumpObject(*t).dump())));
        EXPECT_EQ(text, hash) << name << " is not what the code built";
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
