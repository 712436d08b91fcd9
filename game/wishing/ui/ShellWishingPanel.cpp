/*
 * Plays wishes locally from rewards prepared in the counter's data and claims them from the server
 * in batches. Wish draws the next prepared entry, adds it to the pool's counts and shows it at
 * once; SendClaim later reports how many were drawn. Until the reply arrives, pendingWishes stands
 * for draws the storage does not reflect yet, and batch_ holds what they added so that a refusal
 * can take it back. Init must come first, and poolItems must keep its size while the pool shows
 * it, because the cells point into it.
 */
#include "game/wishing/ui/ShellWishingPanel.h"

#include <algorithm>
#include <limits>

#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/kit/ui/TipManager.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/RequestSender.h"
#include "game/items/RewardAnimator.h"
#include "game/wishing/ui/ShellWishingGuideDialog.h"
#include "game/wishing/ui/ShellWishingPool.h"
#include "model/DrawArena.h"
#include "model/Item.h"
#include "model/Social.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/AnimatedButton.h"
#include "ui/widgets/ButtonNode.h"

namespace {
void RefreshDisplay(int32_t key) {
    // A key without a registered display is skipped.
    if (IResourceCounter* display = CollectTargetRegistry::Find(key)) display->RefreshNow();
}
}  // namespace

ShellWishingPanel::ShellWishingPanel() = default;
ShellWishingPanel::~ShellWishingPanel() = default;

ShellWishingPanel* ShellWishingPanel::Build(engine::GameObject* root) {
    auto* panel = root->AddComponent<ShellWishingPanel>();
    auto child = [root](const char* name) {
        auto* go = engine::GameObject::Create(name, root->GetTransform());
        go->AddComponent<engine::ui::RectTransform>();
        return go;
    };
    panel->wishingPool = engine::Ref<ShellWishingPool>(ShellWishingPool::Build(child("WishingPool")));
    auto* button = child("WishButton");
    panel->wishBtnImg = button->AddComponent<engine::ui::Image>();
    ui::MakeButton(*button, panel, &ShellWishingPanel::OnClaimClick);
    // The hold: the kit's long click, repeating while the button is held.
    auto* hold = button->AddComponent<Vantor::UI::Button::AnimatedButton>();
    hold->longClickable = true;
    // This component is here for the long click and the press event, so its own click animation
    // and sound are off.
    hold->clickAnim = false;
    hold->clickSound = false;
    hold->m_onLongClick.AddListener(engine::Delegate<void()>(panel, &ShellWishingPanel::OnClaimLongClick));
    hold->OnPointDown += engine::Delegate<void()>(panel, &ShellWishingPanel::OnClaimPressed);
    ui::AddButton(*root, "Guide", panel, &ShellWishingPanel::OnGuideClick);
    auto* label = engine::GameObject::Create("wishText", button->GetTransform());
    label->AddComponent<engine::ui::RectTransform>();
    panel->wishText = label->AddComponent<engine::ui::Text>();
    panel->claimableText = child("claimableText")->AddComponent<engine::ui::Text>();
    return panel;
}

int32_t ShellWishingPanel::AffordableWishes(int64_t owned, int64_t cost) {
    // Also keeps a cost of 0 from reaching the division. Otherwise 17 owned at a cost of 5 gives 3
    // wishes, and the rest of 2 is ignored.
    if (cost <= 0 || owned <= 0) return 0;
    return static_cast<int32_t>(std::min<int64_t>(owned / cost, std::numeric_limits<int32_t>::max()));
}

int32_t ShellWishingPanel::CostKey() const { return model_.Info ? protocol::ItemKeyOf(model_.Info->drawCost) : 0; }

int64_t ShellWishingPanel::OwnedCost() const { return model_.Info ? ItemStorageAccess::GetCount(CostKey()) : 0; }

// May run again on the same panel: the counts and the batch start over, while an existing storage
// watch and reply subscription are kept.
void ShellWishingPanel::Init(ShellWishingPanelData model) {
    model_ = std::move(model);
    poolItems.clear();
    poolIndex_.clear();
    pendingWishes = 0;
    claimSent = false;
    affordableWishes = AffordableWishes(OwnedCost(), model_.Info ? model_.Info->drawCost.count() : 0);
    if (model_.Rule)
        for (const auto& reward : model_.Rule->rewardPool) {
            public_::Item copy = reward;
            // The pool's own count is dropped, so from here on a count means what this visit has
            // won.
            copy.set_count(0);
            // For a repeated key emplace keeps the first index, so wins are added to the first of
            // the equal entries.
            poolIndex_.emplace(protocol::ItemKeyOf(copy), poolItems.size());
            poolItems.push_back(copy);
        }
    batch_.assign(poolItems.size(), 0);
    // Comes after the last push_back, since growing the vector could move the items the cells
    // point to. Until the next Init only counts are changed, in place.
    if (wishingPool) wishingPool->Show(poolItems);
    RefreshWishButton();
    if (!storageWatch_) {
        storageWatch_ = std::make_unique<ItemStorageSet>(ItemStorageAccess::GetAllStorages());
        ItemStorageSetObservers::RegisterAll(*storageWatch_, engine::Delegate<void()>(this, &ShellWishingPanel::OnStorageChanged));
    }
    auto& router = GameMessageRouter::Instance();
    if (!replySubscription_ && router.Initialized())
        replySubscription_ = router.Subscribe("claw.counter.reward", [self = engine::Ref<ShellWishingPanel>(this)](const auto& m) {
            if (self) self->OnClawReply(m);
        });
}

void ShellWishingPanel::OnDestroy() {
    if (replySubscription_) GameMessageRouter::Instance().Unsubscribe("claw.counter.reward", replySubscription_);
    replySubscription_ = 0;
    // The watch calls a method of this object, so it has to be removed before the panel goes.
    if (storageWatch_)
        ItemStorageSetObservers::UnregisterAll(*storageWatch_, engine::Delegate<void()>(this, &ShellWishingPanel::OnStorageChanged));
    storageWatch_.reset();
    // Showing an empty list makes the cells drop their pointers into poolItems, which ends with
    // the panel.
    if (wishingPool) wishingPool->Show({});
}

void ShellWishingPanel::OnGuideClick() {
    ShellWishingGuideDialog::RegisterTemplate();
    DialogUtil::ShowDialog<ShellWishingGuideDialog>(nullptr, DialogShowOption::ignoreQueue);
}

void ShellWishingPanel::RefreshWishButton() {
    // Index 1 is the look with a wish left, 0 the one without; it picks both the sprite and the
    // text colour.
    wishButtonIndex = affordableWishes - pendingWishes >= 1 ? 1 : 0;
    if (auto* img = wishBtnImg.Get()) {
        if (!img->sprite) img->sprite = std::make_shared<engine::ui::Sprite>();
        img->sprite->name = wishBtnSprites[wishButtonIndex];
    }
    if (auto* t = wishText.Get()) t->color = wishTextColors[wishButtonIndex];
    const int64_t cost = model_.Info ? model_.Info->drawCost.count() : 0;
    // Pending wishes are taken off by hand: 17 owned at a cost of 5 with 2 pending shows x7.
    if (claimableText) claimableText->text = engine::Format("x{0}", OwnedCost() - cost * pendingWishes);
}

// The checks run from cost to storage space to the draw itself, and nothing is changed until all
// have passed.
void ShellWishingPanel::Wish() {
    if (!model_.Data || !model_.Info) return;
    if (pendingWishes >= affordableWishes) {
        if (ShowShortage) ShowShortage(CostKey(), model_.Info->drawCost.count());
        return;
    }
    if (PlayerStorage().GetFreeSpace(0) < 1) {
        TipManager::ShowTip(engine::Localization::Get("label_homeland_warehouse_full"));
        return;
    }
    const int32_t before = pendingWishes;
    auto items = DrawNext();
    // The counter tells whether a draw took place, not the list, because a valid draw can return
    // no items. It stays put when the prepared rewards are used up, as while the claim for them
    // awaits its reply.
    if (pendingWishes == before) return;
    // The last prepared reward triggers the claim; a smaller batch is claimed by FinishWishes.
    if (model_.Data->preRewards.Count() == pendingWishes) SendClaim();
    AfterWish(items);
}

void ShellWishingPanel::AfterWish(const std::vector<public_::Item>& items) {
    RefreshWishButton();
    if (model_.OnDone) model_.OnDone();
    std::vector<public_::Item> flying;
    RewardAnimator* animator = FlyResources ? nullptr : RewardAnimator::Instance();
    for (const auto& item : items) {
        // An item that will fly is not redrawn here: DrawNext has already raised its count in
        // poolItems, but the cell keeps showing the old one for now.
        if (item.type() == 1 && (FlyResources || animator)) {
            flying.push_back(item);
        } else if (wishingPool) {
            wishingPool->Refresh(protocol::ItemKeyOf(item));  // nothing lands on its cell: shown now
        }
    }
    if (flying.empty()) return;
    if (FlyResources) {
        FlyResources(flying);
    } else {
        // From the canvas to the displays of their keys: the cells of the pool.
        for (const auto& item : flying) animator->FlyFromUi(engine::Vector3{}, item, {});
    }
}

// Needs model_.Data, which Wish has checked. An empty list means either no draw or a draw without
// pool rewards; pendingWishes tells them apart.
std::vector<public_::Item> ShellWishingPanel::DrawNext() {
    std::vector<public_::Item> out;
    if (pendingWishes >= affordableWishes || pendingWishes >= model_.Data->preRewards.Count()) return out;
    // The number of pending wishes is also the index of the next entry: with 2 pending, the third
    // one is drawn.
    const auto& pre = model_.Data->preRewards[pendingWishes];
    if (pre)
        for (const auto& reward : pre->rewards) {
            if (!reward) continue;
            auto it = poolIndex_.find(protocol::ItemKeyOf(reward->id, reward->type));
            if (it == poolIndex_.end()) continue;  // not in the pool: neither counted nor flown
            auto& pool = poolItems[it->second];
            // The pool's count runs over the whole visit, while batch_ covers only the draws since
            // the last reply.
            pool.set_count(pool.count() + reward->count);
            batch_[it->second] += reward->count;
            public_::Item item;
            item.set_id(reward->id);
            item.set_type(reward->type);
            item.set_lv(reward->lv);
            item.set_count(reward->count);
            out.push_back(item);
        }
    // Advances even for an empty entry, otherwise the next wish would read the same one again.
    ++pendingWishes;
    return out;
}

void ShellWishingPanel::SendClaim() {
    // One claim at a time: the flag stays set until OnClawReply or a new Init clears it.
    if (claimSent || pendingWishes <= 0 || !model_.Data) return;
    claimSent = true;
    request::ClawCounterRewardReq req;
    req.set_id(model_.Data->id);
    // Sends the number of draws, not the items: 3 wishes out of 10 prepared give 3.
    req.set_clawcnt(pendingWishes);
    RequestSender::Instance().Enqueue(EventRequestFactory::Create("claw.counter.reward", &req));
}

void ShellWishingPanel::OnClawReply(const ws_proto::GeneralMsgData& message) {
    // Codes 0 and 1 count as granted, anything higher as refused. The payload is parsed here just
    // to see that it decodes; its contents are not used.
    if (message.errcode() <= 1) {
        // A grant that is not one leaves the batch as it is.
        response::ItemChangeInfo granted;
        if (!granted.ParseFromString(message.data())) {
            engine::Log::Error("shell wishing: " + message.event() + " does not decode, ignored");
            return;
        }
    }
    if (message.errcode() > 1) {
        // Refused: the batch was not granted, so its counts leave the pool.
        engine::Log::Warning("claw.counter.reward refused: " + std::to_string(message.errcode()));
        // Only this batch is taken back: a count of 7 with 3 from the batch returns to 4, and
        // earlier granted wins stay.
        for (size_t i = 0; i < poolItems.size() && i < batch_.size(); ++i)
            poolItems[i].set_count(std::max<int64_t>(0, poolItems[i].count() - batch_[i]));
    }
    // Both outcomes end the batch. The pending count is cleared before the button is refreshed,
    // which would otherwise still subtract the old wishes.
    std::fill(batch_.begin(), batch_.end(), 0);
    pendingWishes = 0;
    claimSent = false;
    affordableWishes = AffordableWishes(OwnedCost(), model_.Info ? model_.Info->drawCost.count() : 0);
    RefreshWishButton();
    // After a refusal the cells still show the withdrawn counts, so each one is redrawn.
    if (message.errcode() > 1 && wishingPool)
        for (const auto& item : poolItems) wishingPool->Refresh(protocol::ItemKeyOf(item));
    RefreshDisplay(CostKey());
}

void ShellWishingPanel::OnStorageChanged() {
    // The pending wishes stay as they are: a storage change does not settle the batch, only a
    // reply does.
    affordableWishes = AffordableWishes(OwnedCost(), model_.Info ? model_.Info->drawCost.count() : 0);
    RefreshWishButton();
    RefreshDisplay(CostKey());
}

std::vector<public_::Item> ShellWishingPanel::GetDrawnItems() const {
    std::vector<public_::Item> won;
    // Init set every count to 0, so a positive one was won in this visit, including draws whose
    // claim has not been answered.
    for (const auto& item : poolItems)
        if (item.count() > 0) won.push_back(item);
    return won;
}

std::vector<public_::Item> ShellWishingPanel::FinishWishes() {
    std::vector<public_::Item> won = GetDrawnItems();
    // Does nothing when no wish is pending or a claim is already on its way, so calling this after
    // a full batch sends no second request.
    SendClaim();
    return won;
}
