#pragma once
// The level data format: a level is an ordered list of placed objects.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/scene/data_asset.hpp"
#include "platform/scene/fields.hpp"
#include "platform/scene/ref.hpp"

namespace Tarvok::Tools::LevelEditor {

/// A local placement.
struct TransformInfo {
    platform::Vec3 LocalPosition{0.0f};
    platform::Quat LocalRotation = platform::identityRotation();
    platform::Vec3 LocalScale{1.0f};

    void visitFields(platform::FieldVisitor& v) {
        v.field("LocalPosition", LocalPosition);
        v.field("LocalRotation", LocalRotation);
        v.field("LocalScale", LocalScale);
    }
};

/// One placed object of a level.
struct LevelObject {
    /// The template to place (in files: the template's name).
    platform::Ref<platform::Object> Object;
    /// Whether the placed object is active after loading.
    bool ActiveSelf = true;
    /// The kind's parameter record as JSON (empty for templates without parameters).
    std::string ParametersJSON;
    /// Placement of the placed object, relative to the level parent.
    TransformInfo RootTransfrom;
    /// Placement of the placed object's first child, relative to the placed object.
    TransformInfo ChildTransfrom;

    /// Name of the template as written in the file (kept for messages and saving).
    std::string templateName;
    /// Index of the object in its level file, which messages name; -1 when the object was not
    /// read from a file. The file reader has already reported the problems of such an object.
    int fileIndex = -1;
};

/// A level data asset.
class LevelData : public platform::DataAsset {
public:
    std::vector<LevelObject> levelObjects;
};

/// Implemented by every track object kind that carries parameters.
class ILevelObject {
public:
    virtual ~ILevelObject() = default;
    /// The kind's parameter record as indented JSON.
    virtual std::string SaveParameters() = 0;
    /// Takes the record from JSON text: present keys overwrite, missing keys keep their
    /// values. Returns an empty string, or what was wrong (the record is then unchanged).
    /// The level reader tries each record of a file on a stored copy of its template, once
    /// per template and text: on such a copy the answer depends on the text alone, and
    /// nothing outside the copy changes.
    virtual std::string LoadParameters(const std::string& json) = 0;
};

}  // namespace Tarvok::Tools::LevelEditor
