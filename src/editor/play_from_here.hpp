#pragma once
// "Play from here": the game scene loaded with the records being edited and the player placed
// at the editor's cursor, as a fresh start there (the weapon the level starts with; the objects
// before the cursor are neither passed nor counted). The autopilot plays, or the user does.
// When the run ends (won, lost, or out of time) the editor comes back with the run's report
// line, which is printed as well.
#include <string>

#include <nlohmann/json.hpp>

namespace Tarvok::Content {
class Game;
}

namespace Tarvok::Editor {

class Editor;

class PlayFromHere {
public:
    PlayFromHere(Editor& editor, Content::Game& game, double maxSeconds);
    PlayFromHere(const PlayFromHere&) = delete;

    /// Loads the play scene at once, from `editor.cursorZ`.
    void Start();
    bool playing() const { return playing_; }
    /// Call after each frame while playing: starts the level for the autopilot, and once the
    /// run has ended goes back to the editor.
    void AfterFrame();
    /// Draws what is said on screen while playing (and the way back); ImGui, each frame.
    void DrawOverlay();
    /// Ends the play now (the user's way back) with `result` in the report line.
    void Stop(const char* result);

    /// What the screen says of the start.
    std::string StartNote() const;

private:
    void Finish(const char* result);

    Editor& editor_;
    Content::Game& game_;
    double maxSeconds_;
    bool playing_ = false;
    bool autopilot_ = true;
    bool stopRequested_ = false;
    bool sawPlay_ = false;
    float fromZ_ = 0.0f;
    int64_t frames_ = 0;
    uint64_t startFrame_ = 0;
    double startTime_ = 0.0;
};

}  // namespace Tarvok::Editor
