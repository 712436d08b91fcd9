// The mail store on the server's pushes: what is listed and in which order, the red dot, changes
// by kind, repeated ids, and messages that do not decode.
#include "engine/core/Log.h"
#include "tests/game/mail/MailFixture.h"

namespace mail_test {
namespace {

TEST_F(MailTest, VisibleMailsAreTheUnexpiredOnesOfThePlayerOrAll) {
    // Mail 5 is for 1234, which merely begins with the player's 123, so a match on the prefix
    // would list it. Mails 2 and 4 sit on either side of the end time: one ends exactly now, the
    // other one unit earlier.
    Deliver(Sync({Item(1, 1, "all", kNow - 10, kNow + kHour), Item(2, 2, "123", kNow - 5, kNow),
                  Item(3, 2, "999", kNow - 1, kNow + kDay), Item(4, 2, "123", kNow - 2, kNow - 1),
                  Item(5, 2, "1234", kNow - 3, kNow + kDay)}));
    EXPECT_EQ(GameData::User().mailData->MailDataDic.Count(), 5);  // all kept
    EXPECT_EQ(VisibleIds(), (std::vector<uint64_t>{2, 1}));         // expiring now still shown, newest first
    EXPECT_EQ(RedDot(), 2);
    // Nothing is delivered between the two checks, so expiry has to be judged when the list is
    // read.
    now = kNow + 1;
    EXPECT_EQ(VisibleIds(), (std::vector<uint64_t>{1}));
}

TEST_F(MailTest, NewMailsComeFirstThenTheNewest) {
    // The last argument is the status, and 0 counts as new. New mails sort 3 (50 ago) before 2
    // (100 ago), then the read ones 4 and 1, although 4 is the newest of all.
    Deliver(Sync({Item(1, 1, "all", kNow - 10, kNow + kDay, 1), Item(2, 1, "all", kNow - 100, kNow + kDay, 0),
                  Item(3, 1, "all", kNow - 50, kNow + kDay, 0), Item(4, 1, "all", kNow - 1, kNow + kDay, 1)}));
    EXPECT_EQ(VisibleIds(), (std::vector<uint64_t>{3, 2, 4, 1}));
    EXPECT_EQ(RedDot(), 2);
}

TEST_F(MailTest, ChangesByKind) {
    Deliver(Sync({Item(1, 1, "all", kNow - 10, kNow + kDay), Item(2, 2, "123", kNow - 5, kNow + kDay)}));
    int announced = 0;
    auto& dic = GameData::User().mailData->MailDataDic;
    engine::Delegate<void()> counter([&] { ++announced; });
    dic.onSimpleValueChanged.Add(counter);

    struct Case {
        const char* name;
        ws_proto::GeneralMsgData message;
        std::vector<uint64_t> visible;
        int32_t dot;
        int announcements;
    };
    // The cases run in order on one store, so each starts from what the one before left. The
    // delete carries zero times, so the id is what picks the mail. In the last case the status 1
    // on mail 2 must not be stored: if it were, the order would be 3, 2 and the dot 0.
    const std::vector<Case> cases = {
        {"add announces once after its mails", Change(public_::OpType_Add, {Item(3, 1, "all", kNow, kNow + kDay), Item(4, 1, "all", kNow - 1, kNow + kDay)}),
         {3, 4, 2, 1}, 4, 1},
        {"update to read", Change(public_::OpType_Update, {Item(3, 1, "all", kNow, kNow + kDay, 1)}), {4, 2, 1, 3}, 3, 1},
        {"update to status 2 removes", Change(public_::OpType_Update, {Item(4, 1, "all", kNow, kNow + kDay, 2)}), {2, 1, 3}, 2, 1},
        {"delete", Change(public_::OpType_Delete, {Item(1, 1, "all", 0, 0)}), {2, 3}, 1, 1},
        {"none only the red dot", Change(public_::OpType_None, {Item(2, 1, "all", 0, 0, 1)}), {2, 3}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        announced = 0;
        // A wrong count of 99 is planted first, so the dot passes only if the message makes the
        // store count again.
        RedDotService::Instance().SetCount(MailStore::RedDotPath(), 99, false);
        Deliver(c.message);
        EXPECT_EQ(VisibleIds(), c.visible);
        EXPECT_EQ(RedDot(), c.dot);
        EXPECT_EQ(announced, c.announcements);
    }
    dic.onSimpleValueChanged.Remove(counter);
}

TEST_F(MailTest, ASyncAnnouncesOnceWithItsMailsInAndARepeatedIdKeepsTheLater) {
    Deliver(Sync({Item(1, 1, "all", kNow - 10, kNow + kDay)}));
    auto& dic = GameData::User().mailData->MailDataDic;
    std::vector<int32_t> countsSeen;
    // Takes the count at the moment of each announcement, so one made too early or once per mail
    // would show.
    engine::Delegate<void()> listener([&] { countsSeen.push_back(dic.Count()); });
    dic.onSimpleValueChanged.Add(listener);
    engine::LogCapture log;
    auto later = Item(2, 1, "all", kNow - 1, kNow + kDay, 1);
    // Three records carry two ids, and mail 1 is not among them. A count of 2 shows that the
    // repeat took no place of its own and that a sync replaces the old list.
    Deliver(Sync({Item(2, 1, "all", kNow - 5, kNow + kDay), Item(3, 1, "all", kNow - 5, kNow + kDay), later}));
    EXPECT_EQ(countsSeen, (std::vector<int32_t>{2}));
    EXPECT_EQ(dic.Item(2)->Status, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "repeated"));
    dic.onSimpleValueChanged.Remove(listener);
}

TEST_F(MailTest, MessagesThatDoNotDecodeChangeNothing) {
    Deliver(Sync({Item(1, 1, "all", kNow - 10, kNow + kDay)}));
    const std::string good = Sync({Item(7, 1, "all", kNow, kNow + kDay)}).data();
    engine::LogCapture log;
    for (const char* event : {"mail.sync", "mail.change"}) {
        ws_proto::GeneralMsgData bad;
        bad.set_event(event);
        bad.set_data(good.substr(0, good.size() - 3));  // truncated
        Deliver(bad);
        bad.set_data(std::string("\xff\xff\xff\xff", 4));  // foreign
        Deliver(bad);
    }
    // Mail 1 must survive the bad syncs too, so the old list may not be cleared before the new one
    // has decoded.
    EXPECT_EQ(VisibleIds(), (std::vector<uint64_t>{1}));
    EXPECT_EQ(RedDot(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "mail.sync"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "mail.change"));
}

TEST_F(MailTest, SandboxSyncListsTheFixture) {
    Deliver(server.SyncPush());
    // The other player's mail is never sent; the expired one is stored, not listed.
    EXPECT_EQ(GameData::User().mailData->MailDataDic.Count(), 4);
    EXPECT_EQ(VisibleIds(), (std::vector<uint64_t>{MailScenario::kReward, MailScenario::kNotice, MailScenario::kModel}));
    EXPECT_EQ(RedDot(), 3);
}

}  // namespace
}  // namespace mail_test
