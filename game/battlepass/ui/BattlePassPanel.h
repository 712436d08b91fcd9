#pragma once
// The screen of one battle pass: level, progress inside the level, time left and the tier list;
// the level bar and the list animate when the level rose since the panel last showed the pass.
// It keeps itself current on pass syncs and shows the rewards of its own claim replies.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/activities/ActivityBpUtils.h"
#include "game/activities/ActivityEvents.h"
#include "proto/general_proto_msg.pb.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui
class WrappedSlider;
class BattlePassRewardPanel;
class BattlePassExtraRewardPanel;

class BattlePassPanel : public engine::Behaviour {
public:
    static constexpr float kLevelUpDuration = 1.0f;
    static constexpr const char* kClaimEvent = "game.activity.claim";

    // The reward box (`RewardBox.ShowRewardBox`): wired by its owner; without it the common
    // reward presentation (`RewardPresenter`) shows the rewards.
    static inline std::function<void(const std::vector<public_::Item>&)> ShowRewardBox;
    // Hands a general message to every live panel (the router's subscription of kClaimEvent).
    static void DispatchGeneralMsg(const ws_proto::GeneralMsgData& msg);

    engine::Ref<engine::ui::Text> countDownText, levelText, progText, titleText;
    engine::Ref<WrappedSlider> levelSlider;
    engine::Ref<engine::Transform> levelSliderIcon;
    engine::Ref<engine::GameObject> activate, activated, levelParticle;
    engine::Ref<engine::ui::CanvasGroup> panelCanvasGroup;
    engine::Ref<BattlePassRewardPanel> rewardPanel;
    engine::Ref<BattlePassExtraRewardPanel> extraRewardPanel;
    int32_t particlePlays = 0;  // times levelParticle played

    void Show(std::shared_ptr<BpViewModel> inViewModel, std::function<void()> clickClose);
    void Close();
    void CLickIntro();
    const std::shared_ptr<BpViewModel>& ViewModel() const { return viewModel_; }

    void Awake() override;
    void OnDestroy() override;

private:
    static bool ShouldAnimateLevelUp(const BpViewModel& m);
    void RefreshLevel();
    void RefreshRewards();
    void PlayLevelUp(float duration);
    void SetProgText(int64_t prog, int64_t span);
    void StartCountdown();
    void LeaveCountdown();
    void OnCountdownTick(int32_t seconds);
    void OnPassUpdate(const EventBattlePassUpdate&);
    void OnClaimMsg(const ws_proto::GeneralMsgData& msg);

    std::shared_ptr<BpViewModel> viewModel_;
    std::function<void()> clickClose_;
    engine::tween::SequencePtr levelSeq_;
    std::string countdownKey_;
    EventBus* bus_ = nullptr;
};
