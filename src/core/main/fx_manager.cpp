/*
 * Gathers the feedback players under its object into a map keyed by object name when it awakens,
 * and plays them by name from that map.
 */
#include "core/main/fx_manager.hpp"

#include "core/main/core.hpp"
#include "platform/engine/engine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Main {

void FXManager::awake() {
    CORE::FX = platform::Ref<FXManager>(this);
    Rebuild();
}

void FXManager::Rebuild() {
    list.clear();
    for (platform::FeedbackPlayer* p :
         object().getComponentsInChildren<platform::FeedbackPlayer>()) {
        const std::string& name = p->object().name();
        if (list.count(name)) {
            engine().log().errorf(
                "FX Manager: two feedback players are named \"{}\"; the first is kept", name);
            continue;
        }
        list.emplace(name, platform::Ref<platform::FeedbackPlayer>(p));
    }
}

const std::map<std::string, platform::Ref<platform::FeedbackPlayer>>& FXManager::List() {
    // Until the component has started or is active, awake may not have filled the map.
    if (!started() && !isActiveAndEnabled()) Rebuild();  // outside play: always fresh
    return list;
}

void FXManager::Play(const std::string& name) {
    auto it = list.find(name);
    // A player destroyed since the last Rebuild leaves an empty reference behind and counts as an
    // unknown name.
    if (it == list.end() || !it->second) {
        // The lookup adds a false entry on the first miss; Rebuild does not clear these marks, so
        // a name is logged once per manager.
        if (!reported[name]) {
            reported[name] = true;
            engine().log().errorf("FX Manager: no feedback player named \"{}\"", name);
        }
        return;
    }
    it->second->play();
}

void FXManager::visitFields(platform::FieldVisitor& v) {
    v.field("GlobalVFX", GlobalVFX);
}

}  // namespace Tarvok::Main
