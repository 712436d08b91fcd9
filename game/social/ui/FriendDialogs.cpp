/*
 * Builds the object trees of the friend list, application, recommendation and player info dialogs,
 * and gives their panels the social services when they open. Each Build only makes a 1080 by 1920
 * root with the panel on a child node; Show then looks up the services, so a template can be built
 * before they exist. The first three are registered together through the phone's template hook,
 * while the player info dialog has its own RegisterTemplate.
 */
#include "game/social/ui/FriendDialogs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/phone/PhoneRegistration.h"
#include "game/social/SocialQueries.h"
#include "game/social/ui/FriendApplicationPanel.h"
#include "game/social/ui/FriendRecommendPanel.h"
#include "game/social/ui/FriendsPanel.h"
#include "social/friend/Friend.h"
#include "social/user/User.h"
#include "ui/widgets/ButtonNode.h"

namespace {
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}

template <class D>
void RegisterOnce(void (*build)(engine::GameObject&)) {
    // The check lets registration run repeatedly: the first builder stays and later calls do
    // nothing. The builder is a plain function pointer, so the lambdas passed in cannot capture.
    if (!engine::Template::IsRegistered(D::kTemplate)) engine::Template::Register(D::kTemplate, build);
}
}  // namespace

// ---- FriendDialog ----

FriendDialog* FriendDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
    auto* dialog = root.AddComponent<FriendDialog>();
    dialog->socialFriendsContent = engine::Ref<FriendsPanel>(FriendsPanel::Build(*Node("FriendsPanel", root)));
    return dialog;
}

void FriendDialog::Show() {
    PhoneDialog::Show();
    auto friends = SocialQueries::Friend();
    // Setup takes a reference, so the service must be checked before it is dereferenced; without
    // one the dialog still opens, but its panel is not set up.
    if (auto* panel = socialFriendsContent.Get(); panel && friends) panel->Setup(*friends);
}

// ---- FriendApplicationDialog ----

FriendApplicationDialog* FriendApplicationDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
    auto* dialog = root.AddComponent<FriendApplicationDialog>();
    dialog->panel = engine::Ref<FriendApplicationPanel>(FriendApplicationPanel::Build(*Node("ApplicationPanel", root)));
    return dialog;
}

void FriendApplicationDialog::Show() {
    PhoneDialog::Show();
    if (auto* p = panel.Get()) p->Init(SocialQueries::Friend());
}

// ---- FriendRecDialog ----

FriendRecDialog* FriendRecDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
    auto* dialog = root.AddComponent<FriendRecDialog>();
    dialog->panel = engine::Ref<FriendRecommendPanel>(FriendRecommendPanel::Build(*Node("RecommendPanel", root)));
    return dialog;
}

void FriendRecDialog::Show() {
    PhoneDialog::Show();
    if (auto* p = panel.Get()) {
        p->Init(SocialQueries::Friend(), SocialQueries::Users());
        p->GetGameObject()->SetActive(true);
    }
}

// ---- PlayerInfoDialog ----

PlayerInfoDialog* PlayerInfoDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
    auto* dialog = root.AddComponent<PlayerInfoDialog>();
    dialog->infoPanel = engine::Ref<PlayerInfoPanel>(PlayerInfoPanel::Build(*Node("InfoPanel", root)));
    ui::AddButton(root, "Close", dialog, &PlayerInfoDialog::Close);
    return dialog;
}

void PlayerInfoDialog::RegisterTemplate() {
    RegisterOnce<PlayerInfoDialog>([](engine::GameObject& root) { Build(root); });
}

void PlayerInfoDialog::Show() {
    PlayerInfoPanel* panel = infoPanel.Get();
    if (!panel) return;
    // A service already set on the panel is kept; the lookup runs only while there is none.
    if (!panel->friendService) panel->friendService = SocialQueries::Friend();
    // Without a context the panel opens with an empty user id. The callback holds this dialog's
    // raw pointer, so the panel must not call it once the dialog is destroyed.
    panel->Open(dialogContext ? dialogContext->UserId : std::string(), [this] { Close(); });
}

// ---- registration ----

void FriendDialogs::Register() {
    // Registration is wrapped in a callback, so the phone code decides when it runs; RegisterOnce
    // keeps a second run harmless.
    AddPhoneDialogTemplates([] {
        RegisterOnce<FriendDialog>([](engine::GameObject& root) { FriendDialog::Build(root); });
        RegisterOnce<FriendApplicationDialog>([](engine::GameObject& root) { FriendApplicationDialog::Build(root); });
        RegisterOnce<FriendRecDialog>([](engine::GameObject& root) { FriendRecDialog::Build(root); });
    });
}
