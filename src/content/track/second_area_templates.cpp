#include "content/track/second_area_templates.hpp"

#include "cards/drag_drop.hpp"
#include "cards/second_area_controller.hpp"
#include "content/track/template_parts.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/render/virtual_camera.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "track/bullet_catcher_handle.hpp"

namespace Tarvok::Content {

namespace {

using platform::Color;
using platform::MeshKind;
using platform::Object;
using platform::Ref;
using platform::Vec3;
using Tools::DragDrop::DropHighlight;
using Tools::DragDrop::SnapArea;
using Tools::DragDrop::SnapPlane;

// The stop's frame: its origin is the middle of the entry line on the track. The player
// stops with its body against the entry, about 1.5 units before it; its grid rows, laid out
// for placement, then lie from 2.7 to 4.6 units past the entry, and the slots run beside them
// on the left, at the height of the drag plane.
constexpr float kPlaneHeight = 0.3f;
constexpr float kSlotX = -2.1f;
constexpr float kSlotFirstZ = 2.0f;
constexpr float kSlotStep = 1.3f;
constexpr Color kSlotColor{0.22f, 0.26f, 0.36f, 1};
constexpr Color kSlotLit{1.0f, 0.85f, 0.25f, 1};

using TemplateParts::Child;
using TemplateParts::Part;

void SecondAreaTemplate(platform::Engine& e) {
    const int track = e.physics().layerIndex("Track");
    const int snapLayer = e.physics().layerIndex(Tools::DragDrop::kSnapAreaLayer);

    Object& root = e.templates().create("SecondArea");
    auto& area = root.addComponent<Runner::SecondAreaController>();
    // The entry: across the track and the product line (x = -4), where arriving cards and the
    // player's body meet it.
    auto& entry = root.addComponent<platform::BoxCollider>();
    entry.setTrigger(true);
    entry.setCenter({-0.9f, 1.5f, 0.0f});
    entry.setSize({9.6f, 3.0f, 1.0f});
    root.setLayer(track);
    // A still body: cards sliding in (and a held card over the slots) carry no body of their
    // own, and two colliders without one never meet.
    auto& body = root.addComponent<platform::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;

    // The floor of the stop: a mat beside the track under the slots, and the entry line. It is
    // the first child, which a level places (at the origin in every level), so the mat and
    // the line sit under a plain node there.
    Object& floor = Child(e, root, "Floor");
    Part(e, floor, "Mat", {kSlotX, 0.02f, kSlotFirstZ + 1.5f * kSlotStep},
         {1.4f, 0.04f, kSlotStep * kSecondAreaSlots + 0.4f}, {0.12f, 0.14f, 0.2f, 1});
    Part(e, floor, "Entry Line", {0.0f, 0.02f, 0.0f}, {6.0f, 0.04f, 0.25f}, {0.3f, 0.85f, 1.0f, 1});

    for (int i = 0; i < kSecondAreaSlots; ++i) {
        const Vec3 at{kSlotX, kPlaneHeight, kSlotFirstZ + kSlotStep * static_cast<float>(i)};
        // The pad is the slot's picture; the slot itself holds nothing but its card.
        auto& pad =
            Part(e, root, "Slot Pad", at - Vec3(0, 0.12f, 0), {0.95f, 0.05f, 1.2f}, kSlotColor);
        Object& slot = Child(e, root, "Slot", at);
        slot.node().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // a card in it lies face up
        slot.setLayer(snapLayer);
        slot.addComponent<SnapArea>();
        auto& box = slot.addComponent<platform::BoxCollider>();
        box.setTrigger(true);
        box.setSize({0.95f, 1.2f, 0.5f});
        box.setEnabled(false);
        auto& lit = slot.addComponent<DropHighlight>();
        lit.target = Ref<platform::Renderer>(pad);
        lit.offColor = kSlotColor;
        lit.onColor = kSlotLit;
        area.cardSlots.emplace_back(slot);
    }

    Object& plane = Child(e, root, "Snap Plane", {0.0f, kPlaneHeight, 0.0f});
    plane.addComponent<SnapPlane>();

    // The placement view: from behind and high above the stopped player, the whole carrier
    // stands above the complete button near the bottom of a portrait screen, and the slots
    // with their caption end under the top bar.
    Object& cam = Child(e, root, "Placement Camera", {-0.8f, 12.0f, -5.8f});
    const Vec3 lookAt{-0.8f, 0.0f, 1.2f};
    cam.node().setLocalRotation(platform::lookRotation(lookAt - cam.node().localPosition()));
    auto& vcam = cam.addComponent<platform::VirtualCamera>();
    vcam.priority = 20;
    vcam.fieldOfView = 55.0f;
    cam.setActive(false);
    area.secondAreaCam = Ref<platform::VirtualCamera>(vcam);

    // Until the stop is completed nothing past it is shot at.
    Object& catcher = Child(e, root, "Bullet Catcher", {0.0f, 0.0f, 9.0f});
    catcher.addComponent<Runner::BulletCatcherHandle>();
    auto& wall = catcher.addComponent<platform::BoxCollider>();
    wall.setTrigger(true);
    wall.setCenter({0.0f, 2.0f, 0.0f});
    wall.setSize({9.0f, 4.0f, 1.0f});
    catcher.setLayer(track);

    auto& sign = Child(e, root, "Sign", {kSlotX, 0.1f, kSlotFirstZ + kSlotStep * kSecondAreaSlots})
                     .addComponent<platform::TextLabel>();
    sign.text = "CARDS";
    sign.size = 0.4f;
    sign.color = {0.7f, 0.85f, 1.0f, 1};
}

// The hand: a finger pointing along its local +z, which the tutorial turns to point down.
void FingerTemplate(platform::Engine& e) {
    Object& root = e.templates().create("Finger");
    constexpr Color kSkin{1.0f, 0.86f, 0.72f, 1};
    Object& hand = Child(e, root, "Hand");
    hand.node().setLocalScale(Vec3(2.0f));  // big enough to follow on a phone
    // The hand hovers over the cards it points at: their labels and pictures stay under it.
    Part(e, hand, "Tip", {0.0f, 0.0f, -0.05f}, {0.09f, 0.15f, 0.09f}, kSkin, MeshKind::Capsule)
        .object()
        .node()
        .setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    Part(e, hand, "Palm", {0.0f, 0.02f, -0.32f}, {0.26f, 0.12f, 0.26f}, kSkin);
    Part(e, hand, "Cuff", {0.0f, 0.02f, -0.5f}, {0.28f, 0.14f, 0.1f}, {0.3f, 0.6f, 1.0f, 1});
    for (platform::MeshRenderer* r : hand.getComponentsInChildren<platform::MeshRenderer>(true))
        r->coversOverlay = true;
}

}  // namespace

void RegisterSecondAreaTemplates(platform::Engine& e) {
    // A held card meets only the drop targets, and they meet nothing else.
    auto& physics = e.physics();
    const int held = physics.layerIndex(Tools::DragDrop::kHeldCardLayer);
    const int snap = physics.layerIndex(Tools::DragDrop::kSnapAreaLayer);
    for (int layer = 0; layer < platform::kLayerCount; ++layer) {
        physics.setLayersCollide(held, layer, layer == snap);
        physics.setLayersCollide(snap, layer, layer == held);
    }
    SecondAreaTemplate(e);
    FingerTemplate(e);
}

}  // namespace Tarvok::Content
