// The template files: loaded, they give the templates the code built, field by field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/code_templates.hpp"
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

struct QuietEngine {
    platform::Engine e;
    QuietEngine() { e.log().setEcho(false); }
    ~QuietEngine() { Main::CORE::Clear(); }
};

// The first few places where two dumps differ, as JSON patch paths.
std::string Differences(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    const nlohmann::json patch = nlohmann::json::diff(nlohmann::json(a), nlohmann::json(b));
    std::string out;
    for (size_t i = 0; i < patch.size() && i < 8; ++i)
        out += patch[i].dump() + "\n";
    return out;
}

TEST(TemplateFiles, LoadedTemplatesEqualTheBuiltOnes) {
    QuietEngine built, loaded;
    const auto files = Content::BuildTemplatesInCode(built.e, kAssets);
    const auto problems = Content::LoadGameTemplates(loaded.e, kAssets);
    for (const std::string& p : problems)
        ADD_FAILURE() << p;
    size_t compared = 0;
    for (const auto& file : files)
        for (const std::string& name : file.templates) {
            platform::Object* a = built.e.templates().find(name);
            platform::Object* b = loaded.e.templates().find(name);
            ASSERT_NE(a, nullptr) << name;
            ASSERT_NE(b, nullptr) << name << " is not in " << file.file;
            const auto da = platform::dumpObject(*a);
            const auto db = platform::dumpObject(*b);
            EXPECT_TRUE(da == db) << name << " differs:\n" << Differences(da, db);
            ++compared;
        }
    EXPECT_EQ(loaded.e.templates().names().size(), compared);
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
