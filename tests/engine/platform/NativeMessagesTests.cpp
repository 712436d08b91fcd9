#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/platform/JavaBridge.h"

namespace {

// Messages the platform side sends from its own thread reach their receiver on the main thread,
// in order, at the start of the next frame, without the game pumping them itself.
TEST(NativeMessages, DeliveredInOrderByTheNextFrame) {
    engine::NativeMessages::Clear();
    engine::Player player(std::make_shared<engine::ManualClock>());
    std::vector<std::string> got;
    const auto mainThread = std::this_thread::get_id();
    bool onMain = true;
    const int id = engine::NativeMessages::Register("PayCallback", [&](const std::string& method, const std::string& text) {
        onMain = onMain && std::this_thread::get_id() == mainThread;
        got.push_back(method + ":" + text);
    });
    std::thread platform([] {
        engine::NativeMessages::Send("PayCallback", "onPurchaseSuccess", "a");
        engine::NativeMessages::Send("Nobody", "ignored", "x");
        engine::NativeMessages::Send("PayCallback", "consumePurchase", "b");
    });
    platform.join();
    EXPECT_TRUE(got.empty());
    player.Tick(1.0f / 30);
    EXPECT_EQ(got, (std::vector<std::string>{"onPurchaseSuccess:a", "consumePurchase:b"}));
    EXPECT_TRUE(onMain);
    engine::NativeMessages::Unregister(id);
}

}  // namespace
