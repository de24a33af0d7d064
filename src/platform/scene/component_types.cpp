/*
 * Keeps component types in one list, with a name map and a type map holding positions in it, so
 * entries are only appended.
 */
#include "platform/scene/component_types.hpp"

#include <typeinfo>

namespace platform {

void ComponentTypes::insert(std::type_index type, Entry entry) {
    if (byName_.count(entry.name) > 0) {
        duplicates_.push_back(entry.name);
        return;
    }
    // Both maps take the size before the push_back, which is the new entry's index: 2 for the
    // third type.
    byName_.emplace(entry.name, entries_.size());
    byType_.emplace(type, entries_.size());
    entries_.push_back(std::move(entry));
}

std::unique_ptr<Component> ComponentTypes::create(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : entries_[it->second].make();
}

std::string_view ComponentTypes::nameOf(const Component& component) const {
    auto it = byType_.find(std::type_index(typeid(component)));
    // The view points into entries_, so a later registration can invalidate it.
    return it == byType_.end() ? std::string_view() : std::string_view(entries_[it->second].name);
}

bool ComponentTypes::isA(std::string_view name, std::string_view kind) const {
    auto it = byName_.find(name);
    // An unregistered name is no kind at all, not even "Component".
    if (it == byName_.end()) return false;
    for (const std::string& k : entries_[it->second].kinds)
        if (k == kind) return true;
    return false;
}

}  // namespace platform
