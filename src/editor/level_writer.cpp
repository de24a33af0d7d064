/*
 * Builds the text of a level file from the editor's records. WriteLevelFile makes one JSON object
 * per record, in list order, using placement for the two transforms and parameters for the
 * embedded record text.
 */
#include "editor/level_writer.hpp"

#include "platform/json/json_float.hpp"
#include "platform/json/json_text.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Editor {

namespace {

using platform::Json;
using platform::jsonFloat;
using Tools::LevelEditor::LevelObject;
using Tools::LevelEditor::TransformInfo;

Json vec3(const platform::Vec3& v) {
    return Json{{"x", jsonFloat(v.x)}, {"y", jsonFloat(v.y)}, {"z", jsonFloat(v.z)}};
}

Json placement(const TransformInfo& t) {
    const platform::Quat& q = t.LocalRotation;
    return Json{{"LocalPosition", vec3(t.LocalPosition)},
                {"LocalRotation", Json{{"x", jsonFloat(q.x)},
                                       {"y", jsonFloat(q.y)},
                                       {"z", jsonFloat(q.z)},
                                       {"w", jsonFloat(q.w)}}},
                {"LocalScale", vec3(t.LocalScale)}};
}

// The record as an object where its text is one; any other text is kept as it is, so nothing
// the file held is lost.
Json parameters(const std::string& text) {
    // Empty text is written as an empty string and never reaches the parser.
    if (text.empty()) return text;
    platform::JsonParseResult parsed = platform::parseJson(text);
    // Valid JSON is not enough: [1,2] parses, but is no object and is written as the string it
    // was.
    if (parsed.ok && parsed.value.is_object()) return std::move(parsed.value);
    return text;
}

}  // namespace

std::string WriteLevelFile(const std::vector<LevelObject>& objects) {
    Json list = Json::array();
    for (const LevelObject& lo : objects) {
        const platform::Object* tpl = lo.Object.get();
        Json j = Json::object();
        // A loaded template gives its own name. Without one the name kept in the record is used,
        // so an object whose template is not loaded still keeps its reference.
        j["Object"] = tpl ? tpl->name() : lo.templateName;
        j["ActiveSelf"] = lo.ActiveSelf;
        j["ParametersJSON"] = parameters(lo.ParametersJSON);
        j["RootTransfrom"] = placement(lo.RootTransfrom);
        j["ChildTransfrom"] = placement(lo.ChildTransfrom);
        list.push_back(std::move(j));
    }
    return Json{{"levelObjects", std::move(list)}}.dump(4) + "\n";
}

}  // namespace Tarvok::Editor
