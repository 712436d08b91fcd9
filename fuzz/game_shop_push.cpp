// Shop and draw pushes from the game server: each input is split into messages (first byte picks
// the event) handed to the push table on a fixture record, draw results to the capture panel.
// Every message is applied or logged alone; the catalogue's rules keep answering and the shop
// panel rebuilds from whatever was applied.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "game/shop/ShopGoodsHelper.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/gacha/ClawMachine.h"
#include "game/app/PushRouter.h"
#include "game/app/GameData.h"
#include "game/gacha/ui/CaptureGachaPanel.h"
#include "game/shop/ui/ShopPanel.h"
#include "model/DrawArena.h"
#include "model/Shop.h"
#include "model/UserData.h"

namespace {

const char* const kEvents[] = {"game.shop.tab.sync", "game.shop.goods.sync", "game.shop.goods.change",
                               "game.resource.recommend", "game.draw.info", "game.item.change",
                               CaptureGachaPanel::kResultRoute};

struct Fixture {
    Fixture() {
        engine::Log::SetConsole(false);
        auto config = std::make_shared<Core::Model::DrawCard::DrawCardInfoBundle>();
        auto rule = std::make_shared<Core::Model::DrawCard::DrawShowCfg>();
        rule->drawType = 1;
        config->drawShowCfg.Set(1, rule);
        ClawMachine::SetDrawConfig(config);
        for (const char* style : {"normal", "bundle"}) {
            engine::Template::Register(std::string("ShopTabs/ShopTabItem_") + style, [](engine::GameObject& r) { r.AddComponent<ShopTabView>(); });
            engine::Template::Register(std::string("ShopWindows/ShopWindowItem_") + style, [](engine::GameObject& r) {
                r.AddComponent<ShopWindowItemBase>();
                r.AddComponent<ShopWindowWidgetAutoFill>();
            });
            engine::Template::Register(std::string("ShopGoods/GoodsItem_") + style, [](engine::GameObject& r) { r.AddComponent<ShopGoodsItemBase>(); });
        }
        panel = engine::GameObject::Create("Shop")->AddComponent<ShopPanel>();
        capture = engine::GameObject::Create("Capture")->AddComponent<CaptureGachaPanel>();
    }
    engine::Player player{std::make_shared<engine::ManualClock>()};
    PushRouter router;
    ShopPanel* panel = nullptr;
    CaptureGachaPanel* capture = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: at exit its Player would end the game's stores after they are gone.
    static Fixture& fixture = *new Fixture;
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t event = data[at] % std::size(kEvents);
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        ws_proto::GeneralMsgData message;
        message.set_event(kEvents[event]);
        message.set_data(std::string(reinterpret_cast<const char*>(data + at + 2), length));
        if (message.event() == CaptureGachaPanel::kResultRoute)
            fixture.capture->OnDrawResult(message);
        else
            fixture.router.Dispatch(message);
        at += 2 + length;
    }
    for (const auto& tab : ShopHelper::GetTabs(1))
        for (const auto& window : ShopHelper::GetWindows(tab->TabId)) ShopGoodsHelper::GetWindowGoods(*window);
    ClawMachine::HasAffordableDraw(DrawType::Rare);
    fixture.panel->Refresh();
    fixture.player.Tick(0.02f);
    return 0;
}
