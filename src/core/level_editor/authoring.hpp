#pragma once
// Authoring-only types of the level tools; nothing reads them while the game runs.
#include <map>
#include <string>

#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/data_asset.hpp"

namespace Tarvok::Tools::LevelEditor {

/// Placement hints on an object template for the object-placing tool.
class LevelObjectAttributes : public platform::ComponentOf<LevelObjectAttributes> {
public:
    bool selectable = true;
    platform::Vec2 Tile{1.0f, 1.0f};
    float Height = 0.0f;
    void visitFields(platform::FieldVisitor& v) override {
        v.field("selectable", selectable);
        v.field("Tile", Tile);
        v.field("Height", Height);
    }
};

/// Folders the object-placing tool offers.
class PrefabPainterSetting : public platform::DataAsset {
public:
    std::map<std::string, std::string> Folders;
    std::string templateFolder;
};

}  // namespace Tarvok::Tools::LevelEditor
