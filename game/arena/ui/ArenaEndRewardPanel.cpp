/*
 * Builds one hidden view per reward from a template and a timed sequence that reveals the views in
 * turn. PlayRewards creates the views up front and queues callbacks; each callback goes to
 * RevealReward with two indices, one into items_ for the view and one into rewards_ for its data.
 * The sequence is returned to the caller and also kept in sequence_, so a new run or the panel's
 * destruction can kill it.
 */
#include "game/arena/ui/ArenaEndRewardPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/AudioController.h"
#include "game/kit/ui/RewardDisplayItem.h"

namespace tw = engine::tween;

void ArenaEndRewardPanel::RegisterRewardTemplate() {
    if (engine::Template::IsRegistered(kRewardTemplate)) return;
    engine::Template::Register(kRewardTemplate, [](engine::GameObject& root) {
        engine::ui::RectTransform::Of(&root);
        auto* item = root.AddComponent<RewardDisplayItem>();
        auto* icon = engine::GameObject::Create("Icon", root.GetTransform());
        item->icon = icon->AddComponent<engine::ui::Image>();
        auto* count = engine::GameObject::Create("Count", root.GetTransform());
        item->countText = count->AddComponent<engine::ui::Text>();
    });
}

tw::SequencePtr ArenaEndRewardPanel::PlayRewards(const std::vector<public_::Item>& items) {
    // The earlier run is stopped even when the new list is empty or the template is missing.
    if (auto old = std::move(sequence_)) old->Kill();
    sequence_ = tw::NewSequence();
    sequence_->SetLink(GetGameObject());
    if (items.empty()) return sequence_;
    if (!rewardTemplate.IsValid()) {
        engine::Log::Warning("arena result: the reward strip has no item template");
        return sequence_;
    }
    // The callbacks run after this call has returned, so they read this copy and not the caller's
    // list.
    rewards_ = items;
    sequence_->AppendInterval(0.5f);
    engine::Transform* parent = scrollContent ? scrollContent.Get() : GetTransform();
    engine::Ref<ArenaEndRewardPanel> self(this);
    for (size_t i = 0; i < items.size(); ++i) {
        engine::GameObject* go = engine::Instantiate(rewardTemplate, parent);
        auto* view = go ? go->GetComponent<RewardDisplayItem>() : nullptr;
        if (!view) {
            if (go) engine::DestroyImmediate(go);
            engine::Log::Warning("arena result: the reward template holds no item view");
            break;
        }
        go->SetActive(false);
        items_.emplace_back(view);
        // index counts within items_, which is not cleared here, and i within this call's list:
        // after a run of 3 rewards, the next run's first reward has index 3 and i 0.
        const size_t index = items_.size() - 1;
        sequence_->AppendCallback([self, index, i] {
            if (self) self->RevealReward(index, i);
        });
        // Callbacks take no time in the sequence, so reward i appears at 0.5 + 0.3 * i seconds,
        // the third at 1.1 s.
        sequence_->AppendInterval(0.3f);
    }
    return sequence_;
}

void ArenaEndRewardPanel::RevealReward(size_t index, size_t reward) {
    auto* view = index < items_.size() ? items_[index].Get() : nullptr;
    if (!view || reward >= rewards_.size()) return;
    engine::Transform* t = view->GetTransform();
    // Shrunk before it is activated, so the item does not flash at full size.
    t->SetLocalScale({0.1f, 0.1f, 0.1f});
    view->GetGameObject()->SetActive(true);
    view->SetItem(rewards_[reward]);
    auto grow = tw::DOScale(t, {1, 1, 1}, 0.3f);
    grow->SetEase(tw::Ease::OutBack);
    AudioController::Instance().PlayOneShotSfx(kRewardSound, 1.f);
}

void ArenaEndRewardPanel::OnDestroy() {
    if (auto seq = std::move(sequence_)) seq->Kill();
}
