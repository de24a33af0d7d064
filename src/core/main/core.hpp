#pragma once
// CORE: the one registry of the main components, filled as they awaken.
// Every slot but DEBUG is overwritten by each new component of its kind, so a reloaded scene
// replaces the previous scene's entries; DEBUG keeps the first Debugger ever registered.
// Slots are safe references: a slot whose component is gone reads as empty.
#include "platform/scene/ref.hpp"

namespace Tarvok::Main {

class SDK;
class FXManager;
class UIManager;
class GameData;
class Debugger;
class LevelManager;

struct CORE {
    static platform::Ref<::Tarvok::Main::SDK> SDK;
    static platform::Ref<FXManager> FX;
    static platform::Ref<UIManager> UI;
    static platform::Ref<GameData> DATA;
    static platform::Ref<Debugger> DEBUG;
    static platform::Ref<LevelManager> LEVELMANAGER;

    /// Empties every slot. The game never does this while it runs; an engine does it when it
    /// shuts down, so that no slot outlives the objects (and the engine) it refers to.
    static void Clear();
};

}  // namespace Tarvok::Main
