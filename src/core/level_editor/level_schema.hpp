#pragma once
// The schema of the level records, read from the kind registry: what `tarvok level schema`
// prints, and what the level generator and the fuzz dictionary are checked against.
//
//   { "kinds": [ { "kind": "MultiplierGate", "templates": ["MultiplierGate"],
//                  "keys": [ { "key": "Type", "type": "enum", "values": 3, "default": 0 },
//                            { "key": "SplinePoints", "type": "list", "default": [],
//                              "element": { "type": "record", "keys": [...] } }, ... ] },
//                { "kind": "Money", "templates": ["Money"], "keys": null }, ... ] }
//
// Keys come in field order. Types: "bool", "int", "float", "double", "string", "vec2",
// "vec3", "quat", "color", "enum" (an integer; "values" says how many it names, from 0), "list"
// (its "element" is described like a key, without "key"), "record" (its own "keys").
// Defaults are the record's values as saved. A kind placed without parameters has null keys.
#include <nlohmann/json.hpp>

#include "core/level_editor/kind_registry.hpp"

namespace platform {
class TemplateLibrary;
}

namespace Tarvok::Tools::LevelEditor {

/// The schema of every kind of `kinds`; "templates" names the templates of `templates` that
/// carry the kind, in name order.
nlohmann::ordered_json LevelSchema(const KindRegistry& kinds,
                                   const platform::TemplateLibrary& templates);

}  // namespace Tarvok::Tools::LevelEditor
