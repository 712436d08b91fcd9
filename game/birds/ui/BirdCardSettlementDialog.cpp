#include "game/birds/ui/BirdCardSettlementDialog.h"

#include "engine/base/CultureInfo.h"
#include "engine/base/DateTime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/RewardAnimator.h"
#include "protocol/model/ItemKey.h"

void BirdCardSettlementDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { root.AddComponent<BirdCardSettlementDialog>(); });
}

bool BirdCardSettlementDialog::HasButton(const std::string& name) const {
    engine::Transform* t = GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i)
        if (t->GetChild(i)->GetGameObject()->Name() == name) return true;
    return false;
}

void BirdCardSettlementDialog::Show() {
    if (!dialogContext) return;
    engine::Transform* t = GetTransform();
    engine::GameObject::Create("Photo", t);
    if (dialogContext->nothingInShot) {
        engine::GameObject::Create("button_continue", t);
        return;
    }
    coinsText = "x" + std::to_string(dialogContext->sheet.totalCoins);
    const int64_t seconds = TimeKit::GetServerTime();
    // Today's local date as the card's culture writes it.
    dateText = engine::DateTime::UnixEpoch.AddSeconds(static_cast<double>(seconds))
                   .ToLocalTime()
                   .ToString("MMM dd.yyyy", engine::CultureInfo::GetCultureInfo("en-US"));
    engine::GameObject* sell = engine::GameObject::Create("button_sell", t);
    engine::GameObject::Create("Coins_" + coinsText, sell->GetTransform());
    engine::GameObject::Create("Date_" + dateText, t);
}

void BirdCardSettlementDialog::Continue() { Finish(); }

void BirdCardSettlementDialog::Sell() {
    if (finished_ || !dialogContext || dialogContext->nothingInShot) return;
    ++flights;
    if (RewardAnimator* a = RewardAnimator::Instance())
        a->FlyFromUi(GetTransform()->Position(), protocol::ItemFromKey(101, dialogContext->sheet.totalCoins), nullptr);
    Finish();
}

void BirdCardSettlementDialog::Finish() {
    if (finished_) return;
    finished_ = true;
    auto context = dialogContext;
    Close();
    if (context) {
        if (context->photo) context->photo->Destroy();
        context->photo.reset();
        if (context->back) context->back();
    }
}
