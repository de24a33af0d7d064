/*
 * Builds a game so that its templates are loaded, combines them with the runner's track kinds into
 * one schema, and prints that as indented JSON.
 */
#include "level_schema.hpp"

#include <cstdio>

#include "content/game.hpp"
#include "core/level_editor/level_schema.hpp"
#include "platform/engine/engine.hpp"
#include "track/track_kinds.hpp"

namespace tarvok_app {

int RunLevelSchema(const Tarvok::Content::GameOptions& options) {
    Tarvok::Content::GameOptions opts = options;
    // Keeps the store in memory, so printing leaves the player's saved progress alone.
    opts.profileDir = ":memory:";
    Tarvok::Content::Game game(opts);
    const auto schema = Tarvok::Tools::LevelEditor::LevelSchema(Tarvok::Runner::TrackKinds(),
                                                                game.engine().templates());
    std::printf("%s\n", schema.dump(2).c_str());
    return 0;
}

}  // namespace tarvok_app
