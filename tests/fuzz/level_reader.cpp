// The level reader on arbitrary text: it never crashes, and whatever it accepts it writes in a
// form that reads back to the same level (the second save equals the first, byte for byte).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/level_editor/level_file.hpp"
#include "fuzz_support.hpp"

using namespace Tarvok::Tools::LevelEditor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Engine& engine = fuzzing::trackEngine();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelFileResult first = ParseLevel(text, engine);
    (void)first.describe("input.json");
    if (!first.level) return 0;
    const std::string saved = SaveLevel(*first.level);
    LevelFileResult second = ParseLevel(saved, engine);
    if (!second.level) fuzzing::broken("a saved level does not read back", saved);
    // What was kept the first time reads back without a problem, except parameter records
    // the object's kind refused (kept in the level as text, refused again).
    const std::string again = SaveLevel(*second.level);
    if (again != saved)
        fuzzing::broken("a saved level changes when read and saved again", saved, again);
    return 0;
}
