// Cost of UI hit tests on a HUD-sized tree: panels of buttons with labels under one canvas.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_raycaster.hpp"
#include "platform/ui/ui_text.hpp"

using namespace platform;

namespace {

// `panels` panels of 8 buttons, each button an image with a text child: 1 + panels * 17
// graphics.
void buildHud(Engine& engine, int panels) {
    Scene& scene = engine.scene();
    Object& root = scene.createObject("Canvas");
    root.addComponent<Canvas>();
    auto& bg = root.addComponent<RectNode>();
    (void)bg;
    // All panels get the same anchors and size, so they lie over one another and a point inside
    // one is inside all of them. Adding panels therefore deepens the stack under a ray.
    for (int p = 0; p < panels; ++p) {
        Object& panel = scene.createObject("Panel" + std::to_string(p), &root);
        auto& pr = panel.addComponent<RectNode>();
        pr.anchorMin = {0.0f, 0.0f};
        pr.anchorMax = {1.0f, 1.0f};
        pr.sizeDelta = {-40.0f, -40.0f};
        panel.addComponent<UIImage>();
        for (int b = 0; b < 8; ++b) {
            Object& button = scene.createObject("Button", &panel);
            auto& br = button.addComponent<RectNode>();
            br.anchorMin = br.anchorMax = {0.0f, 0.0f};
            // Columns are 110 apart for buttons 100 wide, leaving gaps of 10. Rows repeat after
            // eight panels: panel 9, button 2 lands at (320, 300), the same place as panel 1,
            // button 2.
            br.anchoredPosition = {100.0f + 110.0f * static_cast<float>(b),
                                   200.0f * static_cast<float>(p % 8) + 100.0f};
            br.sizeDelta = {100.0f, 80.0f};
            button.addComponent<UIImage>();
            button.addComponent<UIButton>();
            Object& label = scene.createObject("Label", &button);
            auto& lr = label.addComponent<RectNode>();
            lr.anchorMin = {0.0f, 0.0f};
            lr.anchorMax = {1.0f, 1.0f};
            lr.sizeDelta = {0.0f, 0.0f};
            label.addComponent<UIText>().text = "Buy";
        }
    }
}

void BM_RaycastUI(benchmark::State& state) {
    EngineConfig config;
    config.echoLog = false;
    Engine engine(config);
    int panels = static_cast<int>(state.range(0));
    buildHud(engine, panels);
    // One frame runs before timing, so first-frame work stays out of the figure. The loop runs no
    // further frames and leaves the tree unchanged.
    engine.runFrame(1.0f / 60.0f);
    float x = 0.0f;
    for (auto _ : state) {
        // Sweeps x through 0, 7, 14 and so on up to 546, then back to 0, so rays vary along the
        // row. The fixed y of 300 equals the button row of panels 1 and 9; with a single panel the
        // only row is at 100.
        x = x > 540.0f ? 0.0f : x + 7.0f;
        benchmark::DoNotOptimize(raycastUI(engine.scene(), {x, 300.0f}));
    }
    state.counters["graphics"] = static_cast<double>(1 + panels * 17);
    state.counters["seconds_per_raycast"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The arguments are panel counts, for which the graphics counter reads 18, 69 and 205.
BENCHMARK(BM_RaycastUI)->Arg(1)->Arg(4)->Arg(12);

}  // namespace
