// The player info panel: relation buttons, clan line, id copy and the private chat hand-off.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/Text.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/ui/PlayerInfoPanel.h"
#include "platform/DesktopAPI.h"
#include "platform/PlatformAPI.h"
#include "proto/general_proto_msg.pb.h"
#include "social/SocialStoreFixture.h"
#include "social/friend/LocalFriend.h"
#include "tests/ui/TapButton.h"

namespace {

using namespace social_test;
using engine::GameObject;
namespace plat = Com::Vantor::Platform;

class PlayerInfoPanelTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        NewPlayer();
        TipManager::Reset();
        // Requests are recorded by event name and go no further, so the length of queued tells how
        // many lookups a panel made.
        DefaultSocialRequest::EnqueueFunc = [this](ws_proto::Req r) { queued.push_back(r.sendmsgreq().event()); };
        desktop = std::make_shared<plat::DesktopAPI>();
        plat::PlatformAPI::SetAPI(desktop);
        sdk::LocalFriend f;
        // This stored record is what makes "friend" a friend. The id "stranger" has none, and that
        // is the whole difference between the two cases.
        f.FriendUserID = "friend";
        sdk::SocialSdk::Db().InsertOrReplace(f);
        panel = PlayerInfoPanel::Build(*GameObject::Create("Info"));
        panel->friendService = friends;
        panel->openChat = [this](const std::string& title, const std::string& id) { chats.push_back(title + "|" + id); };
    }
    void TearDown() override {
        // This hook captures the fixture, so it must not stay set after the test.
        DefaultSocialRequest::EnqueueFunc = nullptr;
        plat::PlatformAPI::SetAPI(nullptr);
        TipManager::Reset();
        SocialStoreFixture::TearDown();
    }
    // The order is chat, delete, apply; the expected lists in the relation test depend on it.
    std::vector<bool> Buttons() const {
        return {panel->chatBtn->ActiveSelf(), panel->deleteBtn->ActiveSelf(), panel->applyBtn->ActiveSelf()};
    }

    engine::Player player{clock};
    std::shared_ptr<plat::DesktopAPI> desktop;
    PlayerInfoPanel* panel = nullptr;
    std::vector<std::string> queued, chats;
    int closes = 0;
};

TEST_F(PlayerInfoPanelTest, RelationButtons) {
    struct Case {
        std::string id;
        std::vector<bool> buttons;
        size_t lookups;
    };
    // One's own id shows no buttons and costs no request. A friend gets chat and delete, a
    // stranger only apply, and each of these two costs one lookup. The queue is cleared per case
    // so the counts do not add up.
    for (const Case& c : {Case{self, {false, false, false}, 0}, Case{"friend", {true, true, false}, 1},
                          Case{"stranger", {false, false, true}, 1}}) {
        queued.clear();
        panel->Open(c.id, [this] { ++closes; });
        EXPECT_EQ(Buttons(), c.buttons) << c.id;
        EXPECT_EQ(queued.size(), c.lookups) << c.id;
        // No clan, or one not cached: an empty clan line.
        EXPECT_FALSE(panel->clanView->clanIcon->ActiveSelf()) << c.id;
        EXPECT_EQ(panel->clanView->clanName->text, "") << c.id;
    }
}

TEST_F(PlayerInfoPanelTest, IdCopyChatAndDelete) {
    panel->Open("friend", [this] { ++closes; });
    EXPECT_EQ(panel->playerId->text.rfind("ID: ", 0), 0u);
    ASSERT_TRUE(TapButton(panel->GetGameObject(), "Id"));
    const auto copies = desktop->CallsNamed("CopyToClipboard");
    ASSERT_EQ(copies.size(), 1u);
    // The label starts with "ID: ", but the clipboard must receive the bare id.
    EXPECT_EQ(copies[0].args, std::vector<std::string>{"friend"});
    EXPECT_EQ(tips.back(), "label_ui_copy_success");

    ASSERT_TRUE(TapButton(panel->GetGameObject(), "Chat"));
    // Opening the chat also closes the panel. The counter is never reset, so the confirmed
    // deletion below brings it to 2.
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(chats.size(), 1u);
    // The recorded entry joins title and id with a bar, so one comparison covers both the display
    // name and the user id.
    EXPECT_EQ(chats[0], panel->User().DisplayName() + "|friend");

    socket->Take();
    panel->ConfirmDelete();
    EXPECT_EQ(socket->Of("friend.delete").size(), 1u);
    EXPECT_EQ(closes, 2);
}

}  // namespace
