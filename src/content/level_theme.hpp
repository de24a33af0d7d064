#pragma once
// The look of the track by level number: its road, rails, water, sky and scenery change every
// couple of levels, so a player sees how far they came. Sits on the environment; `parts` are
// recoloured and one scenery group shown when a level loads.
#include <cstdint>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/scene/component.hpp"

namespace platform {
class MeshRenderer;
}

namespace Tarvok::Content {

struct Theme {
    const char* name;
    /// The music loop played while the theme shows (a sound name).
    const char* music;
    /// The sky at the horizon and high above it.
    platform::Color horizon, sky;
    platform::Color road, rail, water, stripe;
};

/// The themes in the order levels go through them.
const std::vector<Theme>& Themes();
/// The theme of level `level` (0 is the first level): two levels each, round and round.
int ThemeIndexFor(int32_t level);

class LevelTheme : public platform::ComponentOf<LevelTheme> {
public:
    platform::Ref<platform::MeshRenderer> road;
    std::vector<platform::Ref<platform::MeshRenderer>> rails;
    platform::Ref<platform::MeshRenderer> water;
    std::vector<platform::Ref<platform::MeshRenderer>> stripes;
    /// One group of scenery per theme, in the themes' order.
    std::vector<platform::Ref<platform::Object>> scenery;

    /// Shows theme `index` (wrapped) now.
    void apply(int index);
    int applied() const { return applied_; }

    void update() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    int applied_ = -1;
    int32_t level_ = -1;
};

}  // namespace Tarvok::Content
