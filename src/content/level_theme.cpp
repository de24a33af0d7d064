/*
 * Gives the track its colours, sky, scenery and music by level number. On each update the current
 * level is compared with the last one handled; a new level is mapped to a theme index, and that
 * theme is applied to the referenced renderers, the scenery groups and the main camera.
 */
#include "content/level_theme.hpp"

#include "content/fx_content.hpp"
#include "core/main/core.hpp"
#include "core/main/level_manager.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/object.hpp"

namespace Tarvok::Content {

// Built on the first call and shared afterwards. The list must not be empty, as its size is the
// divisor wherever an index is wrapped.
const std::vector<Theme>& Themes() {
    static const std::vector<Theme> themes = {
        {"Lagoon",
         "music_lagoon",
         {0.82f, 0.92f, 0.99f, 1},
         {0.32f, 0.58f, 0.94f, 1},
         {0.36f, 0.40f, 0.48f, 1},
         {0.95f, 0.62f, 0.20f, 1},
         {0.30f, 0.62f, 0.86f, 1},
         {0.85f, 0.88f, 0.92f, 1}},
        {"Dunes",
         "music_dunes",
         {1.0f, 0.90f, 0.70f, 1},
         {0.96f, 0.58f, 0.36f, 1},
         {0.50f, 0.38f, 0.32f, 1},
         {0.80f, 0.28f, 0.22f, 1},
         {0.90f, 0.72f, 0.45f, 1},
         {0.98f, 0.92f, 0.70f, 1}},
        {"Night",
         "music_night",
         {0.30f, 0.20f, 0.45f, 1},
         {0.04f, 0.04f, 0.14f, 1},
         {0.20f, 0.20f, 0.30f, 1},
         {0.30f, 0.95f, 0.85f, 1},
         {0.12f, 0.16f, 0.34f, 1},
         {0.95f, 0.45f, 0.90f, 1}},
    };
    return themes;
}

// Levels 0 and 1 give theme 0, levels 4 and 5 theme 2, and level 6 starts over (6 / 2 = 3, 3 % 3 =
// 0). Negative levels count as 0.
int ThemeIndexFor(int32_t level) {
    const int n = static_cast<int>(Themes().size());
    if (level < 0) level = 0;
    return static_cast<int>((level / 2) % n);
}

void LevelTheme::apply(int index) {
    const int n = static_cast<int>(Themes().size());
    // In C++ the remainder keeps the dividend's sign, so n is added and the remainder taken again:
    // with three themes, -1 becomes 2.
    index = ((index % n) + n) % n;
    const Theme& t = Themes()[static_cast<size_t>(index)];
    auto paint = [](platform::Ref<platform::MeshRenderer>& r, const platform::Color& c) {
        if (r) r->material().color = c;
    };
    paint(road, t.road);
    paint(water, t.water);
    for (auto& r : rails)
        paint(r, t.rail);
    for (auto& r : stripes)
        paint(r, t.stripe);
    // Groups are switched off as well as on, which clears away the previous theme's scenery.
    for (size_t i = 0; i < scenery.size(); ++i)
        if (scenery[i]) scenery[i]->setActive(static_cast<int>(i) == index);
    if (platform::Camera* camera = platform::Camera::main(scene())) {
        camera->background = t.horizon;
        camera->skyTop = t.sky;
    }
    applied_ = index;
    StartMusic(engine(), t.music);
}

void LevelTheme::update() {
    Main::LevelManager* lm = Main::CORE::LEVELMANAGER.get();
    const int32_t level = lm ? lm->currentLevel : 0;
    // The camera may come after the environment: the sky is set again until it is there.
    if (level == level_ && applied_ >= 0 && platform::Camera::main(scene()) != nullptr) return;
    // The level is kept, not its theme, so moving from level 0 to 1 applies the same theme again.
    level_ = level;
    apply(ThemeIndexFor(level));
}

void LevelTheme::visitFields(platform::FieldVisitor& v) {
    v.field("road", road);
    v.field("rails", rails);
    v.field("water", water);
    v.field("stripes", stripes);
    v.field("scenery", scenery);
}

}  // namespace Tarvok::Content
