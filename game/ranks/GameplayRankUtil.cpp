/*
 * Pairs settle sends with pushed answers by counting both per game type in one shared state.
 * SendSettle makes sure of the router subscription, sends, and returns the send's number; the
 * subscribed handler has OnAnswer decode and number each push, then passes the result to the
 * listeners. A new router generation starts the counts again. The season lookups stand apart: they
 * read the game configuration at server time and supply the season for rank page requests.
 */
#include "game/ranks/GameplayRankUtil.h"

#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/kit/TimeKit.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameData.h"
#include "model/DrawArena.h"
#include "protocol/model/component/utils/IPeriodModelUtils.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/GameplayRequests.h"
#include "proto/game/response.pb.h"

namespace {
struct State {
    // Both are keyed by game type, and a type not seen before reads as 0.
    std::map<int32_t, int64_t> sent, answered;
    int32_t lastSentType = 0;
    bool installed = false;
    uint64_t routerGeneration = 0;  // the router table the answers are subscribed on
    uint64_t nextListener = 1;
    struct Listener {
        uint64_t id;
        void (*fn)(const GameplayRankUtil::Answer&, void*);
        void* self;
    };
    std::vector<Listener> listeners;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int64_t GameplayRankUtil::SendSettle(int32_t gameType, int32_t rank) {
    // Goes before the counting below: on a fresh router it clears the old counts, which would
    // otherwise wipe this send's number too.
    Install();
    GameplayRequests::SendCommonSettle(static_cast<public_::GameType>(gameType), rank);
    S().lastSentType = gameType;
    return ++S().sent[gameType];
}

int64_t GameplayRankUtil::SentCount(int32_t gameType) { return S().sent[gameType]; }

GameplayRankUtil::Answer GameplayRankUtil::OnAnswer(const ws_proto::GeneralMsgData& message) {
    Answer a;
    response::GameplayCommonSettleResp resp;
    // Codes up to 1 pass here. A protobuf number that was not sent reads as 0, so game type 0
    // means the answer names none.
    if (message.errcode() > 1 || !resp.ParseFromString(message.data()) || resp.gametype() == 0) {
        // A refusal names no game type: it answers the oldest unanswered send of the last type.
        engine::Log::Warning("gameplay settle answer without a score: error " + std::to_string(message.errcode()));
        a.gameType = S().lastSentType;
        // With 3 sends and 2 answers the refusal gets number 3; when nothing is outstanding the
        // number stays 0.
        if (a.gameType != 0 && S().answered[a.gameType] < S().sent[a.gameType]) a.number = ++S().answered[a.gameType];
        return a;
    }
    a.gameType = resp.gametype();
    a.score = resp.score();
    a.ok = true;
    a.number = ++S().answered[a.gameType];
    return a;
}

void GameplayRankUtil::Install() {
    GameMessageRouter& router = GameMessageRouter::Instance();
    if (S().installed && S().routerGeneration == router.Generation()) return;
    // A fresh router (a new connection): the subscription went with the old table, and so did
    // the sends still unanswered on it.
    if (S().installed) {
        // Listeners are kept: they live in this state, not in the router, and hear the new
        // subscription as well.
        S().sent.clear();
        S().answered.clear();
    }
    S().installed = true;
    S().routerGeneration = router.Generation();
    router.Subscribe("gameplay.common.settle", [](const ws_proto::GeneralMsgData& m) {
        const Answer a = OnAnswer(m);
        // A copy, so a listener may call Listen or Unlisten from its callback without upsetting
        // the loop; the change counts from the next answer.
        const auto listeners = S().listeners;
        for (const auto& l : listeners) l.fn(a, l.self);
    });
}

uint64_t GameplayRankUtil::Listen(void (*listener)(const Answer&, void*), void* self) {
    Install();
    const uint64_t id = S().nextListener++;
    S().listeners.push_back({id, listener, self});
    return id;
}

void GameplayRankUtil::Unlisten(uint64_t id) {
    std::erase_if(S().listeners, [id](const State::Listener& l) { return l.id == id; });
}

// The subscription and nextListener stay, so ids given out earlier are not used again.
void GameplayRankUtil::ResetForTests() {
    S().sent.clear();
    S().answered.clear();
    S().lastSentType = 0;
    S().listeners.clear();
}

namespace {
std::shared_ptr<Core::Model::MiniGame::GameplayInfoCfg> InfoOf(int32_t gameType) {
    if (auto config = GameData::Config().gameplay())
        for (const auto& entry : config->gameInfo)
            if (entry && static_cast<int32_t>(entry->gameType) == gameType) return entry;
    engine::Log::Warning("gameplay: no gameplay_info_cfg of game type " + std::to_string(gameType));
    return nullptr;
}
}  // namespace

int32_t GameplayRankUtil::Season(int32_t gameType) {
    auto info = InfoOf(gameType);
    return info ? Core::Model::Component::Utils::IPeriodModelUtils::Season(*info, TimeKit::GetServerTime()) : 0;
}

int64_t GameplayRankUtil::SeasonEndTime(int32_t gameType) {
    auto info = InfoOf(gameType);
    return info ? Core::Model::Component::Utils::IPeriodModelUtils::SeasonEndTime(*info, TimeKit::GetServerTime()) : -1;
}

void GameplayRankUtil::RequestRankPage(int32_t gameType, int32_t page) {
    GameplayRequests::SendRank(static_cast<public_::GameType>(gameType), Season(gameType), page);
}
