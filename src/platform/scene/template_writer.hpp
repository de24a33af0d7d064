#pragma once
// Stored templates written as JSON, through the field lists of their components.
//
// An object is {"name", "template" (a copy of another template, by name), "active" (when
// false), "layer" (by name, when not the first), "position", "rotation" (a quaternion),
// "scale" (each when not the identity), "components", "children"}; a component is {"type",
// "enabled" (when false), "fields"}, its fields those that differ from a fresh component of
// its type. References are paths (template_paths.hpp), data assets their resource path.
// A child that is an unchanged copy of another template is written as that template's name.
#include <string>
#include <vector>

#include "platform/json/json_text.hpp"

namespace platform {

class Engine;
class Object;
class ComponentTypes;

class TemplateWriter {
public:
    TemplateWriter(Engine& engine, const ComponentTypes& types) : engine_(engine), types_(types) {}

    /// The stored template `root` as a JSON object. What cannot be written (a component type
    /// that is not registered, a reference to something no template holds, a name that does
    /// not fit a path) is added to `problems`, one line each.
    Json write(const Object& root, std::vector<std::string>& problems) const;

private:
    Json writeObject(const Object& root, const Object& o, bool top,
                     std::vector<std::string>& problems) const;
    /// Components, children and layer: what a copy of a template shares with it.
    Json writeBody(const Object& root, const Object& o, std::vector<std::string>& problems) const;
    bool isCopyOf(const Object& o, const Object& tpl) const;

    Engine& engine_;
    const ComponentTypes& types_;
};

}  // namespace platform
