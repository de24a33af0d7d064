// The level reader on arbitrary text: it never crashes, whatever it accepts it writes in a
// form that reads back to the same level (the second save equals the first, byte for byte),
// and the quick JSON reader and the full parser make the same level with the same problems.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/level_editor/level_file.hpp"
#include "fuzz_support.hpp"

using namespace Tarvok::Tools::LevelEditor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Engine& engine = fuzzing::trackEngine();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelFileResult first = ParseLevel(text, engine);
    const std::vector<std::string> told = first.describe("input.json");
    if (!first.level) return 0;
    // A byte-order mark leaves the text to the full parser.
    constexpr std::string_view kMark = "\xef\xbb\xbf";
    if (text.substr(0, kMark.size()) != kMark) {
        LevelFileResult full = ParseLevel(std::string(kMark) + std::string(text), engine);
        if (full.describe("input.json") != told)
            fuzzing::broken("the full parser finds other problems", std::string(text));
        if (!full.level || SaveLevel(*full.level) != SaveLevel(*first.level))
            fuzzing::broken("the full parser reads another level", std::string(text));
    }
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
