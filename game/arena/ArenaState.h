#pragma once
// The client's arena logic behind the arena screens: applies the server's arena pushes to the
// player record, answers period, stage and score questions, keeps the battle report's red dot and
// sends the arena's simple requests. Every score, rank and ticket it reports is the server's.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ws_proto {
class GeneralMsgData;
}
namespace public_ {
class Item;
}
namespace Core::Model::Arena {
struct ArenaDataBundle;
struct ArenaInfo;
struct BattleReportData;
struct ArenaStage;
struct ArenaCfgBundle;
}  // namespace Core::Model::Arena

class ArenaState {
public:
    static constexpr const char* kConfigModel = "arena_basic_config";
    static constexpr const char* kSeenLogKey = "arena_battle_log_red_dot_show";
    static constexpr const char* kSyncEvent = "game.arena.sync";
    static constexpr const char* kLogSyncEvent = "game.arena.battle.log.sync";
    static constexpr const char* kLogChangeEvent = "game.arena.battle.log.change";
    static constexpr const char* kClaimEvent = "arena.period.reward.claim";
    static constexpr const char* kClaimReplyEvent = "game.arena.period.claim";
    static constexpr const char* kRefreshEvent = "arena.refresh.match.list";
    static constexpr const char* kSaveLayoutEvent = "arena.save.layout";
    static constexpr int32_t kTicketKey = 4601;
    // The layout limit the server may announce is bounded to [0, this].
    static inline int32_t MaxLayoutLimit = 20;

    static Core::Model::Arena::ArenaDataBundle& ArenaData();
    static Core::Model::Arena::ArenaInfo& ArenaInfo();
    static Core::Model::Arena::BattleReportData& BattleReport();

    // The stage table ("arena_basic_config"); an empty one while the configuration is absent.
    static std::shared_ptr<Core::Model::Arena::ArenaCfgBundle> Config();
    // Replaces the table (the configuration loader's result, or a test's).
    static void SetConfig(std::shared_ptr<Core::Model::Arena::ArenaCfgBundle> config);

    static bool IsInActivePeriod();
    // The arena tickets held, over the base storage and every current land's storage.
    static int64_t TicketCount();
    // The last stage whose range holds the score; null when none does.
    static std::shared_ptr<Core::Model::Arena::ArenaStage> GetStage(int32_t score);
    // The index of that stage in the table, -1 when none.
    static int32_t GetStageIndex(int32_t score);
    // The period rewards of the score's stage; empty when no stage holds it.
    static std::vector<public_::Item> GetPeriodRewards(int32_t score);
    static int32_t GetLastPeriodScore();
    static int32_t GetLastPeriodStreak();

    static int32_t GetSeenBattleLogTs();
    static void MarkBattleLogsSeen();
    static void SetBattleLogRedDot(bool shown);

    static void OnArenaSync(const ws_proto::GeneralMsgData& message);
    static void OnBattleLogSync(const ws_proto::GeneralMsgData& message);
    static void OnBattleLogChange(const ws_proto::GeneralMsgData& message);
    // The claim's reply (any error code) ends the claim in flight.
    static void OnPeriodClaimReply(const ws_proto::GeneralMsgData& message);

    // Sends the claim unless one waits for its reply; false when nothing was sent.
    static bool ClaimPeriodReward();
    static bool ClaimInFlight();
    // `onGiveUp` runs when the request sender gives the request up (it will not be answered).
    static void RefreshMatchList(std::function<void()> onGiveUp = nullptr);
    // Always the attack layout.
    static void SaveLayout(const std::vector<int32_t>& athleteIds);

    // Forgets the claim in flight and the table (the player left the game; tests).
    static void Reset();
};
