/*
 * Builds the furnishing panel in code, fills its cells from the room's pending steps and turns an
 * accepted purchase into animation. A tap runs from the cell's button through its OnClick to
 * OnFurnitureClicked, which hands the purchase to FurniturePurchase. On success OnPlaced starts
 * two independent strands: the cell's check and flip, and the room's reveal, which leads to the
 * treasure once the room is complete. Cells share the groups in their Slots, so each choice of a
 * next step takes the others into account. Late callbacks hold engine::Ref handles and test them,
 * because a cell or the panel may be gone by then.
 */
#include "game/rooms/ui/RoomBuildingPanel.h"

#include <set>

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEffects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/survival/ui/ItemRevealAnim.h"
#include "game/items/ItemKeys.h"
#include "game/items/ui/NotEnoughResTipsDialog.h"
#include "game/kit/TipsBubbleBase.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/kit/ui/BubbleController.h"
#include "game/kit/AudioController.h"
#include "game/kit/ui/TopInfoSlider.h"
#include "foundation/components/WrappedSlider.h"
#include "game/rooms/FurniturePurchase.h"
#include "model/Item.h"
#include "model/Resource.h"
#include "ui/dialogs/DialogUtil.h"

namespace tw = engine::tween;

namespace {
// With active false the node starts hidden, as the check mark and the click mask do.
engine::GameObject* Node(engine::Transform* parent, const char* name, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    go->SetActive(active);
    return go;
}

// The sprite is identified by its name alone; no image is loaded here.
std::shared_ptr<engine::ui::Sprite> Sprite(std::string name) {
    auto s = std::make_shared<engine::ui::Sprite>();
    s->name = std::move(name);
    return s;
}
}  // namespace

// --- cell

void FurnitureItem::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        auto* rect = root.AddComponent<engine::ui::RectTransform>();
        rect->sizeDelta = {180, 220};
        auto* cell = root.AddComponent<FurnitureItem>();
        cell->rectTransform = rect;
        cell->iconObj = Node(root.GetTransform(), "IconObj");
        cell->icon = Node(cell->iconObj->GetTransform(), "Icon")->AddComponent<engine::ui::Image>();
        cell->resIcon = Node(cell->iconObj->GetTransform(), "ResIcon")->AddComponent<engine::ui::Image>();
        cell->iconNum = Node(cell->iconObj->GetTransform(), "IconNum")->AddComponent<engine::ui::Text>();
        cell->check = Node(root.GetTransform(), "Check", false);
        cell->baseSize = rect->sizeDelta;
        root.AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(cell, &FurnitureItem::OnClick);
    });
}

// The template builder adds this component before it assigns rectTransform, so the pointer can
// still be null here; the builder then stores baseSize itself.
void FurnitureItem::Awake() {
    if (rectTransform) baseSize = rectTransform->sizeDelta;
}

// Serves fresh cells and cells reused after a flip, so it undoes what animation may have left
// behind: the icon shrunk and switched off, the check showing, the cell's own scale, rotation and
// size. Clickable is not touched; the callers decide when the cell accepts taps again.
void FurnitureItem::Setup(const FurnitureStep& slot, std::function<void(FurnitureItem*)> click) {
    onClick = std::move(click);
    // The whole step is replaced, including reservedGroup, so a reservation made by PlayCellUnlock
    // ends here.
    Slot = slot;
    iconObj->SetActive(true);
    iconObj->GetTransform()->SetLocalScale({1, 1, 1});
    GetTransform()->SetLocalScale({1, 1, 1});
    GetTransform()->SetLocalRotation(engine::Quaternion::Euler({0, 0, 0}));
    rectTransform->sizeDelta = baseSize;
    check->SetActive(false);
    icon->sprite = Sprite(engine::Format("room_furniture_{0}", slot.furnitureId));
    // The first price item alone is shown and checked. With an empty unlockCost, cost is null and
    // OnClick skips the check of the held amount.
    cost = slot.unlockCost.empty() ? nullptr : slot.unlockCost.front();
    if (cost) {
        iconNum->text = ItemAssets::ShortNumber(cost->count);
        resIcon->sprite = Sprite(engine::Format("icon_digital_{0}", ItemKeys::KeyOf(*cost)));
    }
}

// Compares the held amount before anything is sent: a price the player cannot pay ends in a toast
// for that resource type and the fail sound, and the panel's handler is not called.
void FurnitureItem::OnClick() {
    if (!Clickable) return;
    if (cost && !RoomProgress::HasEnough(ItemKeys::KeyOf(*cost), cost->count)) {
        NotEnoughResTipsDialog::RegisterTemplate();
        auto context = std::make_shared<NotEnoughResTipsContext>();
        context->ResourceType = cost->type;
        DialogUtil::ShowDialog<NotEnoughResTipsDialog>(context, DialogShowOption::kToast);
        AudioController::Instance().PlayOneShotSfx("SFX_UI_Button_Fail", 1);
        return;
    }
    // OnDisable empties this handler, and the next Setup sets it again.
    if (onClick) onClick(this);
    AudioController::Instance().PlayOneShotSfx("SFX_Pop_Bubble_Single_1", 1);
}

// Append places a tween after the earlier ones, Join beside the last one. So the icon shrinks
// while the check drops from double to normal size (0.2 s), then the check punches (0.3 s), and at
// about 0.5 s the icon is switched off. The sequence is returned so that PlayCellUnlock can append
// the flip behind these steps.
std::shared_ptr<tw::Sequence> FurnitureItem::PlayCheck() {
    auto seq = tw::NewSequence();
    check->SetActive(true);
    engine::Transform* checkT = check->GetTransform();
    checkT->SetLocalScale({2, 2, 2});
    seq->Append(tw::DOScale(iconObj->GetTransform(), {0, 0, 0}, 0.2f));
    seq->Join(tw::DOScale(checkT, {1, 1, 1}, 0.2f));
    auto punch = tw::DOPunchScale(checkT, {0.3f, 0.3f, 0}, 0.3f, 6, 1.0f);
    punch->SetEase(tw::Ease::InQuad);
    seq->Append(punch);
    seq->AppendCallback([obj = engine::Ref<engine::GameObject>(iconObj)] {
        if (obj) obj->SetActive(false);
    });
    // Ties the sequence to the cell's object, so it does not outlive the cell.
    seq->SetLink(GetGameObject());
    return seq;
}

// --- panel

RoomBuildingPanel* RoomBuildingPanel::Build(engine::Transform* parent) {
    // FillFurniture fetches this template by name, so it has to be registered before the first
    // Init.
    if (!engine::Template::IsRegistered(FurnitureItem::kTemplate)) FurnitureItem::RegisterTemplate();
    engine::GameObject* go = Node(parent, "RoomBuildingPanel");
    auto* panel = go->AddComponent<RoomBuildingPanel>();
    panel->content = Node(go->GetTransform(), "Content")->GetTransform();
    // Hidden until PlayCellUnlock finds the room complete.
    panel->clickMask = Node(go->GetTransform(), "ClickMask", false);
    engine::GameObject* bar = Node(go->GetTransform(), "Slider");
    panel->slider = bar->AddComponent<TopInfoSlider>();
    // Both components sit on the same object, but TopInfoSlider still has to be given its
    // WrappedSlider.
    panel->slider->slider = bar->AddComponent<WrappedSlider>();
    engine::GameObject* box = Node(go->GetTransform(), "BoxImg");
    panel->boxImg = box->AddComponent<engine::ui::Image>();
    box->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(panel, &RoomBuildingPanel::OnBoxClick);
    Node(go->GetTransform(), "MapBtn")->AddComponent<engine::ui::Button>()->onClick +=
        engine::Delegate<void()>(panel, &RoomBuildingPanel::OnShowMapClick);
    Node(go->GetTransform(), "BackBtn")->AddComponent<engine::ui::Button>()->onClick +=
        engine::Delegate<void()>(panel, &RoomBuildingPanel::OnBackButtonClick);
    return panel;
}

RoomBuildingPanel::RoomBuildingPanel() : purchase_(std::make_unique<FurniturePurchase>()) {
    // A placement nobody waits for (an answer after the time-out) still changed the records.
    purchase_->onUnexpected = [this] {
        // An inactive panel can skip this, because Show runs Init at the next opening. Capturing
        // this is enough here, since the panel owns purchase_.
        if (GetGameObject() && GetGameObject()->ActiveInHierarchy()) Init();
    };
}

// Defined here, where FurniturePurchase is a complete type; the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
RoomBuildingPanel::~RoomBuildingPanel() = default;

// Cells lose their click handlers when they are disabled, so every opening goes through Init to
// set them up again.
void RoomBuildingPanel::Show() {
    GetGameObject()->SetActive(true);
    Init();
}

void RoomBuildingPanel::Close() { GetGameObject()->SetActive(false); }

// Reads box, progress and cells afresh from RoomProgress. The bar jumps to its value, since no
// purchase is being played.
void RoomBuildingPanel::Init() {
    RefreshBoxImage();
    RefreshProgress(false);
    FillFurniture();
}

void RoomBuildingPanel::RefreshBoxImage() {
    const auto* box = RoomProgress::RoomBox(RoomId);
    if (boxImg) boxImg->sprite = box ? Sprite(engine::Format("Icon_Model_{0}", box->assetsModel)) : nullptr;
}

// With 4 of 12 pieces placed the slider receives 4 and 12. Without an entry for the room it keeps
// its last value.
void RoomBuildingPanel::RefreshProgress(bool animate) {
    const auto entry = RoomProgress::GetRoomEntry(RoomId);
    if (!entry || !slider) return;
    if (animate)
        slider->SetValueAnimated(entry->placedCount, entry->furnitureCount);
    else
        slider->SetValue(entry->placedCount, entry->furnitureCount);
}

void RoomBuildingPanel::FillFurniture() {
    // Created on first use and kept, so later fills reuse the same pool.
    if (!cellPool) cellPool = std::make_unique<ViewInstanceList<FurnitureItem>>(engine::Template::Get(FurnitureItem::kTemplate));
    const auto slots = RoomProgress::GetPendingSteps(RoomId);
    const auto cells = cellPool->Prepare(int(slots.size()), content);
    // Indexing slots by the cell's position relies on Prepare returning no more cells than were
    // asked for.
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i]->Clickable = true;
        cells[i]->Setup(slots[i], [this](FurnitureItem* c) { OnFurnitureClicked(c); });
    }
    if (showWish) showWish();
}

std::vector<FurnitureItem*> RoomBuildingPanel::Cells() const {
    return cellPool ? cellPool->GetUsed() : std::vector<FurnitureItem*>{};
}

// Gathers the groups that cells show or have reserved and passes them on with the cell's own step.
// The cell's own reservation is left out, otherwise the repeated search in OnCellFlipped would run
// into the one PlayCellUnlock has just made. For cells in groups 1, 2 and 3 where the second has
// reserved 4, a search for the second passes 1, 2, 3 and the other two reservations, but not its
// own 4.
std::optional<FurnitureStep> RoomBuildingPanel::FindNextSlot(FurnitureItem* cell) const {
    std::set<int32_t> used;
    for (FurnitureItem* c : Cells()) {
        used.insert(c->Slot.groupIndex);
        if (c != cell) used.insert(c->Slot.reservedGroup);
    }
    return RoomProgress::GetNextStep(RoomId, cell->Slot, used);
}

// Clickable goes off before the request, so a second tap cannot send another one. It comes back by
// one of three ways: the failure callback, a false result from Buy, or OnCellAnimationDone after a
// success.
void RoomBuildingPanel::OnFurnitureClicked(FurnitureItem* cell) {
    cell->Clickable = false;
    engine::Ref<FurnitureItem> held(cell);
    const bool sent = purchase_->Buy(
        RoomId, cell->Slot.furnitureId, [this, held](const std::vector<public_::Item>& rewards) { OnPlaced(held, rewards); },
        [held](int32_t) {
            if (held) held->Clickable = true;
        });
    if (!sent) cell->Clickable = true;
}

void RoomBuildingPanel::OnPlaced(engine::Ref<FurnitureItem> cell, const std::vector<public_::Item>& rewards) {
    // Stored before the cell is tested, so the rewards reach OpenTreasure even when the cell is
    // gone.
    PendingRewards.insert(PendingRewards.end(), rewards.begin(), rewards.end());
    if (!cell) return;
    PlayCellUnlock(cell.Get());
    // Copied now, because the flip later replaces Slot with the next piece while the reveal may
    // still be running.
    const int32_t furnitureId = cell->Slot.furnitureId;
    auto done = [self = engine::Ref<RoomBuildingPanel>(this)] {
        if (self) self->OnRevealDone();
    };
    if (revealFurniture)
        revealFurniture(furnitureId, done);
    else
        done();
}

void RoomBuildingPanel::PlayCellUnlock(FurnitureItem* cell) {
    cell->Clickable = false;
    // The check sequence is started first; the code below only adds to its end.
    auto seq = cell->PlayCheck();
    const auto next = FindNextSlot(cell);
    engine::Ref<FurnitureItem> held(cell);
    engine::Ref<RoomBuildingPanel> self(this);
    // The flip starts as its own sequence when the check ends.
    if (next) {
        // Reserved at once, although the flip comes about half a second later. Another cell bought
        // in between then sees this group as taken and does not pick it too.
        cell->Slot.reservedGroup = next->groupIndex;
        seq->AppendCallback([self, held] {
            if (!self || !held) return;
            ItemRevealAnim::FlipCard(
                held->RectTransform(), [self, held] { if (self && held) self->OnCellFlipped(held.Get()); },
                [self, held] { if (self && held) self->OnCellAnimationDone(held.Get()); });
        });
    } else {
        // No further step for this cell: it collapses, and the two stages that a flip runs
        // separately follow each other when the collapse ends.
        seq->AppendCallback([self, held] {
            if (!self || !held) return;
            ItemRevealAnim::CollapseCard(held->RectTransform(), [self, held] {
                if (!self || !held) return;
                self->OnCellFlipped(held.Get());
                self->OnCellAnimationDone(held.Get());
            });
        });
    }
    if (RoomProgress::IsRoomComplete(RoomId) && clickMask) clickMask->SetActive(true);
}

// Searches again instead of carrying over the earlier result, since the records may have changed
// while the check played. If nothing is found the cell keeps its content, but the box and the bar
// are refreshed all the same.
void RoomBuildingPanel::OnCellFlipped(FurnitureItem* cell) {
    if (auto next = FindNextSlot(cell)) cell->Setup(*next, [this](FurnitureItem* c) { OnFurnitureClicked(c); });
    RefreshBoxImage();
    RefreshProgress(true);
}

// The wish is hidden and shown again because the cell may now offer a different piece.
void RoomBuildingPanel::OnCellAnimationDone(FurnitureItem* cell) {
    if (hideWish) hideWish();
    if (showWish) showWish();
    cell->Clickable = true;
}

// Runs after each reveal, but goes on only when the room is complete. The treasure then follows
// after kTreasureDelay, one second, and the delayed call is linked to the panel's object.
void RoomBuildingPanel::OnRevealDone() {
    if (!RoomProgress::IsRoomComplete(RoomId)) return;
    tw::DelayedCall(kTreasureDelay, [self = engine::Ref<RoomBuildingPanel>(this)] {
        if (self) self->OpenTreasure();
    })->SetLink(GetGameObject());
}

// Without a box it returns before touching PendingRewards, so they stay stored.
void RoomBuildingPanel::OpenTreasure() {
    const auto* box = RoomProgress::RoomBox(RoomId);
    if (!box) return;
    std::vector<public_::Item> rewards = std::move(PendingRewards);
    // A moved-from vector has no guaranteed content; clearing it makes sure the same rewards are
    // not handed over twice.
    PendingRewards.clear();
    if (openTreasure) openTreasure(box->id, rewards);
}

TreasureBoxPreviewBubble* RoomBuildingPanel::OnPreviewTreasureBox() {
    const auto* box = RoomProgress::RoomBox(RoomId);
    BubbleController* bubbles = BubbleController::Instance();
    if (!box || !bubbles || !boxImg) return nullptr;
    TreasureBoxBubbleContext context;
    context.target = boxImg->GetTransform();
    context.rewards.assign(box->rewards.begin(), box->rewards.end());
    // Copied into a local, so the onShow callback does not depend on the panel still existing.
    const engine::Vector2 offset = tipOffset;
    context.onShow = [offset](TipsBubbleBase* tip) {
        if (tip) tip->SetOffset(offset.x, offset.y);
    };
    return bubbles->ShowTreasureBoxPreview(context);
}
