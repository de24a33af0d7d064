#pragma once
// The registry of named feedback players: each player on the registry's object or its
// active descendants is known by the name of its object.
#include <map>
#include <string>

#include "platform/scene/component.hpp"

namespace platform {
class FeedbackPlayer;
}

namespace Tarvok::Main {

class FXManager : public platform::ComponentOf<FXManager> {
public:
    /// Held, not driven.
    platform::Ref<platform::Object> GlobalVFX;

    /// The name-to-player map.
    const std::map<std::string, platform::Ref<platform::FeedbackPlayer>>& List();
    /// Plays a named feedback; an unknown name is reported once and otherwise ignored.
    void Play(const std::string& name);

    void awake() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void Rebuild();
    std::map<std::string, platform::Ref<platform::FeedbackPlayer>> list;
    std::map<std::string, bool> reported;
};

}  // namespace Tarvok::Main
