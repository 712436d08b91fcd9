/*
 * Runs two clan dialogs, each a thin frame round a panel that does the drawing. ClanMainDialog
 * serves a player in a clan and closes once the player is in none; ClanRecDialog closes when a
 * clan is joined and hands over to the clan screen. In both, Show brings up the panel and
 * registers for group events, and StopListening undoes this from Close or OnDestroy. The
 * listening_ flag keeps the two halves paired, so repeated calls neither register twice nor remove
 * twice.
 */
#include "game/social/ui/ClanMainDialog.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/l10n/Localization.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/SocialQueries.h"
#include "game/homeland/HomelandContext.h"
#include "game/app/GameMessageRouter.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/social/ui/ClanMainPanel.h"
#include "game/social/ui/ClanRecPanel.h"
#include "social/controller/SocialController.h"
#include "social/group/Group.h"
#include "ui/dialogs/DialogUtil.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
// Same value as ClanJoinDetailDialog::kClanGroupType; the two have to change together.
constexpr int32_t kClanGroupType = 2;
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
// The dialog component on a canvas root, with a close button.
template <class D>
D* DialogOn(engine::GameObject& root) {
    // The root may already carry these two components, so they are reused if present; the dialog
    // component itself is added on each call.
    root.GetOrAddComponent<engine::ui::RectTransform>();
    root.GetOrAddComponent<engine::ui::Canvas>();
    auto* dialog = root.AddComponent<D>();
    engine::Ref<D> self(dialog);
    Node("Close", root)->AddComponent<engine::ui::Button>()->onClick.Add([self] {
        if (self) self.Get()->Close();
    });
    return dialog;
}
// Returns the service only if its listener exists too, so callers may use `listener` without
// testing it.
sk::Group* Groups() {
    auto& group = sk::SocialController::Instance().group;
    return group && group->listener ? group.get() : nullptr;
}
}  // namespace

// ---- ClanMainDialog ----

ClanMainDialog* ClanMainDialog::Build(engine::GameObject& root) {
    auto* dialog = DialogOn<ClanMainDialog>(root);
    dialog->clanMainPanel = engine::Ref<ClanMainPanel>(ClanMainPanel::Build(*Node("ClanMain", root)));
    return dialog;
}

void ClanMainDialog::RegisterTemplate() {
    if (!engine::Template::IsRegistered(kTemplate)) engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

void ClanMainDialog::Show() {
    Dialog<ClanMainContext>::Show();
    // The base Show runs on each call, but the setup below runs once until StopListening clears
    // the flag.
    if (listening_) return;
    listening_ = true;
    if (auto* panel = clanMainPanel.Get()) {
        const auto clan = SocialQueries::GetJoinedClan();
        // A player without a clan gives the panel an empty id.
        panel->Init(clan ? clan->GroupID.value_or("") : std::string());
        panel->Show();
    }
    if (sk::Group* groups = Groups()) {
        groups->SyncGroupJoinedList();
        onLeft_ = decltype(onLeft_)(this, &ClanMainDialog::OnJoinedGroupDeleted);
        groups->listener->OnJoinedGroupDeleted.Add(onLeft_);
    }
    // The returned subscription is kept because Unsubscribe needs it along with the event.
    inviteSubscription_ = GameMessageRouter::Instance().Subscribe(
        kInviteEvent, [this](const ws_proto::GeneralMsgData& m) { OnInviteReply(m); });
}

void ClanMainDialog::Close() {
    StopListening();
    Dialog<ClanMainContext>::Close();
}

// Covers destruction without a Close; after a Close the flag is already false and nothing more
// happens.
void ClanMainDialog::OnDestroy() { StopListening(); }

void ClanMainDialog::StopListening() {
    if (!listening_) return;
    // Cleared before the panel is hidden and the events are removed, so a nested call returns at
    // once.
    listening_ = false;
    if (auto* panel = clanMainPanel.Get()) panel->Hide();
    if (sk::Group* groups = Groups()) groups->listener->OnJoinedGroupDeleted.Remove(onLeft_);
    GameMessageRouter::Instance().Unsubscribe(kInviteEvent, inviteSubscription_);
}

// Does not look at which group went. Leaving some other kind of group keeps the dialog open as
// long as IsInClan holds, which relies on that query already reflecting the removal when the event
// is raised.
void ClanMainDialog::OnJoinedGroupDeleted(const std::optional<sk::LocalGroup>&) {
    if (!SocialQueries::IsInClan()) Close();
}

void ClanMainDialog::OnInviteReply(const ws_proto::GeneralMsgData& reply) {
    switch (reply.errcode()) {
    case kInviteCoolDown:
        TipManager::ShowTip(engine::Localization::Get("label_ui_toast_guild_invite_cooldown"));
        break;
    // Codes 0 and 1 both count as sent. Codes other than these and the cooldown are only logged,
    // so the player sees no tip for them.
    case 0:
    case 1:
        TipManager::ShowTip(engine::Localization::Get("label_ui_toast_guild_invite"));
        break;
    default:
        engine::Log::Warning("clan invitation refused: code " + std::to_string(reply.errcode()));
        break;
    }
}

// ---- ClanRecDialog ----

std::function<void()> ClanRecDialog::OpenClanScreen = [] {
    // While the current canvas is a CoreGameCanvas, its own clan button action opens the screen;
    // otherwise the hall dialog is stacked by name with a fresh context.
    if (auto* canvas = HomelandContext::CanvasAs<CoreGameCanvas>()) {
        canvas->OnButtonShowClan();
        return;
    }
    DialogUtil::ShowDialog<DialogBase>(std::make_shared<ClanHallContext>(), DialogShowOption::kStack, "ClanHallDialog");
};

ClanRecDialog* ClanRecDialog::Build(engine::GameObject& root) {
    auto* dialog = DialogOn<ClanRecDialog>(root);
    dialog->clanRecPanel = engine::Ref<ClanRecPanel>(ClanRecPanel::Build(*Node("ClanRec", root)));
    return dialog;
}

void ClanRecDialog::RegisterTemplate() {
    if (!engine::Template::IsRegistered(kTemplate)) engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

void ClanRecDialog::Show() {
    Dialog<ClanRecContext>::Show();
    if (listening_) return;
    listening_ = true;
    if (auto* panel = clanRecPanel.Get()) panel->Show();
    if (sk::Group* groups = Groups()) {
        onJoined_ = decltype(onJoined_)(this, &ClanRecDialog::OnJoinedGroupAdded);
        groups->listener->OnJoinedGroupAdded.Add(onJoined_);
    }
}

void ClanRecDialog::Close() {
    StopListening();
    Dialog<ClanRecContext>::Close();
}

void ClanRecDialog::OnDestroy() { StopListening(); }

// Mirror of Show: hides the panel and removes the same onJoined_ delegate that was added there.
void ClanRecDialog::StopListening() {
    if (!listening_) return;
    listening_ = false;
    if (auto* panel = clanRecPanel.Get()) panel->Hide();
    if (sk::Group* groups = Groups()) groups->listener->OnJoinedGroupAdded.Remove(onJoined_);
}

void ClanRecDialog::OnJoinedGroupAdded(const sk::LocalGroup& group) {
    // Both tests are needed: a joined group of another type must not close the dialog, and a clan
    // group counts only once the player is reported as being in a clan.
    if (group.GroupType != kClanGroupType || !SocialQueries::IsInClan()) return;
    // Closing first removes the join delegate, so another join event cannot open the clan screen a
    // second time. OpenClanScreen is static and can be replaced or emptied, hence the test;
    // calling it touches no member of the closed dialog.
    Close();
    if (OpenClanScreen) OpenClanScreen();
}
