#include "content/fx_content.hpp"

#include "platform/engine/engine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"

namespace Tarvok::Content {

void BuildNamedFeedbacks(platform::Engine& e, platform::Object& registry) {
    for (const char* name : {"OnStart", "OnWin", "OnLose", "OnObstacleHit", "OnButtonPress",
                             "OnMouseDown", "OnMouseUp"}) {
        e.scene().createObject(name, &registry).addComponent<platform::FeedbackPlayer>();
    }
}

}  // namespace Tarvok::Content
