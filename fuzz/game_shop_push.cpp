// Shop and draw pushes from the game server: each input is split into messages (first byte picks
// the event) handed to the push table on a fixture record. Every message is applied or logged
// alone; the catalogue's rules keep answering.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/classes2/shop/ShopGoodsHelper.h"
#include "game/classes2/shop/ShopHelper.h"
#include "game/classes3/rules/ClawMachine.h"
#include "game/classes3/rules/PushRouter.h"
#include "game/classes3/services/GameData.h"
#include "model/DrawArena.h"
#include "model/Shop.h"
#include "model/UserData.h"

namespace {

const char* const kEvents[] = {"game.shop.tab.sync", "game.shop.goods.sync", "game.shop.goods.change",
                               "game.resource.recommend", "game.draw.info", "game.item.change"};

struct Fixture {
    Fixture() {
        engine::Log::SetConsole(false);
        auto config = std::make_shared<Core::Model::DrawCard::DrawCardInfoBundle>();
        auto rule = std::make_shared<Core::Model::DrawCard::DrawShowCfg>();
        rule->drawType = 1;
        config->drawShowCfg.Set(1, rule);
        ClawMachine::SetDrawConfig(config);
    }
    PushRouter router;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t event = data[at] % std::size(kEvents);
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        ws_proto::GeneralMsgData message;
        message.set_event(kEvents[event]);
        message.set_data(std::string(reinterpret_cast<const char*>(data + at + 2), length));
        fixture.router.Dispatch(message);
        at += 2 + length;
    }
    for (const auto& tab : ShopHelper::GetTabs(1))
        for (const auto& window : ShopHelper::GetWindows(tab->TabId)) ShopGoodsHelper::GetWindowGoods(*window);
    ClawMachine::HasAffordableDraw(DrawType::Rare);
    return 0;
}
