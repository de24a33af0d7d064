// Tool helpers: vector shortcuts, bounds, stepped-slider precision, whole-number text,
// records as JSON, the spherical carry and the single-instance base.
#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"
#include "tools/info_box.hpp"
#include "tools/json_record.hpp"
#include "tools/number_text.hpp"
#include "tools/range_step.hpp"
#include "tools/singleton.hpp"
#include "tools/transform_plus.hpp"
#include "tools/tween.hpp"

using namespace Tarvok::Extentions;
using platform::Vec3;

namespace {

TEST(TransformPlus, EditValuesReplacesOnlyTheGivenComponents) {
    Vec3 v{1, 2, 3};
    EXPECT_EQ(TransformPlus::EditValues(v), v);
    EXPECT_EQ(TransformPlus::EditValues(v, std::nullopt, 9.0f), Vec3(1, 9, 3));
    EXPECT_EQ(TransformPlus::EditValues(v, 0.0f, std::nullopt, -1.0f), Vec3(0, 2, -1));
}

// A renderer stand-in with a box of its own.
class BoxRenderer : public platform::ComponentOf<BoxRenderer> {
  public:
    Bounds box;
};

struct BoundsFixture : ::testing::Test {
    platform::Engine engine{[] {
        platform::EngineConfig c;
        c.echoLog = false;
        return c;
    }()};
    platform::Scene& scene = engine.scene();
    static Bounds Of(const BoxRenderer& r) { return r.box; }
};

TEST_F(BoundsFixture, NoChildNoRendererGivesAZeroBoxAtTheObject) {
    auto& o = scene.createObject("lonely");
    o.node().setPosition({4, 5, 6});
    Bounds b = TransformPlus::GetBounds<BoxRenderer>(o, Of);
    EXPECT_EQ(b.center, Vec3(4, 5, 6));
    EXPECT_EQ(b.size, Vec3(0));
}

TEST_F(BoundsFixture, GrowsFromTheFirstChildOverActiveEnabledRenderersOnly) {
    auto& root = scene.createObject("root");
    auto& first = scene.createObject("first", &root);
    first.node().setLocalPosition({0, 10, 0});  // the seed point, far from every box
    auto& a = scene.createObject("a", &root);
    a.addComponent<BoxRenderer>().box = Bounds({2, 0, 0}, {2, 2, 2});
    auto& off = scene.createObject("off", &root);
    off.addComponent<BoxRenderer>().box = Bounds({50, 0, 0}, {1, 1, 1});
    off.setActive(false);
    auto& disabled = scene.createObject("disabled", &root);
    auto& d = disabled.addComponent<BoxRenderer>();
    d.box = Bounds({-50, 0, 0}, {1, 1, 1});
    d.setEnabled(false);

    Bounds b = TransformPlus::GetBounds<BoxRenderer>(root, Of);
    EXPECT_EQ(b.min(), Vec3(0, -1, -1));
    EXPECT_EQ(b.max(), Vec3(3, 10, 1));
    EXPECT_TRUE(b.Contains(first.node().position()));
}

TEST(RangeStep, PrecisionCountsDecimalsOfTheShortestText) {
    struct Case {
        float step;
        int decimals;
    } cases[] = {{0.25f, 2},    {1.0f, 0}, {0.1f, 1},         {0.125f, 3},
                 {0.00001f, 0}, {1e9f, 0}, {0.1234567891f, 7}};
    for (auto c : cases)
        EXPECT_EQ(RangeStep::Precision(c.step), c.decimals) << c.step;
    RangeStep f(0.0f, 1.0f, 0.05f);
    EXPECT_EQ(f.m_Precision, 2);
    EXPECT_FALSE(f.m_IsInt);
    RangeStep i(0, 8);
    EXPECT_EQ(i.m_Precision, 0);
    EXPECT_TRUE(i.m_IsInt);
    EXPECT_EQ(i.m_Max, 8.0f);
}

TEST(NumberText, RoundsHalfAwayFromZeroWithoutNegativeZero) {
    struct Case {
        float v;
        const char* text;
    } cases[] = {{2.6f, "3"},  {2.5f, "3"}, {-2.5f, "-3"}, {-1.4f, "-1"},
                 {-0.4f, "0"}, {0.0f, "0"}, {-2.0f, "-2"}, {1805.0f, "1805"}};
    for (auto c : cases)
        EXPECT_EQ(FormatWhole(c.v), c.text) << c.v;
}

struct Inner {
    int32_t count = 1;
    Vec3 at{0.0f};
    void visitFields(platform::FieldVisitor& v) {
        v.field("count", count);
        v.field("at", at);
    }
};
enum class Kind : int32_t { A = 0, B = 1 };
struct Outer {
    Kind kind = Kind::A;
    float value = 0.1f;
    bool flag = false;
    std::vector<Inner> items;
    void visitFields(platform::FieldVisitor& v) {
        v.field("kind", kind);
        v.field("value", value);
        v.field("flag", flag);
        v.field("items", items);
    }
};

TEST(JsonRecord, WritesFieldsInOrderWithShortFloats) {
    Outer o;
    o.items.push_back({2, {1, 2, 3}});
    std::string text = RecordToJson(o);
    EXPECT_NE(text.find("\"value\": 0.1,"), std::string::npos) << text;
    EXPECT_LT(text.find("kind"), text.find("value"));
    Outer back;
    ASSERT_EQ(RecordFromJson(back, text), "");
    EXPECT_EQ(back.items.size(), 1u);
    EXPECT_EQ(back.items[0].at, Vec3(1, 2, 3));
}

TEST(JsonRecord, MissingKeysKeepTheirValuesAndErrorsChangeNothing) {
    Outer o;
    o.value = 7.0f;
    EXPECT_EQ(RecordFromJson(o, R"({"kind": 1})"), "");
    EXPECT_EQ(o.kind, Kind::B);
    EXPECT_EQ(o.value, 7.0f);
    EXPECT_EQ(RecordFromJson(o, "{}"), "");
    EXPECT_EQ(RecordFromJson(o, ""), "");

    const char* bad[] = {R"({"value": 2, "flag": 1})",
                         R"({"kind": 1.5})",
                         "[1]",
                         "{",
                         R"({"items": [{"count": "x"}]})",
                         R"({"value": 2, "items": {}})"};
    for (const char* text : bad) {
        Outer before = o;
        EXPECT_NE(RecordFromJson(o, text), "") << text;
        EXPECT_EQ(o.value, before.value) << text;
        EXPECT_EQ(o.flag, before.flag) << text;
    }
    EXPECT_NE(RecordFromJson(o, std::string(1000, '[')), "");
}

TEST(Tween, SlerpTurnsTheDirectionAndBlendsTheLength) {
    Vec3 a{2, 0, 0}, b{0, 0, 4};
    Vec3 mid = Tween::Slerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(mid), 3.0f, 1e-4f);
    EXPECT_NEAR(mid.x, mid.z, 1e-4f);  // halfway round
    EXPECT_NEAR(glm::length(Tween::Slerp(a, b, 1.0f) - b), 0.0f, 1e-4f);
}

struct RoutineHost : platform::ComponentOf<RoutineHost> {};

TEST_F(BoundsFixture, LinearTweenReparentsAtTheEndWithoutASnap) {
    auto& target = scene.createObject("target");
    target.node().setPosition({0, 0, 10});
    auto& holder = scene.createObject("holder");
    auto& mover = scene.createObject("mover", &holder);
    mover.node().setPosition({0, 0, 1});
    auto& host = scene.createObject("host").addComponent<RoutineHost>();
    host.startRoutine(Tween::LinearTween(platform::Ref<platform::Object>(mover),
                                         platform::Ref<platform::Object>(target), 0.5f));
    EXPECT_EQ(mover.parent(), nullptr);
    for (int i = 0; i < 40; ++i)
        engine.runFrame(0.1f);
    EXPECT_EQ(mover.parent(), &target);
    EXPECT_LT(mover.node().position().z, 10.0f);  // the last step below t = 1 stays
    EXPECT_GT(mover.node().position().z, 5.0f);
}

TEST(Tween, FollowStopsAtTheTarget) {
    platform::Engine engine;
    auto& a = engine.scene().createObject("a");
    auto& b = engine.scene().createObject("b");
    b.node().setPosition({0, 0, 1});
    Tween::Follow(a.node(), b.node(), 2.0f, true, 0.25f);
    EXPECT_NEAR(a.node().position().z, 0.5f, 1e-5f);
    Tween::Follow(a.node(), b.node(), 2.0f, true, 1.0f);
    EXPECT_EQ(a.node().position(), b.node().position());
}

class Only : public Tarvok::Tools::Singleton<Only> {};

TEST_F(BoundsFixture, ASecondSingletonDestroysItselfAndReports) {
    auto& first = scene.createObject("first").addComponent<Only>();
    auto& o2 = scene.createObject("second");
    o2.addComponent<Only>();
    engine.runFrame(0.016f);
    EXPECT_EQ(Only::Instance(), &first);
    EXPECT_EQ(o2.getComponent<Only>(), nullptr);
    EXPECT_TRUE(engine.log().contains("An instance of this singleton already exists."));
}

TEST(InfoBox, ToggleFlipsEditMode) {
    Tarvok::Tools::InfoBox box;
    box.ToggleEditMode();
    EXPECT_TRUE(box.editMode);
    box.ToggleEditMode();
    EXPECT_FALSE(box.editMode);
}

}  // namespace
