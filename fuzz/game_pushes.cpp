// Every event of the push table: each input is split into messages (first byte picks the event)
// dispatched on a fixture record and bag, as the connection services do (a failing handler is
// contained there). Nothing may crash; the bag stays readable.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/PushRouter.h"
#include "game/app/GameData.h"
#include "model/UserData.h"

namespace {

const char* const kEvents[] = {
    "stat.event.trigger", "game.user.info.change", "game.main.home.lv.change", "game.user.profile.list",
    "game.item.change", "game.land.config", "game.query.land.crop", "social.user.info.query",
    "social.user.info.list", "social.group.info.list", "game.activity.center.sync", "game.activity.center.change",
    "activity.join", "game.shop.tab.sync", "game.shop.goods.sync", "game.shop.goods.change",
    "game.resource.recommend", "game.draw.info", "mail.sync", "mail.change", "game.arena.sync",
    "game.arena.battle.log.sync", "game.arena.battle.log.change", "arena.battle.start", "game.arena.battle.finish"};

struct Fixture {
    Fixture() {
        engine::Log::SetConsole(false);
        ItemStorageSet::Player().Base = GameData::User().baseData;
        ItemStorageAccess::SetCount(101, 500);
    }
    PushRouter router;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t event = data[at] % std::size(kEvents);
        ws_proto::GeneralMsgData message;
        message.set_event(kEvents[event]);
        message.set_errcode(data[at + 1] & 1 ? 1 : 0);
        const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
        message.set_data(std::string(reinterpret_cast<const char*>(data + at + 3), length));
        try {
            fixture.router.Dispatch(message);
        } catch (const std::exception&) {
        }
        at += 3 + length;
    }
    (void)ItemStorageAccess::GetCount(101);
    return 0;
}
