#pragma once
// The shop fixture with the sandbox shop's seeded capture draws: the rare draw rule, the rarity of
// each model the draws give, and the login pushes delivered. Requests the client queues are
// served by the sandbox shop on the spot and acknowledged.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/ConfigTables.h"
#include "game/app/GameMessageRouter.h"
#include "game/gacha/ClawMachine.h"
#include "game/app/RequestSender.h"
#include "model/DrawArena.h"
#include "model/Resource.h"
#include "sandbox/game/ShopScenario.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {

class CaptureDrawFixture : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        using sandbox::game::ShopScenario;
        auto config = std::make_shared<Core::Model::DrawCard::DrawCardInfoBundle>();
        auto rule = std::make_shared<Core::Model::DrawCard::DrawShowCfg>();
        rule->drawType = int32_t(DrawType::Rare);
        config->drawShowCfg.Set(ShopScenario::kDrawShowRule, rule);
        ClawMachine::SetDrawConfig(config);
        for (int32_t model : {10102, 10202, 20102, 30102}) {
            auto assets = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
            assets->rarity = ShopScenario::RarityOf(model);
            ConfigTables::Res->assetsModel.Set(model, assets);
        }
        router.Init();
        Deliver(server.LoginPushes());
    }
    void TearDown() override {
        ClawMachine::SetDrawConfig(nullptr);
        ShopTest::TearDown();
    }
    virtual void Deliver(const std::vector<ws_proto::GeneralMsgData>& messages) {
        for (const auto& m : messages) router.OnMessage(m);
    }
    // Each queued request, handled by the server; what it answers is delivered, then the request
    // is acknowledged. Counts in requests.
    void Serve() {
        auto& sender = RequestSender::Instance();
        while (sender.QueueLength() > 0) {
            ws_proto::Req req = sender.queue().front();
            ++requests;
            Deliver(server.Handle(req.operation(), req.sendmsgreq().event(), req.sendmsgreq().data()));
            ws_proto::Resp ack;
            ack.set_operation(req.operation());
            sender.OnResponse(ack);
        }
    }
    // A frame of 0.02 s, then the queue served.
    void Frame() {
        player_->Tick(0.02f);
        Serve();
    }
    ClawMachine::DrawPtr Draw(int32_t id) {
        for (const auto& d : *ClawMachine::GetDraws(DrawType::Rare))
            if (d->drawId == id) return d;
        return nullptr;
    }

    sandbox::game::ShopScenario server;
    GameMessageRouter& router = GameMessageRouter::Instance();
    int requests = 0;
};

}  // namespace shop_test
