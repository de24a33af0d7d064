#pragma once
// The kinds of track object, each registered once (track_kinds.cpp holds the one list).
#include "core/level_editor/kind_registry.hpp"

namespace Tarvok::Runner {

/// The registry of every track-object kind: a constant table, built on first use.
const Tools::LevelEditor::KindRegistry& TrackKinds();

}  // namespace Tarvok::Runner
