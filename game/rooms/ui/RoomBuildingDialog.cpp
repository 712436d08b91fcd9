/*
 * Drives the room screen: it creates the room scene, chooses between the two panels and moves
 * between them as a room is finished, the map is opened or the player returns. Show wires the
 * building panel's callbacks to the dialog before either panel appears. `RoomId` is the room being
 * furnished, while the scene may display another one picked on the map, so coming back always
 * re-enters `RoomId`. `treasureOpened_` records whether the finished room's treasure has been
 * dealt with, which OnRestore checks after the screen was covered.
 */
#include "game/rooms/ui/RoomBuildingDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/homeland/HomelandContext.h"
#include "game/rooms/RoomProgress.h"
#include "game/kit/AudioController.h"
#include "game/survival/ICoreGameCanvas.h"
#include "game/rooms/RoomAIController.h"
#include "game/rooms/ui/RoomBuildingPanel.h"
#include "game/rooms/RoomManager.h"
#include "game/rooms/ui/RoomMapDialog.h"
#include "game/items/ui/TreasureRewardDialog.h"
#include "engine/ui/Graphic.h"
#include "model/Shop.h"
#include "ui/dialogs/DialogUtil.h"

namespace tw = engine::tween;

namespace {
engine::GameObject* Node(engine::Transform* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}

// Shown, fading in from 0 while growing from 0 to 1.1 in `duration`, then settling to 1 in 0.1 s.
void FadeScaleIn(engine::ui::CanvasGroup* group, float duration) {
    if (!group) return;
    group->GetGameObject()->SetActive(true);
    // Alpha and scale are zeroed before the sequence is built, so the group does not appear at
    // full size first.
    group->alpha = 0;
    engine::Transform* t = group->GetTransform();
    t->SetLocalScale({0, 0, 0});
    auto seq = tw::NewSequence();
    // Fade and growth run together, then the settling follows: with a duration of 0.3 s the group
    // peaks at 0.3 s and rests at 0.4 s.
    seq->Append(tw::DOFade(group, 1, duration));
    seq->Join(tw::DOScale(t, {1.1f, 1.1f, 1.1f}, duration));
    seq->Append(tw::DOScale(t, {1, 1, 1}, 0.1f));
    seq->SetLink(group->GetGameObject());
}
}  // namespace

// --- visit panel

RoomVisitPanel* RoomVisitPanel::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "RoomVisitPanel");
    auto* panel = go->AddComponent<RoomVisitPanel>();
    engine::GameObject* tap = Node(go->GetTransform(), "TapToObj");
    panel->tapToObjCanvasGroup = tap->AddComponent<engine::ui::CanvasGroup>();
    tap->SetActive(false);
    panel->topInfo = Node(go->GetTransform(), "TopInfo")->AddComponent<engine::ui::Text>();
    engine::GameObject* close = Node(go->GetTransform(), "CloseBtn");
    panel->closeBtn = close->AddComponent<engine::ui::Button>();
    panel->closeBtn->onClick += engine::Delegate<void()>(panel, &RoomVisitPanel::OnBackClick);
    close->SetActive(false);
    engine::GameObject* next = Node(go->GetTransform(), "NextHouse");
    panel->nextHouse = next->AddComponent<engine::ui::CanvasGroup>();
    next->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(panel, &RoomVisitPanel::OnNextHouse);
    next->SetActive(false);
    // The panel starts hidden, like its hint, close button and next-room offer; Show and
    // OnShowDone switch on what the mode needs.
    go->SetActive(false);
    return panel;
}

void RoomVisitPanel::Show(int32_t roomId, RoomPanelMode visitType) {
    GetGameObject()->SetActive(true);
    const auto* info = RoomProgress::FindRoom(roomId);
    // An unknown room id falls back to the name of model 0.
    topInfo->text = engine::Localization::Format("label_animalroom_name", ItemAssets::Name(info ? info->bindAnimalModel : 0));
    if (visitType == RoomPanelMode::Visit) closeBtn->GetGameObject()->SetActive(true);
    // Without a dialog or scene there is no replay to wait for, so the closing step runs directly.
    if (!Dialog || !Dialog->Room) {
        OnShowDone(visitType);
        return;
    }
    Dialog->Room->PlayCompleteShow([self = engine::Ref<RoomVisitPanel>(this), visitType] {
        if (self) self->OnShowDone(visitType);
    });
}

void RoomVisitPanel::OnShowDone(RoomPanelMode visitType) {
    FadeScaleIn(tapToObjCanvasGroup, kFadeIn);
    // Both visit modes get the hint; only a room just finished gets the sound and the offer. The
    // offer starts 1 s later, peaks at 1.3 s and settles at 1.4 s.
    if (visitType != RoomPanelMode::BuildingFish) return;
    AudioController::Instance().PlayOneShotSfx("room_complete", 1);
    if (nextHouseTween) nextHouseTween->Kill(false);
    nextHouseTween = tw::DelayedCall(
        kNextHouseDelay,
        [self = engine::Ref<RoomVisitPanel>(this)] {
            if (self) FadeScaleIn(self->nextHouse, kFadeIn);
        },
        true);
    nextHouseTween->SetLink(GetGameObject());
}

void RoomVisitPanel::Close() {
    // Stops the replay and hides hint and offer, so the next Show begins without them. Killing the
    // delayed call below keeps the offer from turning up after the panel has closed. ShowBuilding
    // calls this even when no visit was on.
    if (Dialog && Dialog->Room) Dialog->Room->StopShow();
    tapToObjCanvasGroup->GetGameObject()->SetActive(false);
    nextHouse->GetGameObject()->SetActive(false);
    GetGameObject()->SetActive(false);
    if (nextHouseTween) nextHouseTween->Kill(false);
    nextHouseTween = nullptr;
}

void RoomVisitPanel::OnDestroy() {
    if (nextHouseTween) nextHouseTween->Kill(false);
}

void RoomVisitPanel::OnNextHouse() {
    if (!Dialog) return;
    // Moves the dialog on to the new current room first, because OnRoomMapBack enters whatever
    // `RoomId` holds. If there is no current room, the old id stays.
    if (const auto* room = RoomProgress::GetCurrentRoom()) Dialog->RoomId = room->id;
    Dialog->OnRoomMapBack();
}

void RoomVisitPanel::OnBackClick() {
    Close();
    if (Dialog) Dialog->OpenRoomMap();
}

// --- dialog

void RoomBuildingDialog::RegisterTemplate() {
    const std::string name = std::string("Dialog/") + kDialogName;
    if (engine::Template::IsRegistered(name)) return;
    engine::Template::Register(name, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* dialog = root.AddComponent<RoomBuildingDialog>();
        dialog->roomBuildingPanel = RoomBuildingPanel::Build(root.GetTransform());
        dialog->roomBuildingPanel->GetGameObject()->SetActive(false);
        dialog->roomVisitPanel = RoomVisitPanel::Build(root.GetTransform());
    });
}

void RoomBuildingDialog::Show() {
    // Has to come first: it sets `RoomId`, which is handed to the building panel below. The visit
    // panel likewise needs its `Dialog` before it is shown, or it would skip the replay.
    EnsureRoom();
    roomVisitPanel->Dialog = this;
    // The callbacks hold this reference and test it, so one that arrives after the dialog is gone
    // does nothing or, for a reveal, just reports done.
    engine::Ref<RoomBuildingDialog> self(this);
    roomBuildingPanel->RoomId = RoomId;
    // `done` is called even when there is no room to reveal in, so the panel is not left waiting.
    roomBuildingPanel->revealFurniture = [self](int32_t furnitureId, std::function<void()> done) {
        if (self && self->Room)
            self->Room->RevealFurniture(furnitureId, std::move(done));
        else if (done)
            done();
    };
    roomBuildingPanel->openMap = [self] {
        if (self) self->OpenRoomMap();
    };
    roomBuildingPanel->closeScreen = [self] {
        if (self) self->Close();
    };
    roomBuildingPanel->showWish = [self] {
        if (self && self->Room && self->Room->AiController()) self->Room->AiController()->TryShowFurnitureWish(self->RoomId);
    };
    roomBuildingPanel->hideWish = [self] {
        if (self && self->Room && self->Room->AiController()) self->Room->AiController()->HideBubble();
    };
    roomBuildingPanel->openTreasure = [self](int32_t boxId, const std::vector<public_::Item>& rewards) {
        if (!self) return;
        // Set before the treasure opens, so that a restore after it closes does not open it a
        // second time.
        self->treasureOpened_ = true;
        auto closed = [self] {
            if (self) self->OnTreasureClosed();
        };
        if (self->openTreasure) {
            self->openTreasure(boxId, rewards, closed);
            return;
        }
        self->ShowTreasure(boxId, rewards, std::move(closed));
    };
    ShowPanelForState();
}

void RoomBuildingDialog::ShowTreasure(int32_t boxId, const std::vector<public_::Item>& rewards, std::function<void()> closed) {
    TreasureRewardDialog::RegisterTemplate();
    auto context = std::make_shared<TreasureRewardContext>();
    context->RewardsReady = false;
    if (engine::ui::Image* icon = roomBuildingPanel->boxImg) {
        // The flight starts at the box icon's position and size; without an icon the context keeps
        // its default start.
        context->StartPosition = icon->GetTransform()->Position();
        if (auto* rect = engine::ui::RectTransform::Of(icon->GetGameObject())) context->StartSize = rect->sizeDelta;
    }
    context->BoxId = boxId;
    context->onCloseAction = std::move(closed);
    auto* dialog = DialogUtil::ShowDialog<TreasureRewardDialog>(context, DialogShowOption::kToast,
                                                                TreasureRewardDialog::kDialogName);
    // If the dialog could not be shown, the close callback is run by hand; otherwise the click
    // mask would stay up and the visit panel would never follow.
    if (!dialog) {
        if (context->onCloseAction) context->onCloseAction();
        return;
    }
    if (!rewards.empty()) dialog->AddRewards(rewards);
}

void RoomBuildingDialog::EnsureRoom() {
    // An existing scene is kept, so showing the dialog again does not reset the room or `RoomId`.
    if (Room) return;
    RoomManager::RegisterTemplate();
    Room = engine::Instantiate(RoomManager::kTemplate)->GetComponent<RoomManager>();
    const auto* current = RoomProgress::GetCurrentRoom();
    RoomId = current ? current->id : -1;
    // A room already complete on entry counts as opened, which limits the catch-up in OnRestore to
    // rooms finished while this screen is up. With no current room, `RoomId` is -1 and the flag is
    // false.
    treasureOpened_ = current && RoomProgress::IsRoomComplete(RoomId);
    Room->EnterRoom(RoomId);
}

void RoomBuildingDialog::ShowPanelForState() {
    if (RoomProgress::AllRoomsClaimed())
        ShowVisit(RoomId, RoomPanelMode::Visit);
    else
        ShowBuilding();
}

void RoomBuildingDialog::ShowVisit(int32_t roomId, RoomPanelMode mode) {
    roomVisitPanel->Show(roomId, mode);
    roomBuildingPanel->Close();
}

void RoomBuildingDialog::ShowBuilding() {
    // Passed again on each showing because OnNextHouse may have changed `RoomId` since the panel
    // was wired.
    roomBuildingPanel->RoomId = RoomId;
    treasureOpened_ = RoomProgress::IsRoomComplete(RoomId);
    roomBuildingPanel->Show();
    roomVisitPanel->Close();
}

void RoomBuildingDialog::OpenRoomMap() {
    RoomMapDialog::RegisterTemplate();
    auto context = std::make_shared<RoomMapContext>();
    engine::Ref<RoomBuildingDialog> self(this);
    context->OnRoomChosen = [self](const RoomEntry& entry) {
        if (self) self->OnRoomChosen(entry);
    };
    context->OnBack = [self] {
        if (self) self->OnRoomMapBack();
    };
    // The map is told the room on display, which after a visit can differ from `RoomId`.
    context->CurrentRoomId = Room ? Room->RoomId() : RoomId;
    DialogUtil::ShowDialog<RoomMapDialog>(context, DialogShowOption::kStack);
}

void RoomBuildingDialog::OnRoomChosen(const RoomEntry& entry) {
    // Only the scene changes here; `RoomId` keeps the room being furnished for the way back.
    if (Room) Room->EnterRoom(entry.roomId);
    ShowVisit(entry.roomId, RoomPanelMode::Visit);
}

void RoomBuildingDialog::OnRoomMapBack() {
    // With every room claimed there is nothing left to build, so going back leaves the screen.
    // Otherwise the scene returns to `RoomId`, as a visit may have left it on another room.
    if (RoomProgress::AllRoomsClaimed()) {
        Close();
        return;
    }
    if (Room) Room->EnterRoom(RoomId);
    ShowBuilding();
}

void RoomBuildingDialog::OnTreasureClosed() {
    if (roomBuildingPanel->clickMask) roomBuildingPanel->clickMask->SetActive(false);
    // After the last room the visit mode offers the close button; before that, the other mode
    // offers the next room.
    ShowVisit(RoomId, RoomProgress::AllRoomsClaimed() ? RoomPanelMode::Visit : RoomPanelMode::BuildingFish);
}

void RoomBuildingDialog::Close() {
    Dialog<>::Close();
    // The scene was created without a parent, so it does not go with the dialog and must be
    // destroyed here. Clearing `Room` makes later callbacks skip it and lets EnsureRoom build a
    // new one.
    if (Room) engine::DestroyImmediate(Room->GetGameObject());
    Room = nullptr;
    if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>()) canvas->SlideUi(false);
}

void RoomBuildingDialog::OnHide() {
    Dialog<>::OnHide();
    // The scene is not part of the dialog's own object tree, so it is hidden separately and shown
    // again in OnRestore.
    if (Room) Room->SetSceneVisible(false);
}

void RoomBuildingDialog::OnRestore() {
    Dialog<>::OnRestore();
    if (Room) Room->SetSceneVisible(true);
    // A reveal cut by the covering dialog never reported: a finished room still owes its treasure.
    if (!treasureOpened_ && roomBuildingPanel->GetGameObject()->ActiveSelf() && RoomProgress::IsRoomComplete(RoomId))
        roomBuildingPanel->OpenTreasure();
}
