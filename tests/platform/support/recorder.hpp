/*
 * Each lifecycle override appends the tag, a dot and a short callback name to a journal the test
 * supplies, so recorders that share one journal leave a single ordered trace. The two hooks run
 * after their own entry is written, so whatever they cause is logged behind it.
 */
#pragma once
// A component that writes every lifecycle callback it receives into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/object.hpp"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public platform::ComponentOf<Recorder> {
public:
    // Borrowed, not owned: it must outlive the component, up to the last destroy entry. Null stops
    // the logging but not the hooks.
    Journal* journal = nullptr;
    std::string tag;
    std::function<void(Recorder&)> onUpdate;  // extra work during update
    std::function<void(Recorder&)> onStart;

    Recorder() = default;
    Recorder(Journal& j, std::string t) : journal(&j), tag(std::move(t)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override {
        note("start");
        if (onStart) onStart(*this);
    }
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void fixedUpdate() override { note("fixed"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) {
        if (journal) journal->push_back(tag + "." + what);
    }
};

}  // namespace testing_support
