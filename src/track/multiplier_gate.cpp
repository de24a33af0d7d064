/*
 * Runs a gate from setup to passing. Start fits the model, the follower, the labels and the planks
 * to Data; bullets then knock off planks and, once none are left, move the value; a player contact
 * sinks this gate together with those beside it. Data is the state behind all of this, and
 * SetValues and SetWoods copy it to the view. The model's parts are reached through the Gate
 * component below this object, so a variant swap has to come before the labels are written.
 * startValue_ keeps the value from before any hit for comparing neighbours, and sinking_ takes a
 * passed gate out of those comparisons.
 */
#include "track/multiplier_gate.hpp"

#include <cmath>

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/json/record.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/scene.hpp"
#include "tools/transform_plus.hpp"
#include "track/card_gate_controller.hpp"
#include "track/gate.hpp"
#include "track/gate_rules.hpp"
#include "track/player_contact.hpp"
#include "track/track_path.hpp"
#include "track/track_stats.hpp"
#include "weapon/projectile.hpp"

namespace Tarvok::Runner {

// Without game data the first variant is used.
int32_t MultiplierGate::gateVariantIndex() const {
    auto* data = Main::CORE::DATA.get();
    return data ? data->GateVariant() : 0;
}

const char* MultiplierGate::TypeName(PowerType t) {
    switch (t) {
        case PowerType::FIRERATE:
            return "FIRE RATE";
        case PowerType::RANGE:
            return "RANGE";
        case PowerType::DAMAGE:
            return "DAMAGE";
    }
    // A type without a case above is labelled like FIRERATE.
    return "FIRE RATE";
}

// The start value is taken before a bullet can change Data.value. SetGateVariant comes before
// SetValues because it may replace the model whose labels SetValues writes.
void MultiplierGate::start() {
    startValue_ = Data.value;
    SetGateVariant();
    SetPathFollower();
    SetValues();
    SetWoods();
}

void MultiplierGate::SetGateVariant() {
    const int32_t index = gateVariantIndex();
    // A list of three variants accepts 0 to 2. With an index outside the list, the gate keeps the
    // model it has.
    if (!GateVariants || GateVariants->List.empty() || index < 0 ||
        static_cast<size_t>(index) >= GateVariants->List.size()) {
        // The message says, in Turkish, that the variant list is empty or that the index is larger
        // than the number of its elements.
        engine().log().error(
            "Gate Variant listesinde eleman yok veya liste eleman sayisindan daha büyük bir index "
            "ile işlem yapiliyor");
        return;
    }
    platform::Object* tpl = GateVariants->List[static_cast<size_t>(index)].get();
    platform::Object* container = GateContainer.get();
    if (tpl == nullptr || container == nullptr) return;
    // A copy of a variant keeps the variant's name: the model shown is already that variant.
    platform::Object* old = container->childCount() > 0 ? &container->child(0) : nullptr;
    if (old != nullptr && old->name() == tpl->name()) return;
    platform::Object& model = scene().instantiate(*tpl, container);
    // The first place marks the current model: the lookup of the old one above reads child 0.
    model.setSiblingIndex(0);
    if (old != nullptr) {
        // The feedback set up on the template plays on the model it was made with: move what
        // points into that model over to the same parts of the new one before it goes.
        for (const auto& f : {onBulletHitMMF, onPlayerHitMMF, onPlayerEffectMMF})
            if (f) RetargetFeedback(*f, *old, model);
        // Removed at once, not at the end of the frame, so the searches for Gate in SetCollider
        // and SetValues cannot meet the old model.
        scene().destroyImmediate(*old);
    }
    // The new model may have another size, so the contact box is measured again.
    SetCollider();
}

namespace {

// The path of names from `root` down to `o` ("" for root itself), as findChild reads it.
std::string PathBelow(const platform::Object& root, const platform::Object& o) {
    // Walking up from the part, each name is put in front: a part "Frame" inside "Body" gives
    // "Body/Frame". The part must lie below root, or the path would run on to the top of the
    // scene; RetargetFeedback checks that first.
    std::string path;
    for (const platform::Object* p = &o; p != nullptr && p != &root; p = p->parent())
        path = path.empty() ? p->name() : p->name() + "/" + path;
    return path;
}

// The root maps to the new root and other parts map by their path of names. The result can be null
// when the new model has no such path, and both callers handle that.
platform::Object* Counterpart(const platform::Object& from, platform::Object& to,
                              const platform::Object& o) {
    if (&o == &from) return &to;
    return to.findChild(PathBelow(from, o));
}

}  // namespace

void MultiplierGate::RetargetFeedback(platform::FeedbackPlayer& feedback,
                                      const platform::Object& from, platform::Object& to) {
    const Gate* oldGate = from.getComponentInChildren<Gate>(true);
    const Gate* newGate = to.getComponentInChildren<Gate>(true);
    // Steps that point outside the old model are left as they are, since those objects survive the
    // swap.
    auto inside = [&from](const platform::Object& o) { return &o == &from || o.isChildOf(from); };
    for (platform::FeedbackStep& step : feedback.steps) {
        if (platform::Object* t = step.target.get(); t != nullptr && inside(*t)) {
            platform::Object* moved = Counterpart(from, to, *t);
            // A target without a match falls back to the new model's root, so the step still acts
            // on something that exists.
            step.target = platform::Ref<platform::Object>(moved ? moved : &to);
        }
        platform::Renderer* r = step.renderer.get();
        if (r == nullptr || !inside(r->object())) continue;
        // The parts the gate knows by role first: variants name their parts as they like.
        platform::Renderer* moved = nullptr;
        if (oldGate != nullptr && newGate != nullptr) {
            if (r == oldGate->GateMeshRenderer.get()) moved = newGate->GateMeshRenderer.get();
            if (r == oldGate->Hologram.get()) moved = newGate->Hologram.get();
        }
        // With no match by role, the same path of names is tried. If that fails too, the step gets
        // a null renderer, not a reference into the model about to be destroyed.
        if (moved == nullptr)
            if (platform::Object* o = Counterpart(from, to, r->object()))
                moved = o->getComponent<platform::Renderer>();
        step.renderer = platform::Ref<platform::Renderer>(moved);
    }
}

platform::SplinePath* MultiplierGate::Path() const {
    return TrackPath::Of(PathFollower);
}

void MultiplierGate::SetPathFollower() {
    platform::SplineFollower* f = PathFollower.get();
    if (f == nullptr) return;
    f->follow = Data.CanMove;
    // Called only for a gate that moves; a standing gate leaves its path untouched.
    if (Data.CanMove) TrackPath::LeaveInPlace(object(), Path());
}

void MultiplierGate::SetCollider() {
    platform::BoxCollider* box = Collider.get();
    Gate* gate = getComponentInChildren<Gate>();
    if (box == nullptr || gate == nullptr) return;
    platform::Bounds b =
        Extentions::TransformPlus::GetBounds<platform::MeshRenderer>(gate->object());
    // The box wants its centre in this node's space, while the bounds are measured in the world.
    box->setCenter(node().inverseTransformPoint(b.center));
    box->setSize(b.size());
}

// Called after every change of Data.value. Missing parts are skipped one by one, so a variant may
// lack a label or the hologram. A value of 0 shows without a plus and with the red frame.
void MultiplierGate::SetValues() {
    Gate* gate = getComponentInChildren<Gate>();
    if (gate == nullptr) return;
    if (auto* t = gate->Text_Value.get()) t->text = GateRules::ValueText(Data.value);
    if (auto* t = gate->Text_Type.get()) t->text = TypeName(Data.Type);
    if (auto* h = gate->Hologram.get()) h->material().setFloat("_Value", Data.value);
    if (auto* m = gate->GateMeshRenderer.get()) {
        platform::Color c = GateRules::FrameColor(Data.value);
        m->material().setColor("_BASE_COLOR", c);
        m->material().color = c;  // what our renderer draws
    }
}

void MultiplierGate::SetWoods() {
    // With more HP than planks there is no matching picture, so the planks stay as they are.
    if (Data.HP > 0 && static_cast<size_t>(Data.HP) > WoodenPlanks.size()) return;
    // No planks are left at an HP of 0 or below: hits already move the value.
    const size_t shown = Data.HP > 0 ? static_cast<size_t>(Data.HP) : 0;
    // With five planks and an HP of 3, planks 0 to 2 are shown. Hidden planks stay in the list, so
    // a later call can show them again.
    for (size_t i = 0; i < WoodenPlanks.size(); ++i)
        if (platform::Object* plank = WoodenPlanks[i].get()) plank->setActive(i < shown);
}

// hp is the count after the loss, which is also the index of the topmost plank still shown: going
// from 3 to 2 drops plank 2.
void MultiplierGate::DropWood(int32_t hp) {
    if (hp < 0 || static_cast<size_t>(hp) >= WoodenPlanks.size()) return;
    platform::Object* plank = WoodenPlanks[static_cast<size_t>(hp)].get();
    if (plank == nullptr) return;
    // The plank flies up, forward and to a random side, then goes.
    plank->setParent(nullptr, true);
    auto& body = plank->addComponent<platform::Rigidbody>();
    // The x of a random unit vector lies between -1 and 1, which gives the random side; up and
    // forward are fixed.
    body.addForce({engine().random().onUnitSphere().x, 1.0f, 1.0f}, platform::ForceMode::Impulse);
    // The hull of what the plank draws (a unit box when it draws nothing), made complete
    // before it joins the world.
    auto hull = std::make_unique<platform::MeshCollider>();
    hull->convex = true;
    platform::Bounds b{platform::Vec3(0.0f), platform::Vec3(0.5f)};
    if (auto* r = plank->getComponent<platform::Renderer>()) b = r->localBounds();
    std::vector<platform::Vec3> points;
    // The three low bits of i choose the sign on x, y and z, so the loop visits all eight corners:
    // i = 5 gives +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        points.push_back(
            b.center + b.extents * platform::Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    hull->setPoints(std::move(points));
    plank->addComponent(std::move(hull));
    // Taking the plank out of the list keeps SetWoods from touching it while it flies. Lower
    // indices do not shift, so the next drop still finds its plank.
    WoodenPlanks.erase(WoodenPlanks.begin() + hp);
    scene().destroy(*plank, 2.0f);
}

// The value is handled before the planks, so the hit that removes the last plank does not also
// move the value.
void MultiplierGate::OnBulletHit(const platform::Object& other) {
    auto* bullet = other.getComponent<Projectile>();
    if (bullet == nullptr) return;
    ++TrackStats::Of(scene()).hits;
    if (Data.HP < 1) {
        // For example, a value of 4 hit for 3 with a clamp of 10 and a ceiling of 6 would reach 7
        // but stops at 6.
        Data.value =
            GateRules::ValueAfterHit(Data.value, bullet->damage, Data.valueClamp, HitCeiling());
        if (auto* f = onBulletHitMMF.get()) f->play();
        SetValues();
    }
    // Damage of 1.5 against an HP of 3 knocks off two planks and leaves 1. At an HP of 0 or below
    // the count is 0, so HP does not fall further.
    const int planks = GateRules::PlanksKnockedOff(bullet->damage, Data.HP);
    for (int i = 0; i < planks; ++i) {
        --Data.HP;
        DropWood(Data.HP);
    }
    // Last, because the bullet's damage is read in both steps above.
    bullet->Destroy();
}

void MultiplierGate::OnPlayerHit(const platform::Object& other) {
    PlayerContactOf(other).forEach([this](PlayerSM& player) { Pass(player); });
}

void MultiplierGate::Pass(PlayerSM& player) {
    // Pairs are counted before DisableGates, since GatesBeside leaves out gates that are already
    // sinking. A gate that is sinking itself does not count its pairs again.
    if (!sinking_) CountPairs();
    DisableGates();
    ++TrackStats::Of(scene()).gatesPassed;
    if (auto* f = onPlayerEffectMMF.get()) {
        const platform::Color gain = Data.value >= 0.0f ? platform::Color{0.45f, 1.0f, 0.5f, 1}
                                                        : platform::Color{1.0f, 0.4f, 0.35f, 1};
        f->playText(GateRules::ValueText(Data.value), gain);
    }
    // Only this type changes the player here. The value may be negative and is passed on as it is.
    if (Data.Type == PowerType::FIRERATE) player.IncreaseFireRate(Data.value);
}

std::vector<MultiplierGate*> MultiplierGate::GatesBeside() {
    platform::BoxCollider* box = Collider.get();
    platform::Vec3 size = box ? box->size() : platform::Vec3(0.0f);
    std::vector<MultiplierGate*> beside;
    // The collider size serves as half extents: a gate 2 wide is searched 3 units to each side.
    // Without a collider only the extra unit along x remains.
    for (platform::Collider* c : engine().physics().overlapBox(
             node().position(), GateRules::NeighbourHalfExtents(size), node().rotation())) {
        auto* gate = c->object().getComponentInParent<MultiplierGate>(true);
        if (gate == nullptr || gate == this || gate->sinking_) continue;
        // One gate can own several colliders in the box, so it is added only the first time.
        if (std::find(beside.begin(), beside.end(), gate) == beside.end()) beside.push_back(gate);
    }
    return beside;
}

// Keeps a gate that started lower from being shot past a better one beside it. If this gate
// started at 4 and its neighbour started at 10 and still shows 10, the limit is 9. Neighbours that
// started equal or lower set no limit, and with several better ones the lowest limit holds.
float MultiplierGate::HitCeiling() {
    float ceiling = std::numeric_limits<float>::infinity();
    for (MultiplierGate* other : GatesBeside())
        if (other->startValue_ > startValue_)
            ceiling = std::min(ceiling, other->Data.value - GateRules::kPairGap);
    // A neighbour may have dropped below this gate's value; the limit then stays at the current
    // value instead of pulling it down.
    return std::max(ceiling, Data.value);
}

void MultiplierGate::CountPairs() {
    TrackStats& stats = TrackStats::Of(scene());
    for (MultiplierGate* other : GatesBeside()) {
        ++stats.gatePairs;
        const float before = startValue_ - other->startValue_;
        const float now = Data.value - other->Data.value;
        // A pair is flipped when the better gate at the start is now the worse one: starts of 5
        // and 3 with values of 5 and 8 give +2, then -3. A tie at either moment does not count as
        // flipped.
        if ((before > 0.0f && now < 0.0f) || (before < 0.0f && now > 0.0f))
            ++stats.gatePairsFlipped;
    }
}

void MultiplierGate::DisableGates() {
    platform::BoxCollider* box = Collider.get();
    platform::Vec3 size = box ? box->size() : platform::Vec3(0.0f);
    std::vector<platform::Collider*> found = engine().physics().overlapBox(
        node().position(), GateRules::NeighbourHalfExtents(size), node().rotation());
    // Also this gate itself, whatever the query returns (its collider may be off).
    bool self = false;
    for (platform::Collider* c : found) {
        if (auto* gate = c->object().getComponentInParent<MultiplierGate>(true)) {
            self = self || gate == this;
            // Each gate runs its own routine. A gate found through two colliders is started twice,
            // but the second run ends at the sinking_ check.
            gate->startRoutine(gate->DisableGate());
        } else if (auto* cardGate = c->object().getComponentInParent<CardGateController>(true)) {
            // A card gate beside it only shows the pass: it keeps its card, its contacts and
            // its path.
            if (auto* f = cardGate->onPlayerHitMMF.get()) f->play();
        }
    }
    if (!self) startRoutine(DisableGate());
}

platform::Routine MultiplierGate::DisableGate() {
    if (sinking_) co_return;
    // Set before the first wait, so another contact in the same frame cannot start a second
    // sinking from a position already lowered.
    sinking_ = true;
    // The follower is stopped so that the path no longer carries the gate along while it sinks.
    if (auto* f = PathFollower.get()) f->follow = false;
    platform::Ref<platform::Object> container = GateContainer;
    const platform::Vec3 start = container ? container->node().localPosition() : platform::Vec3(0);
    float p = 0.0f;
    while (p < 1.0f) {
        if (container) container->node().setLocalPosition(GateRules::SinkPosition(start, p));
        co_await platform::NextFrame{};
        // Progress is time over 0.3 s, so after 0.15 s the container is 1.5 units down at any
        // frame rate.
        p += engine().time().deltaTime / GateRules::kSinkSeconds;
    }
    // The box stays on until the sinking is over, so contacts can still reach Pass during it.
    if (auto* box = Collider.get()) box->setEnabled(false);
}

std::string MultiplierGate::SaveParameters() {
    // The path may have been edited since loading, so its points are read back first. Without a
    // path the points already in Data are saved.
    if (platform::SplinePath* path = Path()) Data.SplinePoints = path->getPoints();
    return platform::saveRecord(Data);
}

std::string MultiplierGate::LoadParameters(const std::string& json) {
    std::string problem;
    if (!json.empty()) {
        // The record is read into a copy, so one with a problem leaves Data as it was, with no
        // half-read values.
        PrefabData read = Data;
        problem = platform::loadRecord(read, json).message;
        // Points so far apart that the path has no finite length would leave the gate's
        // follower nowhere to go: the record is refused like any other bad value.
        if (problem.empty() && !std::isfinite(platform::SplinePath::localLength(read.SplinePoints)))
            problem = "SplinePoints: the points lie too far apart for the path to have a length";
        if (problem.empty()) Data = std::move(read);
    }
    if (slotId().empty()) return problem;  // a detached copy (the level check tries records)
    // This also runs after a refused record or an empty one: the path, labels and planks are then
    // set from the Data that was kept.
    if (platform::SplinePath* path = Path()) path->setPoints(Data.SplinePoints);
    SetValues();
    SetWoods();
    return problem;
}

// Both handlers see every contact, and each ignores objects that are not its kind.
void MultiplierGate::onTriggerEnter(platform::Collider& other) {
    OnPlayerHit(other.object());
    OnBulletHit(other.object());
}

// startValue_ and sinking_ are left out: they belong to the running level and are set by start and
// DisableGate.
void MultiplierGate::visitFields(platform::FieldVisitor& v) {
    v.field("Data", Data);
    v.field("GateVariants", GateVariants);
    v.field("GateContainer", GateContainer);
    v.field("Collider", Collider);
    v.field("PathFollower", PathFollower);
    v.field("WoodenPlanks", WoodenPlanks);
    v.field("onBulletHitMMF", onBulletHitMMF);
    v.field("onPlayerHitMMF", onPlayerHitMMF);
    v.field("onPlayerEffectMMF", onPlayerEffectMMF);
}

}  // namespace Tarvok::Runner
