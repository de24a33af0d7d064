#pragma once
// The "Items" data assets (lists of templates by name, such as "Items/GateVariants"), read on
// first use from `<assetsDir>/items/<name>.json`.
#include <string>

namespace platform {
class Engine;
}

namespace Tarvok::Content {

void RegisterItemAssets(platform::Engine& engine, const std::string& assetsDir);

}  // namespace Tarvok::Content
