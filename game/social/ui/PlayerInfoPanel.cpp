/*
 * Fills and drives the player info panel from the local profile cache, then lets fresher data
 * redraw it. Open draws what the cache holds, sets the relation buttons and, for another player,
 * asks for an update; the answer comes back through the subscribed cache event into SetUser. The
 * shown user is kept in user_, and the button handlers act on that copy. Build creates the nodes
 * and wires the fields that the other methods read, and those methods skip a widget that is not
 * assigned.
 */
#include "game/social/ui/PlayerInfoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/SocialQueries.h"
#include "game/social/SocialInfoCache.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "game/chat/ui/ChatDialog.h"
#include "game/social/ui/GiftView.h"
#include "platform/PlatformAPI.h"
#include "social/controller/SocialHelper.h"
#include "social/friend/Friend.h"
#include "social/group/GroupDB.h"
#include "social/group/LocalGroup.h"
#include "social/sdk/SocialSdk.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"
#include "game/phone/PhoneService.h"
#include "game/homeland/HomelandContext.h"
#include "game/survival/ICoreGameCanvas.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
engine::ui::Text* Label(const char* name, engine::GameObject& parent) { return Node(name, parent)->AddComponent<engine::ui::Text>(); }
void Show(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (auto* go = o.Get()) go->SetActive(shown);
}
}  // namespace

// ---- PlayerInfoClanView ----

void PlayerInfoClanView::SetUser(const sk::LocalUser* user) {
    // The player's own clan comes from the joined-clan query, another player's from the group
    // cache by clan id. A missing user or an empty user id shows no clan.
    if (!user || user->UserID.empty()) return ShowNone();
    if (sk::SocialHelper::IsSelf(user->UserID)) {
        auto clan = SocialQueries::GetJoinedClan();
        if (clan) return ShowClan(clan->GroupName.value_or(""), clan->FaceURL.value_or(""));
        return ShowNone();
    }
    // A clan id alone is not enough: if the group is not cached, the line stays empty until a
    // later SetUser finds it there.
    if (!user->ClanID.empty())
        if (auto cached = sk::GroupDB::LoadGroupInfoCache(user->ClanID))
            return ShowClan(cached->LocalGroup.GroupName.value_or(""), cached->LocalGroup.FaceURL.value_or(""));
    ShowNone();
}

void PlayerInfoClanView::ShowClan(const std::string& name, const std::string& face) {
    Show(clanIcon, true);
    if (auto* f = clanFace.Get()) f->text = face;
    if (auto* t = clanName.Get()) t->text = name;
}

void PlayerInfoClanView::ShowNone() {
    // In the built panel the face is a child of the icon, so it disappears too and its old text
    // needs no clearing.
    Show(clanIcon, false);
    if (auto* t = clanName.Get()) t->text.clear();
}

// ---- PlayerInfoPanel ----

PlayerInfoPanel::~PlayerInfoPanel() {
    // The delegate captures this panel's raw pointer, so it must leave the cache event before the
    // panel is gone.
    if (subscribed_) SocialInfoCache::events().onUserInfoChanged.Remove(onUser_);
}

void PlayerInfoPanel::Subscribe() {
    // Open may run many times on one panel. Without this guard a second pass would add another
    // handler and overwrite onUser_, the one handle by which the first can be removed.
    if (subscribed_) return;
    subscribed_ = true;
    onUser_ = decltype(onUser_)([this](const sk::LocalUser& u, const Core::Model::Social::LocalUserEx& ex) {
        // The event reports changes for any user, so updates for others are dropped, as is
        // everything before the first SetUser. The relation buttons are not touched by this path.
        if (hasUser_ && u.UserID == user_.UserID) SetUser(u, ex);
    });
    SocialInfoCache::events().onUserInfoChanged.Add(onUser_);
}

void PlayerInfoPanel::Open(const std::string& userId, std::function<void()> onClose) {
    // Subscribing comes before QueryUser at the end, so that its answer finds a listener. SetUser
    // must also precede RefreshButtons, which reads the id from user_.
    Subscribe();
    onClose_ = std::move(onClose);
    const bool isSelf = sk::SocialHelper::IsSelf(userId);
    auto [user, userEx] = SocialInfoCache::GetUser(userId);
    SetUser(user, userEx);
    RefreshButtons(isSelf);
    if (!isSelf) SocialInfoCache::QueryUser(userId);
}

void PlayerInfoPanel::SetUser(const sk::LocalUser& user, const Core::Model::Social::LocalUserEx& userEx) {
    // The copy is stored first because the clan view is given a pointer to it; that view reads it
    // during the call and does not keep it.
    user_ = user;
    hasUser_ = true;
    if (auto* t = nameText.Get()) t->text = user.DisplayName();
    if (auto* c = clanView.Get()) c->SetUser(&user_);
    if (auto* t = trophy.Get()) t->text = std::to_string(userEx.Prosperity);
    if (auto* t = playerId.Get()) t->text = "ID: " + userEx.UserID;
    if (auto* t = experience.Get()) t->text = std::to_string(userEx.PlayerExp);
}

void PlayerInfoPanel::RefreshButtons(bool isSelf) {
    // The player's own panel hides chat, delete and add; a friend gets chat and delete; a stranger
    // gets add. The gift control makes its own decision from the id.
    const bool isFriend = !isSelf && sk::FriendDB::IsFriend(user_.UserID);
    Show(chatBtn, isFriend);
    Show(deleteBtn, isFriend);
    Show(applyBtn, !isSelf && !isFriend);
    if (auto* g = giftView.Get()) g->SetUser(user_.UserID);
}

void PlayerInfoPanel::OnDeleteClick() {
    CommonMsgContext context;
    context.Title = engine::Localization::Get("label_loadingtip_title");
    context.Message = engine::Localization::Get("label_ui_alert_friend_remove");
    context.ConfirmText = engine::Localization::Get("Confirm");
    context.CancelText = engine::Localization::Get("Cancel");
    // Nothing is deleted until the player confirms; cancelling leaves both the friend and this
    // panel as they are.
    context.OnConfirm = [this] { ConfirmDelete(); };
    CommonMsgDialog::ShowMessage(std::move(context));
}

void PlayerInfoPanel::ConfirmDelete() {
    // The service is optional: without it no request goes out, but the panel still closes.
    if (friendService) friendService->DeleteFriend(user_.UserID);
    if (onClose_) onClose_();
}

void PlayerInfoPanel::OnClickAddFriend() {
    if (friendService) friendService->AddFriend(user_.UserID);
    TipManager::ShowTip(engine::Localization::Get("label_ui_toast_applied_success"));
    if (onClose_) onClose_();
}

void PlayerInfoPanel::OnClickVisitHome() {
    if (onClose_) onClose_();
}

void PlayerInfoPanel::OnChatClick() {
    if (onClose_) onClose_();
    DialogUtil::CloseAll();
    // An assigned openChat replaces the whole default path below, including opening the phone.
    if (openChat) {
        openChat(user_.DisplayName(), user_.UserID);
        return;
    }
    auto context = std::make_shared<ChatDialogContext>();
    context->Tab = ChatTab::PrivateChat;
    context->Title = user_.DisplayName();
    context->TargetId = user_.UserID;
    // The chat template is registered on first need, before the phone's stack is asked to show
    // that dialog.
    if (!engine::Template::IsRegistered("Dialog/ChatDialog")) ChatDialog::RegisterTemplate();
    PhoneService& phone = PhoneService::Instance();
    // A closed phone is opened first, through the game canvas's own phone button. If the current
    // canvas is of another type that step is skipped, and the chat is still put on the phone's
    // stack.
    if (!phone.isShown)
        if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>()) canvas->OnButtonShowPhone();
    phone.dialogStack.ShowWithContext("ChatDialog", context, int32_t(DialogShowOption::kStack));
}

void PlayerInfoPanel::OnIdClick() {
    Com::Vantor::Platform::PlatformAPI::API().CopyToClipboard(user_.UserID);
    // This hook may be unset, and it is given the text key itself, unlike the TipManager call
    // above, which gets translated text.
    if (sk::SocialSdk::ShowTipFunc) sk::SocialSdk::ShowTipFunc("label_ui_copy_success");
}

PlayerInfoPanel* PlayerInfoPanel::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* panel = root.AddComponent<PlayerInfoPanel>();
    panel->nameText = engine::Ref<engine::ui::Text>(Label("Name", root));
    engine::GameObject* clan = Node("Clan", root);
    auto* clanView = clan->AddComponent<PlayerInfoClanView>();
    engine::GameObject* icon = Node("ClanIcon", *clan);
    clanView->clanIcon = engine::Ref<engine::GameObject>(icon);
    clanView->clanFace = engine::Ref<engine::ui::Text>(Label("Face", *icon));
    clanView->clanName = engine::Ref<engine::ui::Text>(Label("ClanName", *clan));
    panel->clanView = engine::Ref<PlayerInfoClanView>(clanView);
    panel->trophy = engine::Ref<engine::ui::Text>(Label("Trophy", root));
    panel->playerId = engine::Ref<engine::ui::Text>(Label("Id", root));
    // The id label doubles as the button that copies the id.
    ui::MakeButton(*panel->playerId->GetGameObject(), panel, &PlayerInfoPanel::OnIdClick);
    panel->experience = engine::Ref<engine::ui::Text>(Label("Exp", root));
    panel->chatBtn = engine::Ref<engine::GameObject>(ui::AddButton(root, "Chat", panel, &PlayerInfoPanel::OnChatClick)->GetGameObject());
    panel->deleteBtn = engine::Ref<engine::GameObject>(ui::AddButton(root, "Delete", panel, &PlayerInfoPanel::OnDeleteClick)->GetGameObject());
    panel->applyBtn = engine::Ref<engine::GameObject>(ui::AddButton(root, "Apply", panel, &PlayerInfoPanel::OnClickAddFriend)->GetGameObject());
    // No reference is kept, since RefreshButtons does not switch this button.
    ui::AddButton(root, "VisitHome", panel, &PlayerInfoPanel::OnClickVisitHome);
    engine::GameObject* gift = Node("Gift", root);
    auto* giftView = gift->AddComponent<GiftView>();
    // The Gift node is both the tap target and sendGiftBtn, so hiding it takes away the click and
    // both marks, which are its children.
    ui::MakeButton(*gift, giftView, &GiftView::OnSendGiftClick);
    giftView->sendGiftBtn = engine::Ref<engine::GameObject>(gift);
    giftView->canSend = engine::Ref<engine::GameObject>(Node("CanSend", *gift));
    giftView->alreadySend = engine::Ref<engine::GameObject>(Node("Sent", *gift));
    panel->giftView = engine::Ref<GiftView>(giftView);
    return panel;
}
