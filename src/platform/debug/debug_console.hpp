#pragma once
// The in-game debug console: named options in named categories, each an action (a button),
// an integer or a boolean with a getter and a setter. The game adds its options; the window
// shows them once the console is started; headless runs reach the same options by text:
//
//     --debug "Set Level/LastLevel=3"      set an integer (or a boolean: true/false, 1/0, on/off)
//     --debug "Level Manager/FinishGame"   run an action
//
// Options may name an owner (`ref.base()`): once the owner is gone the option is dropped, so
// options added by a scene's components go away with the scene and come back when it is loaded
// again. Adding an option with the category and name of an existing one replaces it in place.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ref.hpp"

namespace platform {

enum class DebugOptionKind { Action, Integer, Boolean };

struct DebugOption {
    std::string category;
    std::string name;
    DebugOptionKind kind = DebugOptionKind::Action;
    std::function<void()> run;  // actions
    std::function<int32_t()> getInt;
    std::function<void(int32_t)> setInt;
    std::function<bool()> getBool;
    std::function<void(bool)> setBool;
    RefBase owner;

    /// "Category/Name".
    std::string path() const { return category + "/" + name; }
};

struct DebugApplyResult {
    bool ok = false;
    /// What was done ("Set Level/LastLevel = 3") or why not.
    std::string message;
    explicit operator bool() const { return ok; }
};

class DebugConsole {
public:
    void addAction(std::string_view category, std::string_view name, std::function<void()> run,
                   RefBase owner = {});
    void addInt(std::string_view category, std::string_view name, std::function<int32_t()> get,
                std::function<void(int32_t)> set, RefBase owner = {});
    void addBool(std::string_view category, std::string_view name, std::function<bool()> get,
                 std::function<void(bool)> set, RefBase owner = {});
    bool remove(std::string_view category, std::string_view name);
    void removeCategory(std::string_view category);

    /// Shows the console (the window draws it from then on). Options work either way.
    void start() { started_ = true; }
    void stop() { started_ = false; }
    bool isStarted() const { return started_; }

    /// The live options, categories in the order first added, options in the order added.
    const std::vector<DebugOption>& options();
    /// Null when absent.
    DebugOption* find(std::string_view category, std::string_view name);
    /// One line per option with its current value: "Set Level/LastLevel = 3",
    /// "Set Level/TutorialFinished = false", "Set Level/Reset (action)".
    std::vector<std::string> list();

    /// Runs "Category/Action" or sets "Category/Option=value". The option name is what follows
    /// the last '/' before the '='.
    DebugApplyResult apply(std::string_view command);

private:
    void add(DebugOption option);
    void dropOrphans();

    std::vector<DebugOption> options_;
    bool started_ = false;
};

}  // namespace platform
