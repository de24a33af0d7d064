#pragma once
// "Play from here": the game scene loaded with the records being edited and the player placed
// at the editor's cursor, as a fresh start there (the weapon the level starts with; the objects
// before the cursor are neither passed nor counted). The autopilot plays, or the user does.
// The level is played by the run driver, as a headless run plays it; when the run ends (won,
// lost, out of time, or left) the editor comes back with the run's report line, which is
// printed as well.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Tarvok::Content {
class Game;
}

namespace Tarvok::Editor {

class Editor;

class PlayFromHere {
public:
    /// Runs one frame of `frameSeconds` in the window (its events, the frame, the drawing);
    /// false once the window is closed.
    using Step = std::function<bool(float frameSeconds)>;

    PlayFromHere(Editor& editor, Content::Game& game);
    PlayFromHere(const PlayFromHere&) = delete;

    struct Settings {
        /// Game seconds per frame.
        float frameSeconds = 1.0f / 60.0f;
        /// Game seconds in play before the run ends as "Timeout".
        double maxSeconds = 300.0;
        /// Frames the play may take at most; 0 for no limit.
        int64_t frames = 0;
    };
    /// Plays the level from `editor.cursorZ` to its end through the run driver, `step` giving
    /// the frames, then opens the editing scene again with the report line. Returns the
    /// frames it ran.
    int64_t Play(const Settings& settings, const Step& step);
    bool playing() const { return playing_; }
    /// Draws what is said on screen while playing (and the way back); ImGui, each frame.
    void DrawOverlay();
    /// What the screen says of the start.
    std::string StartNote() const;

private:
    Editor& editor_;
    Content::Game& game_;
    bool playing_ = false;
    bool autopilot_ = true;
    bool stopRequested_ = false;
    bool closed_ = false;
    float fromZ_ = 0.0f;
};

}  // namespace Tarvok::Editor
