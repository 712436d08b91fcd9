#pragma once
// The arena match once the field is built: the introduction, the start countdown (2, 1, 0 a
// second apart), the battle clock (battleTime down to 0 in scaled game time, so speed 2 runs
// twice as fast), and the end, by the clock or as soon as no crop of the field can yield more.
// Exactly one finish request per battle: whoever ends it first clears the running flag.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace response {
class ArenaBattleStartResp;
class ElementOperateResp;
}  // namespace response
class ArenaLandData;
class ArenaNpcRoster;

class ArenaMatchFlow {
public:
    static constexpr int32_t kCropType = 2;
    // The introduction: both players slide in and out (0.1 + 0.3 + 1.4 + 0.3 s), then the
    // background fades out (0.5 s).
    static constexpr double kIntroSeconds = 0.1 + 0.3 + 1.4 + 0.3 + 0.5;
    static constexpr const char* kBattleMusic = "theme_bgm_1";

    ArenaMatchFlow() = default;
    ~ArenaMatchFlow();
    ArenaMatchFlow(const ArenaMatchFlow&) = delete;
    ArenaMatchFlow& operator=(const ArenaMatchFlow&) = delete;

    void Init(std::shared_ptr<ArenaLandData> land, ArenaNpcRoster* roster);
    void Release();
    void ShowBeforeBattle(std::shared_ptr<const response::ArenaBattleStartResp> resp);
    void StartCountdown();
    void BeginBattle();
    void FinishNormally();
    void OnAfterOperate(const response::ElementOperateResp& resp);
    bool IsCropOpen(int32_t elementId) const;
    void StopRoutines();

    const std::vector<int32_t>& CropIds() const { return cropIds_; }
    // The battle screen's displays: the countdown picture (2 ready, 1 go, 0 hidden), the clock's
    // seconds, the bars shown at the start.
    engine::Event<int32_t> CountdownShown;
    engine::Event<int32_t> ClockShown;
    engine::Event<> HudShown;

private:
    engine::Task<void> IntroRoutine(engine::CancellationToken token);
    engine::Task<void> CountdownRoutine(engine::CancellationToken token);
    engine::Task<void> ClockRoutine(engine::CancellationToken token);
    void CollectCropIds();

    std::shared_ptr<ArenaLandData> land_;
    ArenaNpcRoster* roster_ = nullptr;
    std::shared_ptr<const response::ArenaBattleStartResp> startResp_;
    std::vector<int32_t> cropIds_;
    std::optional<engine::CancellationTokenSource> routines_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
