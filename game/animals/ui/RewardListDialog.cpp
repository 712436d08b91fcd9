/*
 * Shows animals as rows that pop in one after another. Show either builds the rows from the
 * context or prepares the capsule view, and it separately subscribes to the result event when the
 * context names one. OnResult decodes that message into animals_ and, once the capsule's opening
 * has played, hands over to BuildList, where both paths meet. The rows, their running tweens and
 * the subscription belong to the dialog, so Close and OnDestroy both stop the tweens and
 * unsubscribe.
 */
#include "game/animals/ui/RewardListDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/OutBack.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tween.h"
#include "game/app/GameMessageRouter.h"
#include "game/items/ItemKeys.h"
#include "game/animals/AnimalQuery.h"
#include "game/items/ui/ResStars.h"
#include "game/animals/ui/AnimalReveal.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Animal.h"
#include "proto/general_proto_msg.pb.h"

void RewardListDialog::RegisterTemplate() {
    engine::Template::Register("Dialog/RewardListDialog", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        root.AddComponent<RewardListDialog>();
    });
}

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (auto* g = go.Get()) g->SetActive(shown);
}
}  // namespace

void RewardListDialog::Show() {
    title_ = dialogContext ? dialogContext->Title : std::string();
    // Drops the subscription of an earlier Show before a new one overwrites event_ and
    // subscription_, which are the only record of it.
    Unsubscribe();
    if (!dialogContext) return;
    for (auto* label : {titleText.Get(), titleSubText.Get()})
        if (label) label->text = title_;
    if (!dialogContext->Animals.empty()) {
        animals_ = dialogContext->Animals;
        SetShown(uiRoot, true);
        SetShown(uiBackground, true);
        BuildList(animals_);
    } else {
        if (auto* view = animalView.Get()) view->Prepare(static_cast<int32_t>(dialogContext->Rarity), true);
        SetShown(uiRoot, false);
        SetShown(uiBackground, false);
    }
    // Independent of the branch above: a context with both animals and an event shows its list now
    // and rebuilds it when the message comes.
    if (!dialogContext->ResultEvent.empty()) {
        event_ = dialogContext->ResultEvent;
        subscription_ = GameMessageRouter::Instance().Subscribe(event_, [this](const ws_proto::GeneralMsgData& m) { OnResult(m); });
    }
}

void RewardListDialog::OnResult(const ws_proto::GeneralMsgData& message) {
    response::AnimalInfoResp resp;
    if (!resp.ParseFromString(message.data())) {
        engine::Log::Error("reward list: " + message.event() + " does not decode");
        return;
    }
    // Stored in the member before the animation starts, because the callback below reads animals_
    // when it runs and not a copy taken here.
    animals_.assign(resp.animalinfo().begin(), resp.animalinfo().end());
    if (animals_.empty()) {
        Close();
        return;
    }
    auto* view = animalView.Get();
    if (!view) {
        BuildList(animals_);
        return;
    }
    // The opening can outlast the dialog, so the callback holds a Ref and does nothing once the
    // dialog is gone.
    engine::Ref<RewardListDialog> self(this);
    view->PlayWrappingOpen([self] {
        if (auto* d = self.Get()) d->BuildList(d->animals_);
    });
}

void RewardListDialog::BuildList(const std::vector<response::AnimalInfo>& animals) {
    // The tweens of the previous rows are killed before those rows are destroyed.
    StopPops();
    SetShown(uiRoot, true);
    for (RewardListItem* item : items_) engine::DestroyImmediate(item->GetGameObject());
    items_.clear();
    std::vector<std::shared_ptr<Core::Model::Animal::AnimalData>> data;
    data.reserve(animals.size());
    for (const auto& a : animals) data.push_back(AnimalQuery::ToAnimalData(a));
    engine::Transform* parent = rewardParent ? rewardParent.Get() : GetTransform();
    const auto sorted = AnimalQuery::SortAnimals(data);
    for (size_t i = 0; i < sorted.size(); ++i) {
        const auto& animal = *sorted[i];
        // A plain object stands in when the template is not registered or gives nothing. Its
        // frame, icon and stars are then unset, hence the checks below, but the item's ids, star
        // and rarity are still filled.
        engine::GameObject* go = engine::Template::IsRegistered(rewardTemplate) ? engine::Instantiate(rewardTemplate, parent) : nullptr;
        if (!go) go = engine::GameObject::Create("RewardListItem", parent);
        auto* item = go->GetComponent<RewardListItem>();
        if (!item) item = go->AddComponent<RewardListItem>();
        item->AnimalId = animal.id;
        item->ModelId = animal.modelId;
        item->Star = animal.star;
        item->Rarity = AnimalQuery::GetRarity(animal.modelId);
        if (auto* frame = item->rarity.Get()) frame->SetRarity(item->Rarity);
        if (auto* icon = item->rewardItem.Get()) icon->SetItem(ItemKeys::MakeProtoItem(animal.modelId, 1));
        if (auto* row = item->stars.Get()) row->SetStarCount(animal.star);
        engine::Transform* t = item->GetTransform();
        t->SetLocalScale(engine::Vector3(0, 0, 0));
        engine::Ref<engine::Transform> target(t);
        auto pop = engine::tween::NewSequence();
        // Row i waits i times kPopStep: row 3 starts at 0.3 s and, growing for 0.35 s, is full
        // size at 0.65 s.
        pop->AppendInterval(kPopStep * float(i));
        auto grow = engine::tween::ToFloat(
            [] { return 0.0f; },
            [target](const float& v) {
                if (auto* tr = target.Get()) {
                    const float s = engine::tween::OutBack(v);
                    tr->SetLocalScale(engine::Vector3(s, s, s));
                }
            },
            1.0f, kPopSeconds);
        // The setter already shapes the value with OutBack, so the tween itself must run linearly
        // or the curve would be applied twice.
        grow->SetEase(engine::tween::Ease::Linear);
        pop->Append(grow);
        pop->SetLink(item);
        pops_.push_back(pop);
        items_.push_back(item);
    }
    // Back to the top of the list.
    if (auto* scroll = scrollRect.Get(); scroll && scroll->content) scroll->SetContentAnchoredPosition({scroll->content->anchoredPosition.x, 0});
}

void RewardListDialog::StopPops() {
    for (const auto& pop : pops_)
        if (pop) pop->Kill(false);
    pops_.clear();
}

void RewardListDialog::Unsubscribe() {
    // A non-empty event_ marks a live subscription; clearing it makes a second call harmless, as
    // when OnDestroy follows Close.
    if (!event_.empty()) GameMessageRouter::Instance().Unsubscribe(event_, subscription_);
    event_.clear();
}

void RewardListDialog::Close() {
    StopPops();
    if (auto* view = animalView.Get()) view->Release();
    Unsubscribe();
    Dialog<AnimalRewardListContext>::Close();
}

void RewardListDialog::OnDestroy() {
    StopPops();
    Unsubscribe();
}
