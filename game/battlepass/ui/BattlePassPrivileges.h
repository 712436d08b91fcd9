#pragma once
// Around the paid track: the privileges dialog that presents its lines one by one after the
// pass is bought, and the extra-reward row after the last tier.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/activities/ActivityBpUtils.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}
class BpRewardItem;

class BattlePassPrivilegesContext : public DialogContext {
public:
    std::string ActId;
};

class BattlePassPrivilegesDialog : public Dialog<BattlePassPrivilegesContext> {
public:
    std::vector<engine::Ref<engine::Transform>> introContent;
    float intervalTime = 0.15f;
    float playTime = 0.5f;

    void Show() override;
    // Nothing until the intro has run through.
    void Close() override;
    bool IntroDone() const { return introDone_; }
    void OnDestroy() override;

private:
    void PlayIntro();
    engine::tween::SequencePtr intro_;
    bool introDone_ = false;
};

class BattlePassExtraRewardPanel : public engine::Behaviour {
public:
    engine::Ref<BpRewardItem> aniItem;
    engine::Ref<engine::GameObject> bgObj, lockObj, fillImage;
    engine::Ref<engine::ui::Text> exDesc;
    float fillAmount = 0.0f;  // of fillImage

    void SetData(std::shared_ptr<BpViewModel> viewModel);
    const std::shared_ptr<BpViewModel>& ViewModel() const { return viewModel_; }
    void OnClickExtraReward();

private:
    std::shared_ptr<BpViewModel> viewModel_;
};
