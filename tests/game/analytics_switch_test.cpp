// The settings panel's analytics toggle and the remote "Analytics" key: either one off, and the
// stored events stay where they are; both on, and they go.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "content/game.hpp"
#include "content/live_services.hpp"
#include "core/main/core.hpp"
#include "core/main/store_keys.hpp"
#include "platform/engine/engine.hpp"
#include "platform/json/json_text.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/analytics_sender.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_raycaster.hpp"
#include "platform/ui/ui_toggle.hpp"

namespace {

/// A port on 127.0.0.1 that nobody listens on: every request fails at once.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

platform::Vec2 centreOf(platform::Engine& e, const char* name) {
    platform::Object* o = e.scene().find(name);
    EXPECT_NE(o, nullptr) << name;
    if (o == nullptr) return {};
    return o->getComponent<platform::RectNode>()->screenRect().center();
}

TEST(AnalyticsSwitch, TheToggleAndTheRemoteKeyEachKeepTheEventsStored) {
    Tarvok::Content::GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    o.analyticsUrl = "http://127.0.0.1:" + std::to_string(closedPort()) + "/events";
    Tarvok::Content::Game game(o);
    platform::Engine& e = game.engine();
    e.log().setEcho(false);
    game.loadGameScene();
    const float dt = 1.0f / 60.0f;
    e.runFrame(dt);
    platform::AnalyticsSender& sender = e.analyticsSender();
    ASSERT_TRUE(sender.running());
    // A level ends; frames for a while; did a request go (and fail, with no server)?
    auto levelEndSends = [&] {
        const int before = sender.failuresInARow();
        e.analytics().levelCompleted(1);
        for (int i = 0; i < 500 && sender.failuresInARow() == before; ++i) {
            e.runFrame(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return sender.failuresInARow() > before;
    };

    platform::clickUI(e.scene(), centreOf(e, "SettingsButton"));
    for (int i = 0; i < 30; ++i)
        e.runFrame(dt);  // the toggles slide out
    auto* toggle = e.scene().find("AnalyticsToggle")->getComponent<platform::UIToggle>();
    EXPECT_TRUE(toggle->isOn());
    platform::clickUI(e.scene(), centreOf(e, "AnalyticsToggle"));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(e.store().getInt(Tarvok::Main::StoreKeys::kAnalytics, 1), 0);
    EXPECT_FALSE(levelEndSends());

    platform::clickUI(e.scene(), centreOf(e, "AnalyticsToggle"));
    EXPECT_EQ(e.store().getInt(Tarvok::Main::StoreKeys::kAnalytics, 0), 1);
    EXPECT_TRUE(levelEndSends());

    // The remote switch, from the next scene load on.
    e.remoteConfig().stageFetched(platform::Json::parse(R"({"Analytics": false})"), "test");
    game.loadGameScene();
    e.runFrame(dt);
    sender.setClock([] { return 1e12; });  // past any back-off
    EXPECT_FALSE(levelEndSends());
    EXPECT_EQ(e.analytics().events().size(), 3u);
    Tarvok::Main::CORE::Clear();
}

}  // namespace
