// Received social frames: bytes through the receive path (Resp decode, reliable layer, bounds
// and pull answers) to the controller's router. Any input must be refused or handled alone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "social/controller/SocialController.h"
#include "social/sdk/SocialMsgReceiver.h"

using namespace Com::Vantor::SocialSdk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Player* player = [] {
        engine::Log::SetConsole(false);
        auto* p = new engine::Player(std::make_shared<engine::ManualClock>());
        SocialController::Instance().OnInit();
        return p;
    }();
    auto impl = std::make_shared<SocialReliableMsgSdkImpl>();
    impl->SetSendMessage([](const social_sdk_ws::Req& req) { (void)req.ByteSizeLong(); });
    {
        SocialMsgReceiver receiver(impl);
        receiver.SetDeliver([](const std::shared_ptr<const social_sdk_ws::GeneralMsgData>& msg) {
            SocialController::Instance().SocialSdkMsgDispatcher_->PublishReceiveMsg(*msg);
        });
        const std::string bytes(reinterpret_cast<const char*>(data), size);
        receiver.OnMessageCallback(bytes);
        // The same frame twice, as a duplicated push would arrive.
        receiver.OnMessageCallback(bytes);
        player->Tick(0.5f);
    }
    player->Tick(1.0f);  // lets the layer's pending waits end
    return 0;
}
