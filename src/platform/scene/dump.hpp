#pragma once
// A JSON picture of the live scene: names, active flags, world placement, components and
// their fields. Used by `--dump` and by tests.
#include <nlohmann/json.hpp>

namespace platform {

class Scene;
class Object;
class Component;

nlohmann::ordered_json dumpScene(const Scene& scene);
nlohmann::ordered_json dumpObject(const Object& object);
nlohmann::ordered_json dumpFields(Component& component);

}  // namespace platform
