#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"
#include "platform/scene/scene.hpp"

using namespace platform;

TEST(Smoke, Builds) {
    Engine e;
    Object& o = e.scene().createObject("a");
    EXPECT_EQ(o.name(), "a");
    e.runFrame(1.0f / 60.0f);
}
