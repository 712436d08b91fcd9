#pragma once
// The battle result: the finish banner, the victory or defeat panel, then the server's score
// counted from before to after on the stage badge while the rewards (items of type 4 left out)
// pop in. A count that reaches the next stage's start opens the promotion once; a demotion never
// does. Every number shown is the reply's.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "game/arena/ui/ArenaStageItem.h"
#include "game/arena/ui/ArenaStagePromotion.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/Dialog.h"

class ArenaEndRewardPanel;

class ArenaCompleteContext : public DialogContext {
public:
    response::ArenaFinishResp Result;
};

class ArenaCompleteDialog : public Dialog<ArenaCompleteContext> {
public:
    static constexpr const char* kTemplate = "Dialog/ArenaCompleteDialog";
    static constexpr double kBannerSeconds = 0.8;  // scale and move back 0.3 s, then 0.5 s
    static constexpr double kScoreStart = 2.2;     // the result panel slides until 2.2 s
    static constexpr double kCountDelay = 0.5;
    static constexpr double kCountSeconds = 1.2;
    static constexpr float kScoreTextOffset = 60;  // the change label comes from below (victory) or above

    void Close() override;
    void OnDestroy() override;
    // Leaves the battle scene.
    void ClickClose();
    // Both sides' details of this battle, as a toast.
    void ClickBattleDetail();
    void ShowBubble() {}
    // The dialog with its reward strip.
    static void Build(engine::GameObject& root);

    ArenaStageItem stageItem;
    std::string stageName;  // the old stage's name; the new one's once promoted
    engine::Ref<ArenaEndRewardPanel> rewardPanel;  // optional: the rewards pop in on it
    std::string scoreText;
    bool bannerShown = false;
    bool resultShown = false;
    bool victoryIcon = false;  // the result picture: victory or defeat
    bool stageShown = false;
    bool scoreShown = false;
    float scoreTextFromY = 0;  // where the change label starts, relative to its place
    bool defeatGradient = false;
    bool bubbleShown = true;
    bool rewardPanelShown = false;
    bool bottomShown = false;
    std::vector<public_::Item> rewards;
    bool promotionShown = false;
    int64_t promotionFrame = -1;  // the frame the promotion opened
    int32_t lastCounted = 0;

protected:
    void Show() override;

private:
    const response::ArenaFinishResp& Reply() const;
    void ResetView();
    engine::Task<void> Play(engine::CancellationToken token);
    engine::Task<void> PlayFinishBanner(engine::CancellationToken token);
    engine::Task<void> PlayResult(engine::CancellationToken token);
    engine::Task<void> PlayScore(engine::CancellationToken token);
    void PlayScoreText();
    void ShowBottom();
    void ShowBottomWithoutScore();
    void OnScoreTick(float value);
    std::optional<engine::CancellationTokenSource> sequence_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
