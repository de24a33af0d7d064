/*
 * Each frame turns the player's z into a share of the way from the start to the finish line and
 * sets the bar's fill to it.
 */
#include "content/level_progress.hpp"

#include <algorithm>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/ui_image.hpp"
#include "track/finish.hpp"

namespace Tarvok::Content {

void LevelProgress::update() {
    Main::GameData* data = Main::CORE::DATA.get();
    platform::Object* player = data ? data->player.get() : nullptr;
    if (player == nullptr) return;
    // Searched for until one is found; meanwhile the bar keeps its last value.
    if (!finish_) {
        if (Runner::Finish* f = scene().findObjectOfType<Runner::Finish>()) finish_ = f;
    }
    const float z = player->node().position().z;
    // Until the run starts the player stands at the start.
    if (data->GameState() == Main::GameStates::PreGame) startZ_ = z;
    if (Runner::Finish* f = finish_.get()) {
        const float length = f->node().position().z - startZ_;
        // Start 2, finish 102 and z 52 give 0.5. A length of 0 or less counts as done, which also
        // avoids dividing by zero.
        progress_ = length > 0.0f ? std::clamp((z - startZ_) / length, 0.0f, 1.0f) : 1.0f;
    }
    if (platform::UIImage* image = fill.get()) image->setFillAmount(progress_);
}

}  // namespace Tarvok::Content
