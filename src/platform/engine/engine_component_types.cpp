/*
 * Adds the engine's built-in component types to a registry that the caller owns and passes in. The
 * header only forward-declares that registry, so the long list of component headers stays confined
 * to this translation unit.
 */
#include "platform/engine/engine_component_types.hpp"

#include "platform/animation/animator.hpp"
#include "platform/animation/nav_agent.hpp"
#include "platform/animation/particle_motion.hpp"
#include "platform/animation/visual_effect.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/skinned_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/render/virtual_camera.hpp"
#include "platform/scene/component_types.hpp"
#include "platform/spline/spline_follower.hpp"
#include "platform/spline/spline_path.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_polygon.hpp"
#include "platform/ui/ui_slider.hpp"
#include "platform/ui/ui_text.hpp"
#include "platform/ui/ui_toggle.hpp"

namespace platform {

// A new engine component needs its header included above and its own add line here. The types
// shown with their code, such as ParticleMotion and VisualEffect, derive from ComponentOf of
// themselves and list their saved fields in visitFields; runtime state such as a particle's age is
// not among those fields.
void AddEngineComponentTypes(ComponentTypes& types) {
    types.add<MeshRenderer>();
    types.add<SkinnedRenderer>();
    types.add<SpriteRenderer>();
    types.add<TextLabel>();
    types.add<Camera>();
    types.add<CameraBrain>();
    types.add<VirtualCamera>();
    types.add<BoxCollider>();
    types.add<SphereCollider>();
    types.add<CapsuleCollider>();
    types.add<MeshCollider>();
    types.add<Rigidbody>();
    types.add<SplinePath>();
    types.add<SplineFollower>();
    types.add<FeedbackPlayer>();
    types.add<Animator>();
    types.add<NavAgent>();
    types.add<ParticleMotion>();
    types.add<VisualEffect>();
    types.add<Canvas>();
    types.add<RectNode>();
    types.add<UIButton>();
    types.add<UIImage>();
    types.add<UIPolygon>();
    types.add<UISlider>();
    types.add<UIText>();
    types.add<UIToggle>();
}

}  // namespace platform
