/*
 * Lists animals as cards that pop in one after another. Show takes the animals from the context,
 * waits for a server event that brings them, or does both, and each source ends in BuildList,
 * which replaces the whole list. Running pops and the event subscription are the state that must
 * not outlive the dialog, so Close and OnDestroy both release them.
 */
#include "game/views/animals/RewardListDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/OutBack.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/tween/Tween.h"
#include "game/classes3/connection/GameMessageRouter.h"
#include "game/classes3/services/AnimalQuery.h"
#include "game/views/animals/ResCardRarity.h"
#include "model/Animal.h"
#include "proto/general_proto_msg.pb.h"

void RewardListDialog::RegisterTemplate() {
    engine::Template::Register("Dialog/RewardListDialog", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        root.AddComponent<RewardListDialog>();
    });
}

void RewardListDialog::Show() {
    title_ = dialogContext ? dialogContext->Title : std::string();
    // The old subscription must go before event_ is overwritten below, since its name is needed to
    // remove it.
    Unsubscribe();
    if (!dialogContext) return;
    if (!dialogContext->Animals.empty()) BuildList(dialogContext->Animals);
    if (!dialogContext->ResultEvent.empty()) {
        event_ = dialogContext->ResultEvent;
        // The handler captures the bare this pointer, so it has to be unsubscribed before the
        // dialog is destroyed.
        subscription_ = GameMessageRouter::Instance().Subscribe(event_, [this](const ws_proto::GeneralMsgData& m) { OnResult(m); });
    }
}

void RewardListDialog::OnResult(const ws_proto::GeneralMsgData& message) {
    response::AnimalInfoResp resp;
    // A reply that cannot be decoded is logged and leaves the dialog as it was; one that decodes
    // but holds no animals closes it.
    if (!resp.ParseFromString(message.data())) {
        engine::Log::Error("reward list: " + message.event() + " does not decode");
        return;
    }
    if (resp.animalinfo().empty()) {
        Close();
        return;
    }
    BuildList({resp.animalinfo().begin(), resp.animalinfo().end()});
}

void RewardListDialog::BuildList(const std::vector<response::AnimalInfo>& animals) {
    // The pops are stopped first because they animate the items destroyed on the next line.
    StopPops();
    for (RewardListItem* item : items_) engine::DestroyImmediate(item->GetGameObject());
    items_.clear();
    std::vector<std::shared_ptr<Core::Model::Animal::AnimalData>> data;
    data.reserve(animals.size());
    for (const auto& a : animals) data.push_back(AnimalQuery::ToAnimalData(a));
    engine::Transform* parent = rewardParent ? rewardParent.Get() : GetTransform();
    const auto sorted = AnimalQuery::SortAnimals(data);
    // The sorted position, not the one in the reply, sets both the order of the cards and the
    // delay of their pops.
    for (size_t i = 0; i < sorted.size(); ++i) {
        const auto& animal = *sorted[i];
        engine::GameObject* go = engine::Template::IsRegistered(rewardTemplate) ? engine::Instantiate(rewardTemplate, parent) : nullptr;
        // Without a usable template a bare object stands in. It gets its RewardListItem below but
        // may have no rarity frame, which is why the frame is checked.
        if (!go) go = engine::GameObject::Create("RewardListItem", parent);
        auto* item = go->GetComponent<RewardListItem>();
        if (!item) item = go->AddComponent<RewardListItem>();
        item->AnimalId = animal.id;
        item->ModelId = animal.modelId;
        item->Star = animal.star;
        item->Rarity = AnimalQuery::GetRarity(animal.modelId);
        if (auto* frame = item->rarity.Get()) frame->SetRarity(item->Rarity);
        engine::Transform* t = item->GetTransform();
        // Each card starts at scale zero, so it stays invisible until its turn: card 0 grows at
        // once, card 3 after three times kPopStep.
        t->SetLocalScale(engine::Vector3(0, 0, 0));
        engine::Ref<engine::Transform> target(t);
        auto pop = engine::tween::NewSequence();
        pop->AppendInterval(kPopStep * float(i));
        auto grow = engine::tween::ToFloat(
            [] { return 0.0f; },
            [target](const float& v) {
                if (auto* tr = target.Get()) {
                    // OutBack shapes the growth here and swells slightly past full size before
                    // settling. The tween itself therefore runs linearly, or the value would be
                    // eased twice.
                    const float s = engine::tween::OutBack(v);
                    tr->SetLocalScale(engine::Vector3(s, s, s));
                }
            },
            1.0f, kPopSeconds);
        grow->SetEase(engine::tween::Ease::Linear);
        pop->Append(grow);
        pop->SetLink(item);
        pops_.push_back(pop);
        items_.push_back(item);
    }
}

void RewardListDialog::StopPops() {
    for (const auto& pop : pops_)
        if (pop) pop->Kill(false);
    pops_.clear();
}

void RewardListDialog::Unsubscribe() {
    // A non-empty event_ marks an active subscription. Clearing it lets Show, Close and OnDestroy
    // call this in any order without removing anything twice.
    if (!event_.empty()) GameMessageRouter::Instance().Unsubscribe(event_, subscription_);
    event_.clear();
}

void RewardListDialog::Close() {
    StopPops();
    Unsubscribe();
    Dialog<AnimalRewardListContext>::Close();
}

void RewardListDialog::OnDestroy() {
    StopPops();
    Unsubscribe();
}
