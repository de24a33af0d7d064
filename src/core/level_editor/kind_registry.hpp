#pragma once
// The kind registry: every kind of level object, registered once, in a fixed order (the order
// of the schema and of the kinds' fields in the report line).
#include <string_view>
#include <vector>

#include "core/level_editor/level_kind.hpp"

namespace Tarvok::Tools::LevelEditor {

class KindRegistry {
public:
    /// Adds a kind; a name given twice is a programming error.
    KindRegistry& Add(LevelKind kind);

    const std::vector<LevelKind>& kinds() const { return kinds_; }
    /// The kind of that name, or null.
    const LevelKind* Find(std::string_view name) const;
    /// The kind a component belongs to, or null.
    const LevelKind* KindOf(const platform::Component& component) const;
    /// The names of the kinds whose objects can end the run, joined by " or ".
    std::string RunEnders() const;

private:
    std::vector<LevelKind> kinds_;
};

}  // namespace Tarvok::Tools::LevelEditor
