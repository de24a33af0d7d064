/*
 * Reads path points out of a record's JSON text and writes one back after a move. Reading parses
 * the raw text and needs no kind; writing loads the text into a record made by the kind, changes
 * that record's JSON and loads it again, so the new text holds what the kind accepted. Both
 * address a point by its place in SplinePoints.
 */
#include "editor/spline_handles.hpp"

#include "core/level_editor/level_kind.hpp"
#include "editor/record_json.hpp"
#include "platform/json/json_float.hpp"
#include "platform/json/json_text.hpp"

namespace Tarvok::Editor {

namespace {

const platform::Json* Points(const platform::Json& record) {
    if (!record.is_object()) return nullptr;
    auto it = record.find("SplinePoints");
    return it != record.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

std::vector<platform::Vec3> SplinePointPositions(const std::string& parameters) {
    std::vector<platform::Vec3> out;
    if (parameters.empty()) return out;
    platform::JsonParseResult parsed = platform::parseJson(parameters);
    if (!parsed.ok) return out;
    const platform::Json* points = Points(parsed.value);
    if (points == nullptr) return out;
    for (const platform::Json& point : *points) {
        platform::Vec3 p{0.0f};
        if (point.is_object())
            if (auto pos = point.find("position"); pos != point.end() && pos->is_object()) {
                p.x = pos->value("x", 0.0f);
                p.y = pos->value("y", 0.0f);
                p.z = pos->value("z", 0.0f);
            }
        // A point without a position object still goes in, as the origin, so that indices here
        // match those WithSplinePointPosition takes.
        out.push_back(p);
    }
    return out;
}

std::string WithSplinePointPosition(const Tools::LevelEditor::LevelKind& kind,
                                    const std::string& parameters, size_t index,
                                    platform::Vec3 position) {
    if (!kind.makeRecord) return parameters;
    std::unique_ptr<Tools::LevelEditor::KindRecord> record = kind.makeRecord();
    if (!record->Load(parameters).ok) return parameters;
    // Taken from the loaded record, not from the text, so that fields the text leaves out do not
    // count as changes against the second RecordJson.
    const platform::Json before = RecordJson(record->Fields());
    platform::Json moved = before;
    auto it = moved.find("SplinePoints");
    if (it == moved.end() || !it->is_array() || index >= it->size()) return parameters;
    (*it)[index]["position"] = platform::Json{{"x", platform::jsonFloat(position.x)},
                                              {"y", platform::jsonFloat(position.y)},
                                              {"z", platform::jsonFloat(position.z)}};
    if (!record->LoadJson(moved).ok) return parameters;
    return EditedRecordText(parameters, before, RecordJson(record->Fields()));
}

}  // namespace Tarvok::Editor
