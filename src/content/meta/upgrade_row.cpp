#include "content/meta/upgrade_row.hpp"

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/scene/object.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_image.hpp"

namespace Tarvok::Content {

void UpgradeRow::start() {
    const Main::GameData* data = Main::CORE::DATA.get();
    if (data == nullptr || data->LastLevel() > 0) return;
    // The cards hide themselves; the row stops taking taps (it stays, so they still start).
    if (auto* image = getComponent<platform::UIImage>()) image->raycastTarget = false;
    if (auto* button = getComponent<platform::UIButton>()) button->setEnabled(false);
}

}  // namespace Tarvok::Content
