/*
 * Drives a dialog that pages through the arena's stage table. Show computes the player's stage and
 * starting index from last period's score, then hands over to OnChangeStage, which redraws the
 * whole dialog for one index. The previous and next clicks come back through the same method with
 * an offset of -1 or +1, so stageIndex_ is the one piece of paging state. Reward icons are pooled
 * and refilled on each redraw.
 */
#include "game/arena/ui/ArenaStageRewardInfoDialog.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/app/UiItemPool.h"
#include "game/kit/ui/StageDisplay.h"
#include "game/arena/ArenaState.h"
#include "game/app/GameData.h"
#include "game/kit/ui/BoxRewardItem.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "model/DrawArena.h"
#include "model/SocialMail.h"
#include "model/UserData.h"

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* go = object.Get()) go->SetActive(shown);
}
}  // namespace

ArenaStageRewardInfoDialog::ArenaStageRewardInfoDialog() = default;
ArenaStageRewardInfoDialog::~ArenaStageRewardInfoDialog() = default;

void ArenaStageRewardInfoDialog::Show() { InitStages(); }

void ArenaStageRewardInfoDialog::InitStages() {
    const int32_t score = ArenaState::GetLastPeriodScore();
    const auto stage = ArenaState::GetStage(score);
    playerStage_ = stage ? stage->stage : -1;
    stageIndex_ = std::max(0, ArenaState::GetStageIndex(score));
    if (auto* head = playerHead.Get()) {
        const auto& social = GameData::User().social;
        head->SetHeadUrl(social ? social->profile.Value() : std::string());
    }
    // An offset of 0 draws the starting stage without moving.
    OnChangeStage(0);
}

void ArenaStageRewardInfoDialog::OnChangeStage(int32_t offset) {
    const auto config = ArenaState::Config();
    const int32_t n = config ? int32_t(config->arenaStage.size()) : 0;
    // The second modulo brings a negative remainder back into range: with 5 stages, index 0 and
    // offset -1 give (-1 + 5) % 5 = 4.
    stageIndex_ = n > 0 ? int32_t(((int64_t(stageIndex_) + offset) % n + n) % n) : offset;
    const Core::Model::Arena::ArenaStage* stage =
        n > 0 && stageIndex_ >= 0 && stageIndex_ < n ? config->arenaStage[size_t(stageIndex_)].get() : nullptr;

    if (auto* head = playerHead.Get()) head->GetGameObject()->SetActive(stage && stage->stage == playerStage_);
    if (auto* t = stageNameText.Get()) t->text = stage ? StageDisplay::DisplayName(*stage) : std::string();
    if (auto* t = stageScoreRangeText.Get()) t->text = stage ? StageDisplay::ScoreRange(*stage) : std::string();
    arenaStageItem.ShowStageIcon(stage);

    const auto rewards = stage ? ArenaState::GetPeriodRewards(stage->start) : std::vector<public_::Item>{};
    if (!rewardPool && rewardTemplate.IsValid()) rewardPool = std::make_unique<UiItemPool<BoxRewardItem>>(rewardTemplate);
    if (rewardPool) {
        engine::Transform* parent = rewardDisplayContent ? rewardDisplayContent.Get() : GetTransform();
        // The click callback outlives this call, so it holds a Ref and tests it before use.
        engine::Ref<ArenaStageRewardInfoDialog> self(this);
        const auto items = rewardPool->TakeMany(rewards.size(), parent);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i])
                items[i]->SetData(rewards[i], [self](BoxRewardItem* item) {
                    if (self) self->ShowBubbleTip(item);
                });
    } else if (!rewards.empty()) {
        engine::Log::Warning("arena stage rewards: no reward template");
    }

    SetShown(preStageBtnObj, n > 0 && stageIndex_ > 0);
    // With 5 stages, index 4 hides the next button because 4 + 1 equals n.
    SetShown(nextStageBtnObj, n > 0 && stageIndex_ + 1 != n);
}

std::vector<BoxRewardItem*> ArenaStageRewardInfoDialog::Rewards() const {
    return rewardPool ? rewardPool->Taken() : std::vector<BoxRewardItem*>{};
}
