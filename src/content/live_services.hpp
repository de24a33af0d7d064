#pragma once
// The game's live services at start-up: the remote configuration fetched from its server and
// the analytics events sent to theirs. Both stay off while their URL is empty (the shipped
// game.json); the command line's URLs win over game.json's.
//
// Sending can be switched off by the player (the settings key "Analytics", 1 or 0, on unless 0)
// and by the remote configuration (the boolean "Analytics", on unless false); the events stay
// stored meanwhile.
namespace platform {
class Engine;
}

namespace Tarvok::Content {

struct GameOptions;
struct GameConfig;

/// Stages the stored remote values and starts the fetch and the sending, as configured. Call
/// once the engine has its store; never waits for the network.
void StartLiveServices(platform::Engine& engine, const GameOptions& options,
                       const GameConfig& config);

}  // namespace Tarvok::Content
