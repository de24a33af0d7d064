#pragma once
// Component types by name, for objects read from template files: each type is registered
// once (`types.add<Gate>()`) under its class name, as Component::typeName() and the scene dump
// spell it, and made fresh (its defaults) from that name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/component.hpp"

namespace platform {

class ComponentTypes {
public:
    /// Registers T under its class name. A second type of the same name is refused (the
    /// first stays) and reported by duplicates().
    template <class T>
    void add() {
        Entry e;
        e.name = detail::demangledName(typeid(T*).name());
        e.make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        addKinds<T>(e.kinds);
        insert(typeid(T), std::move(e));
    }

    /// A fresh component of the named type, or null when no type has that name.
    std::unique_ptr<Component> create(std::string_view name) const;
    /// The registered name of the component's concrete type; empty when it is not registered.
    std::string_view nameOf(const Component& component) const;
    /// Whether a component of the registered type `name` is a `kind` (its own class name or
    /// one of its bases' as far as ComponentOf names them, or "Component").
    bool isA(std::string_view name, std::string_view kind) const;
    /// Names registered twice, for a check at start-up.
    const std::vector<std::string>& duplicates() const { return duplicates_; }

private:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> make;
        std::vector<std::string> kinds;
    };
    template <class T>
    static void addKinds(std::vector<std::string>& kinds) {
        kinds.emplace_back(detail::demangledName(typeid(T*).name()));
        if constexpr (requires { typename T::ComponentBase; }) {
            using B = typename T::ComponentBase;
            // Only a class that names its base through ComponentOf itself says which it is.
            if constexpr (!std::is_same_v<B, Component> && std::is_base_of_v<ComponentOf<T, B>, T>)
                addKinds<B>(kinds);
        }
        kinds.emplace_back("Component");
    }
    void insert(std::type_index type, Entry entry);

    std::vector<Entry> entries_;
    std::map<std::string, size_t, std::less<>> byName_;
    std::unordered_map<std::type_index, size_t> byType_;
    std::vector<std::string> duplicates_;
};

}  // namespace platform
