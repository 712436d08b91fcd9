// Toasts of the clan join replies.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/l10n/Localization.h"
#include "game/kit/ui/TipManager.h"
#include "game/app/GameMessageRouter.h"
#include "game/social/ui/ClanMainDialog.h"
#include "game/social/ui/OnEventShowToast.h"
#include "social/SocialStoreFixture.h"
#include "social/group/Group.h"
#include "social/group/LocalGroup.h"

namespace {

using namespace social_test;

// TipManager::Shown is static and outlives a test, so it is reset on both sides. Otherwise toasts
// from one test would be compared in the next.
class OnEventShowToastTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        TipManager::Reset();
        GameMessageRouter::Instance().Init();
    }
    void TearDown() override {
        TipManager::Reset();
        SocialStoreFixture::TearDown();
    }
    // Hands a join reply straight to the message router, so no server is involved. It relies on
    // the router's Init in SetUp.
    void Reply(int32_t code) {
        ws_proto::GeneralMsgData m;
        m.set_event(OnEventShowToast::kJoinEvent);
        m.set_errcode(code);
        GameMessageRouter::Instance().OnMessage(m);
    }
    engine::Player player{clock};
};

TEST_F(OnEventShowToastTest, JoinRepliesAndMissingClansToastWhileAlive) {
    auto* object = engine::GameObject::Create("Toasts");
    object->AddComponent<OnEventShowToast>();
    const std::string applied = engine::Localization::Get("label_ui_toast_applied_success");
    const std::string missing = engine::Localization::Get("label_ui_toast_guild_apply_guild_not_exist");
    struct Case {
        int32_t code;
        std::vector<std::string> toasts;
    };
    // Code 1 is the success reply and 355 the missing clan. The codes 2 and 0 must stay silent:
    // for a join, 0 is not treated as success.
    for (const Case& c : {Case{1, {applied}}, Case{355, {missing}}, Case{2, {}}, Case{0, {}}}) {
        TipManager::Reset();
        Reply(c.code);
        EXPECT_EQ(TipManager::Shown, c.toasts) << c.code;
    }
    TipManager::Reset();
    // A group lookup that returns null gives the same toast as code 355, while a found group,
    // tried next, shows nothing.
    group().listener->OnGroupInfoReq.Invoke(nullptr, std::nullopt);
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{missing});
    TipManager::Reset();
    group().listener->OnGroupInfoReq.Invoke(std::make_shared<sdk::LocalGroupFull>(), std::nullopt);
    EXPECT_TRUE(TipManager::Shown.empty());

    // Both sources are fired again after the object is destroyed. A handler still subscribed to
    // either one would add a toast here.
    engine::DestroyImmediate(object);
    Reply(1);
    group().listener->OnGroupInfoReq.Invoke(nullptr, std::nullopt);
    EXPECT_TRUE(TipManager::Shown.empty());
}

TEST_F(OnEventShowToastTest, InvitationRepliesToastOnlyForTheirKnownCodes) {
    auto* object = engine::GameObject::Create("ClanMainDialog");
    auto* dialog = object->AddComponent<ClanMainDialog>();
    dialog->ShowWithContext(std::make_shared<ClanMainContext>());
    const std::string sent = engine::Localization::Get("label_ui_toast_guild_invite");
    const std::string coolDown = engine::Localization::Get("label_ui_toast_guild_invite_cooldown");
    struct Case {
        int32_t code;
        std::vector<std::string> toasts;
    };
    // Invitations read their codes differently from joins: 0 and 1 both count as sent, 357 is the
    // cool-down, and an unlisted code such as 400 shows nothing.
    for (const Case& c : {Case{357, {coolDown}}, Case{1, {sent}}, Case{0, {sent}}, Case{400, {}}}) {
        TipManager::Reset();
        ws_proto::GeneralMsgData m;
        m.set_event(ClanMainDialog::kInviteEvent);
        m.set_errcode(c.code);
        GameMessageRouter::Instance().OnMessage(m);
        EXPECT_EQ(TipManager::Shown, c.toasts) << c.code;
    }
    // Destroying the dialog must end its interest in the event, so even the success code then
    // leaves the list empty.
    engine::DestroyImmediate(object);
    TipManager::Reset();
    ws_proto::GeneralMsgData m;
    m.set_event(ClanMainDialog::kInviteEvent);
    m.set_errcode(1);
    GameMessageRouter::Instance().OnMessage(m);
    EXPECT_TRUE(TipManager::Shown.empty());
}

}  // namespace
