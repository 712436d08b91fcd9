// The player row: widgets drawn from the user records (any left unassigned), redrawn by the
// profile cache's updates of the same player only, and the tap to the player info dialog.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/social/SocialInfoCache.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/ui/FriendApplicationPanel.h"
#include "game/social/ui/FriendsPanel.h"
#include "game/social/ui/PlayerInfoPanel.h"
#include "game/social/ui/PlayerView.h"
#include "social/ChatTestSupport.h"
#include "ui/dialogs/Dialog.h"

namespace {

using namespace chat_test;
using engine::GameObject;
using LocalUserEx = Core::Model::Social::LocalUserEx;

// The list is a function-local static because the dialogs are created by a template and have no
// link to the test. It keeps its entries between tests, so a test clears it before use.
std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}
// Records whose info was asked for instead of drawing anything. A context of another type, or
// none, makes the cast null and is noted as "?", so a wrong hand-off fails the comparison rather
// than crashing.
class InfoDialog : public DialogBase {
public:
    void ShowWithContext(std::shared_ptr<DialogContext> c) override {
        auto info = std::dynamic_pointer_cast<PlayerInfoContext>(c);
        Opened().push_back(info ? info->UserId : "?");
    }
};

class PlayerViewTest : public ChatKitTest {
protected:
    // Rows are destroyed before the base fixture is torn down. The profile event is global, so its
    // listeners are cleared as well.
    void TearDown() override {
        for (GameObject* go : made) engine::DestroyImmediate(go);
        SocialInfoCache::events().onUserInfoChanged.Clear();
        ChatKitTest::TearDown();
    }
    // A row with the widgets picked by `mask` (1 head, 2 name, 4 online state, 8 gender mark).
    template <class View = PlayerView>
    View* Row(int mask) {
        GameObject* go = GameObject::Create("Row");
        // Whatever is listed here is destroyed in TearDown. A test that destroys a row itself must
        // take it out of the list first.
        made.push_back(go);
        go->AddComponent<engine::ui::RectTransform>();
        View* view = go->template AddComponent<View>();
        Wire(*view, *go, mask);
        return view;
    }
    // Takes the base type, so the same wiring serves PlayerView and variants such as FriendView.
    // Widgets whose bit is not set stay unassigned, which is the case the row has to cope with.
    static void Wire(PlayerView& view, GameObject& go, int mask) {
        auto child = [&](const char* name) { return GameObject::Create(name, go.GetTransform()); };
        if (mask & 1) view.userHead = engine::Ref<PlayerHeadItem>(child("Head")->AddComponent<PlayerHeadItem>());
        if (mask & 2) {
            auto* name = child("Name")->AddComponent<UserNameText>();
            // The text component sits on the same object as the name widget and must be assigned
            // by hand, since the tests read the shown name through it.
            name->nameText = engine::Ref<engine::ui::Text>(name->GetGameObject()->AddComponent<engine::ui::Text>());
            view.userName = engine::Ref<UserNameText>(name);
        }
        if (mask & 4) view.userOnlineState = engine::Ref<UserOnlineState>(child("Online")->AddComponent<UserOnlineState>());
        if (mask & 8) view.playerGenderMark = engine::Ref<PlayerGenderMark>(child("Gender")->AddComponent<PlayerGenderMark>());
    }
    static kit::LocalUser User(const std::string& id, const std::string& name) {
        kit::LocalUser u;
        u.UserID = id;
        u.Nickname = name;
        u.FaceURL = "face/" + id;
        return u;
    }
    static LocalUserEx Extra(const std::string& id, int32_t gender) {
        LocalUserEx ex;
        ex.UserID = id;
        ex.Gender = gender;
        return ex;
    }
    std::vector<GameObject*> made;
};

TEST_F(PlayerViewTest, MissingWidgetsAreSkippedAndTheOthersShown) {
    // Covers no widget, each one alone, all four, and all but one: 15 & ~2 is 13, without the
    // name, and 15 & ~1 is 14, without the head. The user data must be stored in every case, even
    // with mask 0.
    for (int mask : {0, 1, 2, 4, 8, 15, 15 & ~2, 15 & ~1}) {
        SCOPED_TRACE(mask);
        PlayerView* view = Row(mask);
        view->SetUser(User("u1", "Ann"), Extra("u1", 1));
        EXPECT_EQ(view->User().UserID, "u1");
        EXPECT_EQ(view->UserEx().Gender, 1);
        if (mask & 1) { EXPECT_EQ(view->userHead->currentUrl.value_or(""), "face/u1"); }
        if (mask & 2) { EXPECT_EQ(view->userName->nameText->text, "Ann"); }
        if (mask & 4) { EXPECT_EQ(view->OnlineState()->UserId(), "u1"); }
        if (!(mask & 4)) { EXPECT_EQ(view->OnlineState(), nullptr); }
    }
}

TEST_F(PlayerViewTest, OnlyUpdatesOfTheShownPlayerRedrawTheRow) {
    FriendView* shown = Row<FriendView>(2);
    // This row never gets a user. It checks that an update for some player is not adopted by a row
    // that shows nobody.
    FriendView* empty = Row<FriendView>(2);
    shown->SetUser(User("u1", "Ann"), Extra("u1", 0));
    auto& changed = SocialInfoCache::events().onUserInfoChanged;
    changed.Invoke(User("u2", "Bob"), Extra("u2", 1));
    EXPECT_EQ(shown->userName->nameText->text, "Ann");
    // SetCount rises with each SetUser on the variant. It stays at 1 after the update for u2 and
    // reaches 2 only with the one for u1, so a needless redraw would be noticed even if the text
    // came out the same.
    EXPECT_EQ(shown->SetCount(), 1);
    EXPECT_FALSE(empty->HasUser());
    EXPECT_EQ(empty->userName->nameText->text, "");
    changed.Invoke(User("u1", "Anna"), Extra("u1", 1));
    EXPECT_EQ(shown->userName->nameText->text, "Anna");
    EXPECT_EQ(shown->UserEx().Gender, 1);
    EXPECT_EQ(shown->SetCount(), 2);  // the variant's SetUser ran too
    EXPECT_FALSE(empty->HasUser());
    // A destroyed row no longer listens.
    engine::DestroyImmediate(shown->GetGameObject());
    // The shown row was created first, so its object is the first entry. Removing it keeps
    // TearDown from destroying it a second time.
    made.erase(made.begin());
    changed.Invoke(User("u1", "Anne"), Extra("u1", 1));
}

TEST_F(PlayerViewTest, ATapOpensThePlayerInfoDialogForTheRowsUser) {
    // Registers the recording dialog under the name the row opens, so the tap goes through the
    // normal template lookup.
    engine::Template::Register(std::string("Dialog/") + PlayerView::kInfoDialog,
                               [](GameObject& root) { root.AddComponent<InfoDialog>(); });
    Opened().clear();
    // Mask 0 leaves the row without widgets: the tap depends only on the stored user. The id is
    // the player's own, which must open the dialog too.
    PlayerView* own = Row(0);
    own->SetUser(User(self, "Me"), Extra(self, 0));
    own->OnClickEvent();
    EXPECT_EQ(Opened(), std::vector<std::string>{self});
}

TEST_F(PlayerViewTest, AnApplicationRowShowsTheApplicantAndPassesOneOrMinusOne) {
    GameObject* go = GameObject::Create("Application");
    made.push_back(go);
    ApplicationPlayerView* row = ApplicationPlayerView::Build(*go);
    std::vector<int32_t> first, second;
    ApplicationPlayerViewModel model;
    model.FromUser = User("u3", "Cid");
    model.FromUserEx = Extra("u3", 1);
    row->Bind(model, [&](int32_t r) { first.push_back(r); });
    EXPECT_EQ(row->User().UserID, "u3");
    EXPECT_EQ(row->playerView->userName->nameText->text, "Cid");
    // Binding again with the same model must replace the callback, not add to it. Accept then
    // passes 1 and reject -1 to the second callback, and the first stays empty.
    row->Bind(model, [&](int32_t r) { second.push_back(r); });
    row->OnClickAccept();
    row->OnClickReject();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<int32_t>{1, -1}));
}

}  // namespace
