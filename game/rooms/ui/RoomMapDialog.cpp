/*
 * Lists the rooms as rows and routes a tap on one of them. Init asks RoomProgress for the entries,
 * giving it a callback to OnRoomClicked, and makes one RoomItem per entry. A row draws itself from
 * its own copy of the entry, and a tap runs that entry's onEnter. What the tap then does is
 * decided by the lock state in the dialog, which reports back to its opener through the functions
 * in RoomMapContext.
 */
#include "game/rooms/ui/RoomMapDialog.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/items/ItemAssets.h"
#include "game/kit/ui/TopInfoSlider.h"

namespace {
engine::GameObject* Node(engine::Transform* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}

std::shared_ptr<engine::ui::Sprite> Sprite(std::string name) {
    auto s = std::make_shared<engine::ui::Sprite>();
    s->name = std::move(name);
    return s;
}
}  // namespace

// --- row

void RoomItem::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* row = root.AddComponent<RoomItem>();
        engine::Transform* t = root.GetTransform();
        row->bg = Node(t, "Bg")->AddComponent<engine::ui::Image>();
        row->lockIcon = Node(t, "LockIcon")->AddComponent<engine::ui::Image>();
        row->animalIcon = Node(t, "AnimalIcon")->AddComponent<engine::ui::Image>();
        row->mask = Node(t, "Mask")->AddComponent<engine::ui::Image>();
        row->topInfoObj = Node(t, "TopInfo");
        row->topInfo = Node(row->topInfoObj->GetTransform(), "Title")->AddComponent<engine::ui::Text>();
        root.AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(row, &RoomItem::EnterClick);
        // The visit button and the whole row share one handler, so tapping either has the same
        // effect.
        row->visit = Node(t, "Visit")->AddComponent<engine::ui::Button>();
        row->visit->onClick += engine::Delegate<void()>(row, &RoomItem::EnterClick);
        engine::GameObject* bar = Node(t, "Slider");
        row->slider = bar->AddComponent<TopInfoSlider>();
        row->slider->slider = bar->AddComponent<WrappedSlider>();
    });
}

// The entry is copied, so the row does not depend on the caller's list. The index is not used.
void RoomItem::InitSelf(const RoomEntry& data, int32_t) {
    entry = data;
    Init();
}

// All three states are applied each time, so that a row drawn before loses the parts of its old
// state. Each helper sets the background only when switched on, so the two that are off do not
// overwrite the picture of the one that is on.
void RoomItem::Init() {
    if (!entry) return;
    topInfo->text = engine::Localization::Format("label_animalroom_name", ItemAssets::Name(entry->animalModel));
    animalIcon->sprite = Sprite(engine::Format("Icon_LikeHead_{0}", entry->animalModel));
    ShowLocked(entry->lockState == RoomLockState::Lock);
    ShowFinished(entry->lockState == RoomLockState::Unlock);
    ShowInProgress(entry->lockState == RoomLockState::Unlocking);
}

void RoomItem::ShowLocked(bool on) {
    if (on) {
        bg->sprite = Sprite(engine::Format("room_empty_{0}", entry->roomId));
        // The mask takes the room's own picture, so it has the same shape as the background
        // beneath it.
        mask->sprite = bg->sprite;
    }
    topInfoObj->SetActive(!on);
    lockIcon->GetGameObject()->SetActive(on);
    mask->GetGameObject()->SetActive(on);
}

void RoomItem::ShowFinished(bool on) {
    if (on) bg->sprite = Sprite(engine::Format("room_full_{0}", entry->roomId));
    visit->GetGameObject()->SetActive(on);
}

void RoomItem::ShowInProgress(bool on) {
    if (on) bg->sprite = Sprite(engine::Format("room_empty_{0}", entry->roomId));
    slider->GetGameObject()->SetActive(on);
    // The value is set even while the bar is hidden.
    slider->SetValue(entry->placedCount, entry->furnitureCount);
}

// Locked rows pass the tap on as well; OnRoomClicked is what ignores it.
void RoomItem::EnterClick() {
    if (entry && entry->onEnter) entry->onEnter(*entry);
}

// --- dialog

void RoomMapDialog::RegisterTemplate() {
    const std::string name = std::string("Dialog/") + kDialogName;
    // A repeated call does nothing, so an opener may call this each time.
    if (engine::Template::IsRegistered(name)) return;
    engine::Template::Register(name, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* dialog = root.AddComponent<RoomMapDialog>();
        dialog->content = Node(root.GetTransform(), "Content")->GetTransform();
        Node(root.GetTransform(), "BackBtn")->AddComponent<engine::ui::Button>()->onClick +=
            engine::Delegate<void()>(dialog, &RoomMapDialog::OnBackButtonClick);
    });
}

void RoomMapDialog::Show() { Init(); }

void RoomMapDialog::Init() {
    if (!engine::Template::IsRegistered(RoomItem::kTemplate)) RoomItem::RegisterTemplate();
    // The entries are copied into the rows together with this callback, so it holds a Ref and
    // tests it before use.
    auto entries = RoomProgress::BuildRoomEntries([self = engine::Ref<RoomMapDialog>(this)](const RoomEntry& e) {
        if (self) self->OnRoomClicked(e);
    });
    // Reversed before the rows are made, so that row order and scrolledIndex both count from the
    // top.
    std::reverse(entries.begin(), entries.end());
    // Removes the rows of an earlier Init, which would otherwise stay in the list beside the new
    // ones.
    for (RoomItem* row : rows)
        if (engine::Ref<RoomItem>(row)) engine::DestroyImmediate(row->GetGameObject());
    rows.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        auto* row = engine::Instantiate(RoomItem::kTemplate, content)->GetComponent<RoomItem>();
        row->InitSelf(entries[i], static_cast<int32_t>(i));
        rows.push_back(row);
    }
    // Opens on the row of the room shown when the map was opened (the top row without it).
    const int32_t current = dialogContext ? dialogContext->CurrentRoomId : 0;
    auto it = std::find_if(entries.begin(), entries.end(), [current](const RoomEntry& e) { return e.roomId == current; });
    // With rows for rooms 4, 3, 2, 1 and current room 3 this gives 1. An unknown room gives 0 and
    // an empty list -1.
    scrolledIndex = entries.empty() ? -1 : it == entries.end() ? 0 : static_cast<int32_t>(it - entries.begin());
}

// OnBack runs before Close, while the dialog is still open.
void RoomMapDialog::OnBackButtonClick() {
    if (dialogContext && dialogContext->OnBack) dialogContext->OnBack();
    Close();
}

void RoomMapDialog::OnRoomClicked(const RoomEntry& entry) {
    switch (entry.lockState) {
        case RoomLockState::Unlocking:
            // The room being furnished is the one the building screen shows, so choosing it equals
            // going back.
            OnBackButtonClick();
            break;
        case RoomLockState::Unlock:
            if (dialogContext && dialogContext->OnRoomChosen) dialogContext->OnRoomChosen(entry);
            Close();
            break;
        case RoomLockState::Lock:
            break;
    }
}
