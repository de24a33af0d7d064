// The JSON records on arbitrary text, through every record the game reads from files (each
// level record as its kind registered it, and the others): a load never crashes, a refused
// load leaves the record as it was, and an accepted record saved, loaded into a fresh one and
// saved again gives the same text. The quick JSON reader either
// leaves a text to the full parser or reads it exactly as the full parser does, and a record
// loads the same whichever of them read the text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/game_config.hpp"
#include "content/player/weapon_assets.hpp"
#include "core/level_editor/level_kind.hpp"
#include "core/level_editor/level_object.hpp"
#include "fuzz_support.hpp"
#include "platform/json/record.hpp"
#include "platform/spline/spline_point.hpp"
#include "track/items.hpp"
#include "track/track_kinds.hpp"
#include "weapon/evolve_table.hpp"
#include "weapon/mold_data.hpp"

namespace {

template <class T>
struct ListOf {
    std::vector<T> items;
    void visitFields(platform::FieldVisitor& v) { v.field("items", items); }
};

using Tarvok::Tools::LevelEditor::KindRecord;
using Tarvok::Tools::LevelEditor::KindRecordOf;
using MakeRecord = std::function<std::unique_ptr<KindRecord>()>;

template <class T>
MakeRecord held() {
    return [] { return std::make_unique<KindRecordOf<T>>(); };
}

void exercise(const MakeRecord& make, std::string_view text) {
    std::unique_ptr<KindRecord> record = make();
    const std::string before = record->Save();
    platform::LoadResult r = record->Load(text);
    const std::string once = record->Save();
    if (!r) {
        if (r.message.empty()) fuzzing::broken("a refused load says nothing", text);
        std::unique_ptr<KindRecord> viaTree = make();
        platform::JsonParseResult tree = platform::parseJson(text);
        const std::string message = tree.ok ? viaTree->LoadJson(tree.value).message : tree.message;
        if (message != r.message)
            fuzzing::broken("a load is refused differently through the full parser", r.message,
                            message);
        if (once != before) fuzzing::broken("a refused load changed the record", before, once);
        return;
    }
    // The same load through the full parser alone.
    std::unique_ptr<KindRecord> viaTree = make();
    platform::JsonParseResult tree = platform::parseJson(text);
    if (!tree.ok) fuzzing::broken("a record loaded from text the full parser refuses", text);
    platform::LoadResult r2 = viaTree->LoadJson(tree.value);
    if (!r2 || viaTree->Save() != once)
        fuzzing::broken("a record loads differently through the full parser", once,
                        viaTree->Save());
    std::unique_ptr<KindRecord> fresh = make();
    platform::LoadResult back = fresh->Load(once);
    if (!back) fuzzing::broken("a saved record does not load", once, back.message);
    const std::string twice = fresh->Save();
    if (twice != once) fuzzing::broken("a saved record changes when loaded and saved", once, twice);
}

bool sameKinds(const platform::Json& a, const platform::Json& b) {
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !sameKinds(*ia, *ib)) return false;
    } else if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameKinds(a[i], b[i])) return false;
    }
    return a == b;
}

// What the quick reader accepts, the full parser accepts and reads to the same tree, printed
// the same.
void compareReaders(std::string_view text) {
    platform::JsonDoc doc;
    if (!doc.parse(text)) return;
    platform::JsonParseResult tree = platform::parseJson(text);
    if (!tree.ok) fuzzing::broken("the quick reader accepts what the full parser refuses", text);
    const std::string quick = platform::dumpJson(doc.root(), 1);
    const std::string full = tree.value.dump(1);
    if (quick != full) fuzzing::broken("the quick reader reads differently", quick, full);
    // The text shows 1 and 1.0 apart but not an unsigned 1 from a signed one: the kinds too.
    if (!sameKinds(platform::toJsonTree(doc.root()), tree.value))
        fuzzing::broken("the quick reader's numbers are of other kinds", quick, full);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    compareReaders(text);
    // Every level record, as its kind registered it.
    for (const auto& kind : Tarvok::Runner::TrackKinds().kinds())
        if (kind.makeRecord) exercise(kind.makeRecord, text);
    exercise(held<Tarvok::Tools::LevelEditor::TransformInfo>(), text);
    exercise(held<Tarvok::Content::GameConfig>(), text);
    exercise(held<ListOf<platform::SplinePoint>>(), text);

    // The data files as the game reads them.
    platform::Engine& engine = fuzzing::trackEngine();
    auto tiers = Tarvok::Content::ParseTiers(text, "tiers.json", engine.log());
    auto table = Tarvok::Content::ParseEvolveTable(text, "table.json", tiers, engine.log());
    if (!table) fuzzing::broken("no evolve table", text);
    (void)Tarvok::Runner::ParseItems(std::string(text), "items.json", engine.templates(),
                                     engine.log());
    return 0;
}
