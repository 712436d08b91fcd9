// The friend row's gift control against the player's gift counters.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/l10n/Localization.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/GiftService.h"
#include "game/app/GameData.h"
#include "game/social/ui/GiftView.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "social/SocialStoreFixture.h"
#include "social/friend/LocalFriend.h"

namespace {

using namespace social_test;
using engine::GameObject;

// Builds the control by hand on bare game objects, with one stored friend, "f1", and records
// outgoing gifts by receiver instead of sending them.
class GiftViewTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        GameData::Reset();
        TipManager::Reset();
        // Stands in for the connection: the request is decoded again and its receiver kept, so a
        // test can compare whom a gift went to and how often.
        GiftService::Sender = [this](ws_proto::Req r) {
            request::UserGiftSendReq req;
            req.ParseFromString(r.sendmsgreq().data());
            gifts.push_back(req.userid());
        };
        sdk::LocalFriend f;
        f.FriendUserID = "f1";
        sdk::SocialSdk::Db().InsertOrReplace(f);
        auto* root = GameObject::Create("Gift");
        view = root->AddComponent<GiftView>();
        // The button is the root object itself, so Visible() reads the active flag of the object
        // that also carries the view.
        view->sendGiftBtn = engine::Ref<GameObject>(root);
        view->canSend = engine::Ref<GameObject>(GameObject::Create("CanSend", root->GetTransform()));
        view->alreadySend = engine::Ref<GameObject>(GameObject::Create("Sent", root->GetTransform()));
    }
    void TearDown() override {
        // The sender lambda holds this fixture's pointer and must not outlive it.
        GiftService::Sender = nullptr;
        TipManager::Reset();
        GameData::Reset();
        SocialStoreFixture::TearDown();
    }
    bool Visible() const { return view->sendGiftBtn->ActiveSelf(); }
    // Both flags must have switched, so a control showing the two states at once does not count as
    // sent.
    bool Sent() const { return view->alreadySend->ActiveSelf() && !view->canSend->ActiveSelf(); }

    engine::Player player{clock};
    GiftView* view = nullptr;
    std::vector<std::string> gifts;
};

TEST_F(GiftViewTest, HiddenForTheOwnIdAndStrangers) {
    GiftService::GetGiftData().playerLimit.SetValue(1);
    // No id, the player's own id, and an id without a friend row, while "f1" below has one.
    for (const std::string& id : {std::string(), self, std::string("stranger")}) {
        view->SetUser(id);
        EXPECT_FALSE(Visible()) << id;
    }
    view->SetUser("f1");
    EXPECT_TRUE(Visible());
    EXPECT_FALSE(Sent());
}

TEST_F(GiftViewTest, APressSendsAndShowsTheStateAfterThisGift) {
    auto& data = GiftService::GetGiftData();
    data.remainingCnt.SetValue(5);
    struct Case {
        int limit;
        bool sentAfter;
    };
    // One gift uses up a limit of 1, so the control turns to sent; with a limit of 2 one gift is
    // left and it stays open.
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        data.playerLimit.SetValue(c.limit);
        data.sendPlayerMap.Clear();
        gifts.clear();
        view->SetUser("f1");
        ASSERT_FALSE(Sent());
        view->OnSendGiftClick();
        EXPECT_EQ(gifts, std::vector<std::string>{"f1"}) << c.limit;
        EXPECT_EQ(Sent(), c.sentAfter) << c.limit;
    }
    EXPECT_EQ(TipManager::Shown.back(), engine::Localization::Get("label_ui_toast_gift_send_success"));
    // The server's counters redraw the control.
    data.playerLimit.SetValue(1);
    data.sendPlayerMap.SetItem("f1", 1);
    EXPECT_TRUE(Sent());
    gifts.clear();
    view->OnSendGiftClick();  // the friend's limit is reached: nothing
    EXPECT_TRUE(gifts.empty());
}

TEST_F(GiftViewTest, TheDailyLimitToastsAndSendsNothing) {
    auto& data = GiftService::GetGiftData();
    data.playerLimit.SetValue(2);
    data.dailyMax.SetValue(20);
    // The friend's own limit of 2 still has room, so only the used-up daily count can stop this
    // gift.
    data.remainingCnt.SetValue(0);
    view->SetUser("f1");
    view->OnSendGiftClick();
    EXPECT_TRUE(gifts.empty());
    ASSERT_EQ(TipManager::Shown.size(), 1u);
    // The toast names the daily maximum, 20, and not the remaining count, 0.
    EXPECT_EQ(TipManager::Shown[0], engine::Localization::Format("label_ui_toast_gift_send_limit", 20));
}

}  // namespace
