/*
 * Shows a grid of avatar choices and hands the chosen one back when the player saves. Show creates
 * one cell per face in the context and gives each a test for being selected and a pick handler. A
 * tap goes through the cell's OnItemClick to Pick, which changes selectedAvatar, and Refresh then
 * redraws the cells and the buttons. Selection lives in the dialog alone; the cells ask for it
 * through isSelected. Nothing leaves the dialog until SaveBtnClick calls OnSave.
 */
#include "game/settings/ui/AvatarSelectDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "ui/widgets/ButtonNode.h"

namespace {
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
// An empty Ref is skipped, so cells without a given part can share the same code.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
}  // namespace

// ---- cells ----

void AvatarSelectItem::InitSelf(const ProfileChoice& option) {
    // The option is stored because both OnItemClick and the dialog's Refresh use it again later.
    // Without an isSelected function the mark stays off.
    option_ = option;
    SetActive(selected, option.isSelected && option.isSelected(option.profile));
}

// Accepts list data of the general type and ignores anything that is not a ProfileChoiceData.
void AvatarSelectItem::InitSelf(IRankData* data, int) {
    if (auto* choice = dynamic_cast<ProfileChoiceData*>(data)) InitSelf(choice->Option);
}

void AvatarSelectItem::OnItemClick() {
    if (option_.onPick) option_.onPick(option_);
}

// The base call stores the option and sets the selection mark; this adds the emblem.
void AvatarSelectItemClan::InitSelf(const ProfileChoice& option) {
    AvatarSelectItem::InitSelf(option);
    if (auto* frame = clanAvatarFrame.Get()) frame->SetAvatar(option.profile);
}

void AvatarSelectItemPlayer::InitSelf(const ProfileChoice& option) {
    AvatarSelectItem::InitSelf(option);
    if (auto* head = playerHeadItem.Get()) head->SetHeadUrl(option.profile);
    // The lock is display only here: OnItemClick does not look at it.
    SetActive(locked, option.locked);
}

// ---- AvatarSelectDialog ----

void AvatarSelectDialog::RegisterTemplates() {
    // Registers both cell kinds and the dialog itself, whose builder calls Build with clan cells.
    engine::Template::Register(kClanCell, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>();
        auto* cell = root.AddComponent<AvatarSelectItemClan>();
        ui::MakeButton(root, cell, &AvatarSelectItem::OnItemClick);
        cell->clanAvatarFrame = engine::Ref<ClanAvatarFrame>(Node("Emblem", root)->AddComponent<ClanAvatarFrame>());
        cell->selected = engine::Ref<engine::GameObject>(Node("Selected", root));
    });
    engine::Template::Register(kPlayerCell, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>();
        auto* cell = root.AddComponent<AvatarSelectItemPlayer>();
        ui::MakeButton(root, cell, &AvatarSelectItem::OnItemClick);
        cell->playerHeadItem = engine::Ref<PlayerHeadItem>(Node("Head", root)->AddComponent<PlayerHeadItem>());
        cell->selected = engine::Ref<engine::GameObject>(Node("Selected", root));
        cell->locked = engine::Ref<engine::GameObject>(Node("Locked", root));
    });
    // The dialog's one opener is the clan settings editor: the grid shows clan emblems.
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root, true); });
}

AvatarSelectDialog* AvatarSelectDialog::Build(engine::GameObject& root, bool clanCells) {
    // Build can also be called directly, before the dialog's own template has been registered.
    if (!engine::Template::IsRegistered(kClanCell)) RegisterTemplates();
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* dialog = root.AddComponent<AvatarSelectDialog>();
    auto button = [&root, dialog](const char* name, void (AvatarSelectDialog::*click)()) {
        return engine::Ref<engine::GameObject>(ui::AddButton(root, name, dialog, click)->GetGameObject());
    };
    dialog->saveBtn = button("Save", &AvatarSelectDialog::SaveBtnClick);
    dialog->saveCloseBtn = button("SaveClose", &AvatarSelectDialog::SaveCloseBtnClick);
    dialog->avatarContent = engine::Ref<engine::GameObject>(Node("Avatars", root));
    // The cell kind is fixed here for the dialog's lifetime; Show creates every cell from it.
    dialog->cellTemplate = engine::Template::Get(clanCells ? kClanCell : kPlayerCell);
    return dialog;
}

void AvatarSelectDialog::Show() {
    if (!dialogContext) return;
    // Each opening starts from the current face, so a pick that was not saved earlier is dropped.
    selectedAvatar = dialogContext->CurrentFace;
    engine::GameObject* parent = avatarContent.Get();
    // Cells of an earlier Show are removed first; the Ref test skips those already destroyed.
    for (const auto& cell : cells_)
        if (auto* c = cell.Get()) engine::DestroyImmediate(c->GetGameObject());
    cells_.clear();
    for (const std::string& face : dialogContext->Faces) {
        engine::GameObject* go =
            parent && cellTemplate.IsValid() ? engine::Instantiate(cellTemplate, parent->GetTransform()) : nullptr;
        auto* cell = go ? go->GetComponent<AvatarSelectItem>() : nullptr;
        if (!cell) {
            engine::Log::Warning("avatar choice: no cell template");
            // All cells come from the same template and parent, so the remaining faces would fail
            // in the same way.
            break;
        }
        ProfileChoice option;
        option.profile = face;
        // Compares with the dialog's member at the time of the call, so a redraw after a pick
        // moves the mark without building new options.
        option.isSelected = [this](const std::string& avatar) { return avatar == selectedAvatar; };
        option.onPick = [this](const ProfileChoice& picked) { Pick(picked); };
        cell->InitSelf(option);
        cells_.emplace_back(cell);
    }
    Refresh();
}

void AvatarSelectDialog::Pick(const ProfileChoice& option) {
    selectedAvatar = option.profile;
    Refresh();
}

// Running InitSelf again with the cell's stored option re-evaluates isSelected, which clears the
// old mark and sets the new one.
void AvatarSelectDialog::Refresh() {
    for (const auto& cell : cells_)
        if (auto* c = cell.Get()) c->InitSelf(c->Option());
    // One of the two buttons shows at a time. If the current face is A, picking B shows Save, and
    // picking A again brings back SaveClose.
    const bool changed = !dialogContext || selectedAvatar != dialogContext->CurrentFace;
    SetActive(saveBtn, changed);
    SetActive(saveCloseBtn, !changed);
}

void AvatarSelectDialog::SaveBtnClick() {
    // Context and face are taken into locals before Close, because OnSave runs afterwards and must
    // not depend on the dialog's members. An empty face closes the dialog without saving.
    auto context = dialogContext;
    const std::string face = selectedAvatar;
    Close();
    if (context && context->OnSave && !face.empty()) context->OnSave(face);
}

void AvatarSelectDialog::SaveCloseBtnClick() { Close(); }
