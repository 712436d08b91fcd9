/*
 * Lets the player pick a gender and a head picture, and hands both to the context's OnSave. Show
 * takes the current values as a baseline and builds the option items; a pick changes only
 * selectedGender or selectedHead, and Refresh compares them with the baseline to choose the
 * button. The items hold callbacks into the dialog, so they must not outlive it.
 */
#include "game/views/account/PersonalizationDialog.h"

#include "data/observables/ObservableProperty.h"
#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/classes1/activities/TipManager.h"
#include "game/classes3/services/GameData.h"
#include "model/SocialMail.h"
#include "model/UserData.h"

PersonalizationDialog* PersonalizationDialog::Build(engine::GameObject* root) {
    auto* d = root->AddComponent<PersonalizationDialog>();
    d->saveBtn = engine::GameObject::Create("saveBtn", root->GetTransform());
    d->saveCloseBtn = engine::GameObject::Create("saveCloseBtn", root->GetTransform());
    return d;
}

void PersonalizationDialog::ShowWithContext(std::shared_ptr<DialogContext> ctx) {
    // The typed context is taken before ctx is moved into the base call. A context of another type
    // gives null, which the rest of the dialog tolerates.
    context = std::dynamic_pointer_cast<PersonalizationContext>(ctx);
    PhoneDialog::ShowWithContext(std::move(ctx));
}

void PersonalizationDialog::Awake() {
    if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus)
        bus->MyEventBus->Subscribe<OnEventPlayerHeadListChange>(
            EventHandler<OnEventPlayerHeadListChange>(this, &PersonalizationDialog::OnHeadListChanged));
}

// Builds the same handler as Awake to take it off the bus, which would otherwise keep a pointer to
// a destroyed dialog.
void PersonalizationDialog::OnDestroy() {
    if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus)
        bus->MyEventBus->Unsubscribe<OnEventPlayerHeadListChange>(
            EventHandler<OnEventPlayerHeadListChange>(this, &PersonalizationDialog::OnHeadListChanged));
}

void PersonalizationDialog::Show() {
    const auto& social = *GameData::User().social;
    currentHead = social.profile.Value();
    const auto& unlocked = social.userProfileDataList->unlockList;
    // A player with no picture set starts on the first unlocked one. As this becomes the baseline
    // too, it does not count as a change.
    if (currentHead.empty() && !unlocked.empty() && unlocked.front()) currentHead = unlocked.front()->profile;
    selectedHead = currentHead;
    selectedGender = context ? context->CurrentGender : Gender::Female;
    genderItems.clear();
    if (context)
        for (Gender g : context->Genders)
            genderItems.push_back({g, [this](Gender v) { return v == selectedGender; },
                                   [this](const GenderOption& o) { PickGender(o); }});
    BuildHeads();
    Refresh();
}

void PersonalizationDialog::BuildHeads() {
    avatarItems.clear();
    const auto& lists = *GameData::User().social->userProfileDataList;
    auto add = [this](const auto& list, bool locked) {
        for (const auto& info : list) {
            if (!info) continue;
            avatarItems.push_back({info->profile, info->tipKey, locked,
                                   [this](const std::string& head) { return head == selectedHead; },
                                   [this](const ProfileChoice& o) { PickHead(o); }});
        }
    };
    // Unlocked heads come first, then the locked ones, which carry the flag that makes PickHead
    // show a tip instead of selecting.
    add(lists.unlockList, false);
    add(lists.lockList, true);
}

void PersonalizationDialog::Refresh() {
    // Exactly one of the two buttons is active. Picking another head and then the first one again
    // brings saveCloseBtn back.
    const bool changed = selectedHead != currentHead || (context && selectedGender != context->CurrentGender);
    if (saveBtn) saveBtn->SetActive(changed);
    if (saveCloseBtn) saveCloseBtn->SetActive(!changed);
}

void PersonalizationDialog::PickGender(const GenderOption& option) {
    selectedGender = option.Value;
    Refresh();
}

void PersonalizationDialog::PickHead(const ProfileChoice& option) {
    if (option.IsLocked) {
        TipManager::ShowTip(engine::Localization::Get(option.Tip));
        return;
    }
    selectedHead = option.Avatar;
    Refresh();
}

// Rebuilds the items only. The selection survives because it is kept as a value in selectedHead,
// not in the items.
void PersonalizationDialog::OnHeadListChanged(const OnEventPlayerHeadListChange&) { BuildHeads(); }

std::vector<bool> PersonalizationDialog::SelectedHeads() const {
    std::vector<bool> out;
    for (const auto& item : avatarItems) out.push_back(item.IsSelected && item.IsSelected(item.Avatar));
    return out;
}

void PersonalizationDialog::SaveBtnClick() {
    // Context and choices are copied to locals before Close, so that the save call does not depend
    // on what closing does to the dialog's members.
    auto ctx = context;
    const Gender gender = selectedGender;
    const std::string head = selectedHead;
    Close();
    if (ctx && ctx->OnSave) ctx->OnSave(gender, head);
}
