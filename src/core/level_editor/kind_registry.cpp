/*
 * Keeps level kinds in one vector and answers each query by walking it in registration order, so
 * the first match wins.
 */
#include "core/level_editor/kind_registry.hpp"

#include <fmt/format.h>

#include <cassert>

namespace Tarvok::Tools::LevelEditor {

void KindCheck::Problem(std::string_view message) {
    problems_.push_back({index_, fmt::format("{}: {}", kind_, message)});
}

KindRegistry& KindRegistry::Add(LevelKind kind) {
    assert(Find(kind.name) == nullptr && "a kind registers once");
    // May reallocate, which invalidates pointers that Find and KindOf returned earlier, so
    // register every kind before keeping any.
    kinds_.push_back(std::move(kind));
    return *this;
}

const LevelKind* KindRegistry::Find(std::string_view name) const {
    for (const LevelKind& k : kinds_)
        if (k.name == name) return &k;
    return nullptr;
}

const LevelKind* KindRegistry::KindOf(const platform::Component& component) const {
    for (const LevelKind& k : kinds_)
        if (k.owns(component)) return &k;
    return nullptr;
}

std::string KindRegistry::RunEnders() const {
    std::string out;
    // With enders "A" and "B" this gives "A or B"; with none, an empty string.
    for (const LevelKind& k : kinds_)
        if (k.canEndRun) out += (out.empty() ? "" : " or ") + k.name;
    return out;
}

}  // namespace Tarvok::Tools::LevelEditor
