/*
 * Resolves references through their registry, numbers and names component types, and forwards a
 * component's calls through the object it sits on. That object leads to the scene, which applies
 * enabling and resting, and to the engine, whose scheduler runs routines. The plain accessors need
 * an object; the state and routine calls also cope with having none.
 */
#include "platform/scene/component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/engine.hpp"
#include "platform/routine/scheduler.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

Object* RefBase::object() const {
    if (registry == nullptr || toComponent) return nullptr;
    return registry->objects.resolve(id);
}

Component* RefBase::component() const {
    if (registry == nullptr || !toComponent) return nullptr;
    return registry->components.resolve(id);
}

namespace detail {
uint32_t typeKeyOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, uint32_t> keys;
    auto [it, added] = keys.try_emplace(std::type_index(type), 0);
    // The size already counts the new entry, so the first type gets 1 and 0 stays free to mean
    // "not looked up yet" in Component::typeKey.
    if (added) it->second = static_cast<uint32_t>(keys.size());
    return it->second;
}

uint32_t nextQueryKey() {
    static uint32_t next = 0;
    return next++;
}

const char* demangledName(const char* mangled) {
    // Names are interned: the returned pointer stays valid for the program's life.
    static std::unordered_map<const char*, std::string> cache;
    auto it = cache.find(mangled);
    if (it != cache.end()) return it->second.c_str();
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && d) ? d : mangled;
    std::free(d);
    while (!name.empty() && (name.back() == '*' || name.back() == ' '))
        name.pop_back();
    // Drop namespaces: "Tarvok::Main::LevelManager" reads "LevelManager".
    size_t template_start = name.find('<');
    // Searching back from the '<' skips colons inside template arguments: "a::Box<b::C>" gives
    // "Box<b::C>". Without a '<' the whole name is searched.
    size_t colon = name.rfind("::", template_start);
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return cache.emplace(mangled, std::move(name)).first->second.c_str();
}
}  // namespace detail

Node& Component::node() const {
    return object_->node();
}
Scene& Component::scene() const {
    return object_->scene();
}
Engine& Component::engine() const {
    return object_->engine();
}
const std::string& Component::name() const {
    return object_->name();
}
Registry* Component::registry() const {
    return object_->registry();
}

void Component::setResting(bool resting) {
    if (object_ != nullptr) object_->scene().setComponentResting(*this, resting);
}

void Component::setEnabled(bool enabled) {
    // With no object there is no scene to run callbacks, so only the flag changes.
    if (object_ == nullptr) {
        enabled_ = enabled;
        return;
    }
    object_->scene().setComponentEnabled(*this, enabled);
}

std::string_view Component::typeName() const {
    return detail::demangledName(typeid(*this).name());
}

// A refused routine is destroyed with the parameter, before any of its body has run, and the
// caller gets an empty handle.
RoutineHandle Component::startRoutine(Routine routine) {
    // Like the object it belongs to, a routine cannot run while the object is inactive.
    if (object_ == nullptr || destroyed_ || !object_->activeInHierarchy()) return {};
    return engine().routines().start(std::move(routine), Ref<Component>(this).base());
}

void Component::stopRoutine(RoutineHandle& handle) {
    // A routine that stops itself is only marked here; its frame goes when it next suspends.
    if (object_ != nullptr) engine().routines().stop(handle);
    handle = {};
}

void Component::stopAllRoutines() {
    if (object_ != nullptr) engine().routines().stopOwner(Ref<Component>(this).base());
}

}  // namespace platform
