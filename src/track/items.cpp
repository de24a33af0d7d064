/*
 * Turns JSON text into a list of template references. A text that is broken as a whole yields
 * null, while a bad entry costs only itself.
 */
#include "track/items.hpp"

#include "platform/json/json_text.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/services/log.hpp"

namespace Tarvok::Runner {

std::shared_ptr<Items> ParseItems(const std::string& text, const std::string& fileName,
                                  const platform::TemplateLibrary& templates, platform::Log& log) {
    platform::JsonParseResult parsed = platform::parseJson(text);
    if (!parsed.ok) {
        log.errorf("{}: {}", fileName, parsed.message);
        return nullptr;
    }
    const platform::Json& doc = parsed.value;
    // The lookup runs only on an object; for other JSON the end iterator stands in.
    auto list = doc.is_object() ? doc.find("List") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        log.errorf("{}: expected an object with an array \"List\"", fileName);
        return nullptr;
    }
    auto items = std::make_shared<Items>();
    for (size_t i = 0; i < list->size(); ++i) {
        const platform::Json& e = (*list)[i];
        // An entry that is not a string takes the same path as an unknown name.
        platform::Object* tpl = e.is_string() ? templates.find(e.get<std::string>()) : nullptr;
        if (tpl == nullptr) {
            log.errorf("{}: List[{}]: no template named {}", fileName, i, e.dump());
            continue;
        }
        // Skipped entries leave no gap: with "A", an unknown name and "B", B lands at index 1.
        items->List.emplace_back(tpl);
    }
    return items;
}

}  // namespace Tarvok::Runner
