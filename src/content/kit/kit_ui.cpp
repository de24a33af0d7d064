/*
 * Builds the canvas from code: the joystick's zone, three rows of buttons, the status line and the
 * KitPanel behind them. Most buttons call the panel, which acts on the character or the joystick
 * and refreshes the texts; the two crowd buttons call the crowd directly. BuildKitUi also sets the
 * character's joystick, so it has to run before the character is switched on. The canvas stays
 * inactive until its parts are connected.
 */
#include "content/kit/kit_ui.hpp"

#include "content/kit/kit_panel.hpp"
#include "content/ui_parts.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_button.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"

namespace Tarvok::Content::Kit {

using platform::Color;
using platform::Object;
using platform::Ref;
using platform::Vec2;
using MoveTypes = Tools::Player::PlayerMovementController::MoveTypes;

namespace {

// Canvas units of a 1080 x 1920 portrait screen.
Object& Element(platform::Scene& s, Object& parent, const char* name, Vec2 anchorMin,
                Vec2 anchorMax, Vec2 position, Vec2 size) {
    // Where the two anchors are equal, `size` is the element's own size; where they differ it is
    // added to the stretch between them, so a label with -12 in a 250 wide button is 238 wide.
    Object& o = s.createObject(name, &parent);
    auto& r = o.addComponent<platform::RectNode>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

using UiParts::Text;

/// A button in the top rows: column 0..3 of a row counted from the top.
platform::UIButton& Button(platform::Scene& s, Object& canvas, const char* name,
                           const std::string& caption, int row, int column, Color color,
                           platform::UIText** label = nullptr) {
    const float w = 250.0f, h = 110.0f, gap = 16.0f;
    // Columns land at x -399, -133, 133 and 399, so that a row of 4 x 250 + 3 x 16 = 1048 fits the
    // width of 1080; rows go down in steps of 126 from -90.
    const Vec2 at{-(w + gap) * 1.5f + column * (w + gap), -90.0f - row * (h + gap)};
    Object& o = Element(s, canvas, name, {0.5f, 1}, {0.5f, 1}, at, {w, h});
    o.addComponent<platform::UIImage>().color = color;
    Object& l = Element(s, o, "Label", {0, 0}, {1, 1}, {0, 0}, {-12, 0});
    platform::UIText& t = Text(l, caption, 40);
    if (label) *label = &t;
    return o.addComponent<platform::UIButton>();
}

}  // namespace

Tools::Joystick::VariableJoystick& BuildKitUi(platform::Engine& e,
                                              Tools::Player::PlayerMovementController& character,
                                              Tools::Player::CrowdController& crowd) {
    platform::Scene& s = e.scene();
    Object& canvas = s.createObject("Kit UI");
    canvas.setActive(false);
    canvas.addComponent<platform::Canvas>();

    // The joystick first, so the buttons draw over it and keep their presses.
    Object& zone = Element(s, canvas, "Joystick", {0, 0}, {1, 0.42f}, {0, 0}, {0, 0});
    // The knob is made a child of this ring, so it goes along when the ring is moved.
    Object& ring = Element(s, zone, "Background", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {340, 340});
    auto& ringImage = ring.addComponent<platform::UIImage>();
    ringImage.sprite = platform::kCircleSprite;
    ringImage.color = {1, 1, 1, 0.28f};
    // Ring and knob are pictures only and stay out of the hit test.
    ringImage.raycastTarget = false;
    Object& knob = Element(s, ring, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150});
    auto& knobImage = knob.addComponent<platform::UIImage>();
    knobImage.sprite = platform::kCircleSprite;
    knobImage.color = {1, 1, 1, 0.85f};
    knobImage.raycastTarget = false;
    auto& joystick = zone.addComponent<Tools::Joystick::VariableJoystick>();
    joystick.joystickType = Tools::Joystick::JoystickType::Floating;
    joystick.deadZone = 0.1f;
    joystick.handleRange = 1.0f;
    joystick.background = Ref<platform::RectNode>(ring.getComponent<platform::RectNode>());
    joystick.handle = Ref<platform::RectNode>(knob.getComponent<platform::RectNode>());
    // The movement states switch it on.
    zone.setActive(false);
    character.joystick = Ref<Tools::Joystick::VariableJoystick>(joystick);

    auto& panel = canvas.addComponent<KitPanel>();
    panel.character = Ref<Tools::Player::PlayerMovementController>(character);
    panel.crowd = Ref<Tools::Player::CrowdController>(crowd);
    panel.joystick = Ref<Tools::Joystick::VariableJoystick>(joystick);
    const Ref<KitPanel> p(panel);
    const Color move{0.16f, 0.42f, 0.78f, 0.92f}, act{0.78f, 0.26f, 0.22f, 0.92f},
        tool{0.30f, 0.34f, 0.42f, 0.92f}, crowdColor{0.22f, 0.58f, 0.34f, 0.92f};

    // Leaving out the physics argument also clears the flag that "Walk RB" sets.
    Button(s, canvas, "Swipe", "Swipe", 0, 0, move).onClick.addPersistent(p, [](KitPanel& k) {
        k.SelectMove(MoveTypes::Swipe);
    });
    Button(s, canvas, "Walk", "Walk", 0, 1, move).onClick.addPersistent(p, [](KitPanel& k) {
        k.SelectMove(MoveTypes::JoystickWalk);
    });
    Button(s, canvas, "Physics Walk", "Walk RB", 0, 2, move)
        .onClick.addPersistent(p, [](KitPanel& k) { k.SelectMove(MoveTypes::JoystickWalk, true); });
    Button(s, canvas, "Float", "Float", 0, 3, move).onClick.addPersistent(p, [](KitPanel& k) {
        k.SelectMove(MoveTypes::JoystickFloat);
    });

    // One variable serves three buttons: each of their calls overwrites it, so the panel's field
    // has to be filled before the next one.
    platform::UIText* label = nullptr;
    Button(s, canvas, "Die", "Die", 1, 0, act, &label).onClick.addPersistent(p, [](KitPanel& k) {
        k.ToggleDeath();
    });
    panel.dieLabel = Ref<platform::UIText>(label);
    Button(s, canvas, "Ragdoll", "Rag doll", 1, 1, tool, &label)
        .onClick.addPersistent(p, [](KitPanel& k) { k.ToggleRagdoll(); });
    panel.ragdollLabel = Ref<platform::UIText>(label);
    Button(s, canvas, "Stick", "Stick", 1, 2, tool, &label)
        .onClick.addPersistent(p, [](KitPanel& k) { k.NextJoystickType(); });
    panel.joystickLabel = Ref<platform::UIText>(label);

    const Ref<Tools::Player::CrowdController> c(crowd);
    Button(s, canvas, "Spawn", "Spawn +", 2, 0, crowdColor)
        .onClick.addPersistent(c, [](Tools::Player::CrowdController& k) { k.Spawn(); });
    Button(s, canvas, "DeSpawn", "Despawn -", 2, 1, crowdColor)
        .onClick.addPersistent(c, [](Tools::Player::CrowdController& k) { k.DeSpawn(); });

    // 3 x 126 repeats the row step of Button (110 + 16) and puts the line at y -468, one step
    // below the last row; a change to the button's height or gap has to be made here too.
    Object& line =
        Element(s, canvas, "Status", {0, 1}, {1, 1}, {0, -90.0f - 3 * 126.0f}, {-40, 70});
    // Starts empty; the panel's lateUpdate writes it.
    panel.status = Ref<platform::UIText>(Text(line, "", 38));

    // Switched on once the panel has all its references, so its first lateUpdate finds them.
    canvas.setActive(true);
    return joystick;
}

}  // namespace Tarvok::Content::Kit
