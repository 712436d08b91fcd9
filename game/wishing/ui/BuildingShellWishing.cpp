/*
 * Keeps the building's look in step with the bag and runs the wishing dialog when the player walks
 * in. Registration loads the counter's info, sets the look once and then watches all storages;
 * each change comes back to RefreshWishState. The dialog reports to the building through callbacks
 * in its context, which hold a Ref to the building and do nothing once it is gone.
 */
#include "game/wishing/ui/BuildingShellWishing.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/l10n/Localization.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemStorageSet.h"
#include "game/kit/ViewFx.h"
#include "game/wishing/ui/ShellWishingDialog.h"
#include "model/DrawArena.h"
#include "model/ElementConfig.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
using BagHandler = ItemStorageSetObservers::Handler;
}

// Defined here because the header only forward-declares ItemStorageSet, and a unique_ptr member
// needs the complete type to delete it.
BuildingShellWishing::BuildingShellWishing() = default;
BuildingShellWishing::~BuildingShellWishing() = default;

void BuildingShellWishing::OnRegister() {
    BuildingEntity::OnRegister();
    // Clearing first means a failed lookup leaves no info from an earlier registration; the cost
    // key is then 0 and the look is closed.
    rewardInfo_.reset();
    CounterReward::TryGetCounterInfo(static_cast<int32_t>(rewardType), rewardInfo_);
    if (resImage) {
        auto sprite = std::make_shared<engine::ui::Sprite>();
        sprite->name = ItemAssets::IconKey(resType, IconStyle::normal);
        resImage->sprite = std::move(sprite);
    }
    RefreshWishState();
    if (!bagWatch_) {
        bagWatch_ = std::make_unique<ItemStorageSet>(ItemStorageAccess::GetAllStorages());
        ItemStorageSetObservers::RegisterAll(*bagWatch_, BagHandler(this, &BuildingShellWishing::RefreshWishState));
    }
}

void BuildingShellWishing::OnUnregister() {
    // The handler is built again from the same object and method to match the registered one, and
    // the set must still exist at this point.
    if (bagWatch_) ItemStorageSetObservers::UnregisterAll(*bagWatch_, BagHandler(this, &BuildingShellWishing::RefreshWishState));
    bagWatch_.reset();
    BuildingEntity::OnUnregister();
}

void BuildingShellWishing::RefreshWishState() {
    const int32_t cost = rewardInfo_ ? protocol::ItemKeyOf(rewardInfo_->drawCost) : 0;
    const WishState next = cost != 0 && ItemStorageAccess::GetCount(cost) >= 1 ? WishState::Open : WishState::Close;
    // The state starts as None, so the first call gets past this line; later calls do so only when
    // the look flips, and other bag changes do not restart the clip.
    if (next == state_) return;
    state_ = next;
    if (openTip) openTip->SetActive(state_ == WishState::Open);
    if (!animancer) return;
    engine::Ref<BuildingShellWishing> self(this);
    animancer->Play(state_ == WishState::Open ? opening : closing, kFade, [self] {
        auto* b = self.Get();
        if (!b || !b->animancer) return;
        b->animancer->Play(b->state_ == WishState::Open ? b->open : b->close, kFade);  // by the state then
    });
}

void BuildingShellWishing::OnPlayerEnter(CharacterPlayer* player) {
    BuildingEntity::OnPlayerEnter(player);
    engine::Ref<BuildingShellWishing> self(this);
    OpenWhenIdle([self] {
        if (auto* b = self.Get()) b->OpenWishDialog();
    });
}

void BuildingShellWishing::OpenWishDialog() {
    ShellWishingDialog::RegisterTemplate();
    auto ctx = std::make_shared<ShellWishingContext>();
    // A gap anywhere in the chain gives an empty model id, and the title is then looked up as
    // "name_".
    const std::string model = Info && Info->attr && Info->attr->modelId ? *Info->attr->modelId : std::string();
    ctx->Title = engine::Localization::Get("name_" + model);
    ctx->RewardType = rewardType;
    engine::Ref<BuildingShellWishing> self(this);
    // Undoes the EnterFocus below when the dialog closes.
    ctx->onCloseAction = [self] {
        if (auto* b = self.Get()) b->ExitFocus();
    };
    ctx->OnDone = [self] {
        auto* b = self.Get();
        if (!b) return;
        ViewFx::PlaySound(b->wishAudio, "ui");
        ViewFx::Haptic(10);
        for (engine::ParticleSystem* p : b->wishParticles)
            if (p) p->Play();
    };
    ctx->OnRewards = [self](const std::vector<public_::Item>& items) {
        auto* b = self.Get();
        if (!b) return;
        // One effect per list entry, whatever its count: two entries of 5 items each give two
        // effects.
        for (size_t i = 0; i < items.size(); ++i) ViewFx::PlayEffect("RewardFly", b->triggerPoint ? b->triggerPoint : b->GetGameObject());
    };
    DialogUtil::ShowDialog<ShellWishingDialog>(ctx, DialogShowOption::kStack);
    EnterFocus(shellWishingCameraPath);
    ViewFx::PlaySound(wishOpenAudio, "ui");
}
