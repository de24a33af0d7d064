// A level record places its object's first child too. Every shipped level's child placement
// must leave that child where its template puts it: a mismatch moves a part of the object off
// its place (a floor mat pulled into a cube on the entry line, say).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../platform/support/quiet_engine.hpp"
#include "content/game_templates.hpp"
#include "core/level_editor/level_file.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/template_library.hpp"

namespace {

const std::string kAssets = std::string(TARVOK_SOURCE_DIR) + "/assets";

bool Near(const platform::Vec3& a, const platform::Vec3& b) {
    return glm::length(a - b) < 1e-4f;
}

}  // namespace

TEST(LevelChildPlacement, NoShippedLevelMovesATemplatePartOffItsPlace) {
    platform::Engine engine(testing_support::quietConfig());
    Tarvok::Content::LoadGameTemplates(engine, kAssets);
    int levels = 0;
    for (int n = 0;; ++n) {
        const std::string file = kAssets + "/levels/Level " + std::to_string(n) + ".json";
        if (!std::filesystem::exists(file)) break;
        ++levels;
        auto result = Tarvok::Tools::LevelEditor::LoadLevelFile(file, engine);
        ASSERT_TRUE(result.level) << file;
        int index = 0;
        for (const auto& lo : result.level->levelObjects) {
            const platform::Object* tpl = lo.Object.get();
            ASSERT_NE(tpl, nullptr) << file << ": object " << index;
            if (tpl->childCount() > 0) {
                const platform::Object& first = tpl->child(0);
                const auto& placed = lo.ChildTransfrom;
                const platform::Node& node = first.node();
                const bool same =
                    Near(placed.LocalPosition, node.localPosition()) &&
                    Near(placed.LocalScale, node.localScale()) &&
                    glm::abs(glm::dot(placed.LocalRotation, node.localRotation())) > 1.0f - 1e-5f;
                EXPECT_TRUE(same) << file << ": object " << index << " (" << lo.templateName
                                  << "): its child placement moves \"" << first.name()
                                  << "\" off its place";
            }
            ++index;
        }
    }
    EXPECT_GE(levels, 24);
}
