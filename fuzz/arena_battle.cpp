// Arena inputs from the game server. The first byte picks the path: even, the rest is an
// ArenaBattleStartResp built into a field and teams (scored by a few operations of its own
// athletes); odd, the rest is split into arena pushes (a byte picks the event, a byte the length)
// handed to the push table on a fixture user. Each input fails alone, logged; nothing crashes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/arena/ArenaLandBuilder.h"
#include "game/arena/ArenaNpcRoster.h"
#include "game/arena/ArenaScoreKeeper.h"
#include "game/homeland/LandDetail.h"
#include "game/arena/ArenaState.h"
#include "game/app/PushRouter.h"
#include "proto/game/response.pb.h"

namespace {

const char* const kEvents[] = {"game.arena.sync", "game.arena.battle.log.sync", "game.arena.battle.log.change",
                               "game.arena.period.claim", "game.arena.battle.finish", "arena.battle.start"};

struct Fixture {
    Fixture() { engine::Log::SetConsole(false); }
    PushRouter router;
};

void Field(const uint8_t* data, size_t size) {
    auto resp = std::make_shared<response::ArenaBattleStartResp>();
    if (!resp->ParseFromArray(data, int(size))) return;
    if (!ArenaLandBuilder::IsPlayable(*resp)) return;
    auto land = ArenaLandBuilder(resp, {}).BuildLandData();
    ArenaNpcRoster roster;
    roster.Init(*resp);
    ArenaScoreKeeper keeper;
    keeper.Init(*resp, land, &roster);
    for (const auto& [key, npc] : roster.Npcs()) {
        response::ElementOperateResp op;
        op.set_operatefromid(key);
        auto* detail = op.add_resplist();
        for (const auto& [itemKey, score] : resp->calcrule().itemscore()) {
            auto* item = detail->add_products();
            item->set_id(itemKey / 100);
            item->set_type(itemKey % 100);
        }
        keeper.OnAfterOperate(op);
    }
    keeper.Release();
    roster.Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        Field(data + 1, size - 1);
        return 0;
    }
    size_t at = 1;
    while (at + 2 <= size) {
        const uint8_t event = data[at] % std::size(kEvents);
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        ws_proto::GeneralMsgData message;
        message.set_event(kEvents[event]);
        message.set_errcode(1);
        message.set_data(std::string(reinterpret_cast<const char*>(data + at + 2), length));
        fixture.router.Dispatch(message);
        at += 2 + length;
    }
    ArenaState::TicketCount();
    ArenaState::IsInActivePeriod();
    ArenaState::GetStage(ArenaState::GetLastPeriodScore());
    return 0;
}
