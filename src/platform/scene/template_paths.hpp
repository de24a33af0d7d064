#pragma once
// How a template file names an object or a component of a template: a child path from the
// template's root, "GateContainer/Plank[2]" (the third child called "Plank"; [0] is left out),
// "." for the root itself, and "@Other Template" or "@Other Template/Model" for another
// template's root or one of its children. A component is named after its object by its type,
// "Panel#MeshRenderer", with "[k]" when the object has more than one of that type.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Object;
class Component;

/// The path of `target` from `root` ("." for the root); empty when it is not under it.
std::string childPathOf(const Object& root, const Object& target);
/// The object at `path` under `root`, or null.
Object* objectAtPath(const Object& root, std::string_view path);
/// Whether `name` can be written in a path (it holds no '/', '#' or '[' and is not "." or
/// empty, and does not start with '@').
bool nameFitsPath(std::string_view name);

/// A path split into its parts: the template it starts from (empty: the one being read), the
/// child path, and the component type and index (empty type: the object itself).
struct RefPath {
    std::string templateName;
    std::string objectPath = ".";
    std::string componentType;
    int componentIndex = 0;
};
/// Splits a reference's text; nullopt when it is malformed.
std::optional<RefPath> parseRefPath(std::string_view text);
std::string formatRefPath(const RefPath& path);

}  // namespace platform
