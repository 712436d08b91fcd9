/*
 * Checks the chat log store on both of its sides: pages read from the database and the in-memory
 * cache that holds the world channel. Rows are made by one helper and written through ChatDbUtil,
 * which picks the side by session type. The SQL pages are compared with a second, plain
 * implementation of the same rule over random rows. The cache test depends on insertion order,
 * since the oldest entries are evicted first and later checks count on which ones are left.
 */
#include <algorithm>
#include <random>

#include "social/ChatTestSupport.h"
#include "social/chat/ChatDbUtil.h"
#include "social/sdk/DbInterface.h"

using namespace chat_test;
using namespace Com::Vantor::SocialSdk;

namespace {

class ChatStoreTest : public ChatKitTest {
protected:
    // Builds a text row whose content is its id. The receiver is also stored as the group, the way
    // sends fill both fields.
    static std::shared_ptr<LocalChatLog> Row(const std::string& id, const std::string& from, const std::string& to,
                                             int32_t type, int64_t time, int32_t status = 2) {
        auto r = std::make_shared<LocalChatLog>();
        r->ClientMsgID = id;
        r->SendID = from;
        r->RecvID = to;
        r->GroupID = to;
        r->SessionType = type;
        r->SendTime = time;
        r->Status = status;
        r->ContentType = 101;
        r->Content = id;
        return r;
    }
    static std::vector<std::string> Ids(const std::vector<std::shared_ptr<LocalChatLog>>& rows) {
        std::vector<std::string> ids;
        for (const auto& r : rows) ids.push_back(r->ClientMsgID);
        return ids;
    }
    // The page as the in-memory rule makes it: database filter, chat rule, stable order, last count.
    static std::vector<std::string> ReferencePage(const std::string& source, int32_t type, int32_t count, int64_t start,
                                                  const std::string& self) {
        // Statuses above 3, such as 5 for revoked and 6 for filtered, do not belong to a page.
        auto q = SocialSdk::Db().Query<LocalChatLog>().Where("Status", "<=", 3).Where("SessionType", type);
        // A start of 0 means no limit; otherwise the limit is inclusive.
        if (start > 0) q = q.Where("SendTime", "<=", start);
        std::vector<LocalChatLog> rows;
        for (auto& r : q.ToList())
            if (ChatDbUtil::BelongsToChat(r.SendID, r.RecvID, source, type, self)) rows.push_back(r);
        // Stable, so rows with the same send time keep the order in which the database returned
        // them.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.SendTime < b.SendTime; });
        std::vector<std::string> ids;
        size_t n = rows.size(), take = size_t(std::max(count, 0));
        // Takes the last rows but keeps them in ascending order: with 5 rows and a count of 2 it
        // starts at index 3. The comparison guards the unsigned subtraction when fewer rows exist
        // than were asked for.
        for (size_t i = n > take ? n - take : 0; i < n; ++i) ids.push_back(rows[i].ClientMsgID);
        return ids;
    }
};

}  // namespace

TEST_F(ChatStoreTest, TheChatRuleAndStatusesDecideThePage) {
    // The length has to be given: without it the string would end at the NUL after 3 characters.
    // The 9 bytes are five single characters and four for the emoji.
    const std::string odd("q\"'\0x\xF0\x9F\x98\x80", 9);  // quotes, NUL, emoji: bound, never SQL text
    for (auto r : {Row("self", "A", "A", 1, 10), Row("toB", "A", "B", 1, 20), Row("fromB", "B", "A", 1, 30),
                   Row("BtoC", "B", "C", 1, 35), Row("revoked", "B", "A", 1, 40, 5), Row("filtered", "B", "A", 1, 50, 6),
                   Row("failed", "A", "B", 1, 60, 3), Row("grp", "B", "G", 2, 70), Row("grpOther", "B", "H", 2, 80),
                   Row(odd, "A", "B", 1, 90), Row("odd-peer", odd, "A", 1, 95)})
        ChatDbUtil::InsertOrUpdateMessage(r);
    // The chat with oneself holds just what A sent to A, not every row that A takes part in.
    EXPECT_EQ(Ids(ChatDbUtil::GetLocalChatLog("A", 1, 10, 0)), (std::vector<std::string>{"self"}));
    EXPECT_EQ(Ids(ChatDbUtil::GetLocalChatLog("B", 1, 10, 0)),
              (std::vector<std::string>{"toB", "fromB", "BtoC", "failed", odd}));
    EXPECT_EQ(Ids(ChatDbUtil::GetLocalChatLog(odd, 1, 10, 0)), (std::vector<std::string>{"odd-peer"}));
    // Rows up to time 35 are toB, fromB and BtoC, and the last two of them make the page.
    EXPECT_EQ(Ids(ChatDbUtil::GetLocalChatLog("B", 1, 2, 35)), (std::vector<std::string>{"fromB", "BtoC"}));
    EXPECT_EQ(Ids(ChatDbUtil::GetLocalChatLog("G", 2, 10, 0)), (std::vector<std::string>{"grp"}));
    EXPECT_TRUE(ChatDbUtil::GetLocalChatLog("B", 1, 0, 0).empty());
    // Lookup by id ignores the status rule, so rows hidden from pages can still be found.
    EXPECT_EQ(ChatDbUtil::GetLocalChatLog("revoked", 1)->Status, 5);
    EXPECT_EQ(ChatDbUtil::GetLocalChatLog("filtered", -1)->Status, 6);
    EXPECT_EQ(ChatDbUtil::GetCommonMessage(odd, 1)->SendTime, 90);
    EXPECT_EQ(ChatDbUtil::GetLocalChatLog(odd, 1)->ClientMsgID, odd);

    LocalConversation conv;
    conv.ConversationType = 1;
    conv.UserID = "B";
    EXPECT_EQ(ChatDbUtil::GetConvMessages(conv).size(), 5u);
    EXPECT_EQ(ChatDbUtil::CountConvMessagesAfter(conv, 25, "A"), 2);  // fromB, BtoC; own left out

    ChatDbUtil::DeleteMessageList("B", 1);
    EXPECT_TRUE(ChatDbUtil::GetLocalChatLog("B", 1, 10, 0).empty());
    // Deleting a chat also removes rows that its page never showed, while A's chat with itself
    // stays.
    EXPECT_FALSE(ChatDbUtil::GetLocalChatLog("revoked", 1));
    EXPECT_TRUE(ChatDbUtil::GetLocalChatLog("self", 1));
}

TEST_F(ChatStoreTest, SqlPagesEqualTheInMemoryRule) {
    // A fixed seed, so that a failure can be repeated.
    std::mt19937 rng(7);
    const char* users[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 400; ++i) {
        int32_t type = i % 3 == 0 ? 2 : 1;
        std::string from = users[rng() % 4], to = type == 2 ? std::string("G") + char('0' + rng() % 2) : users[rng() % 4];
        // 400 rows share 60 possible send times, which forces many ties, and statuses 1 to 6 fall
        // on both sides of the limit of 3.
        ChatDbUtil::InsertOrUpdateMessage(Row("m" + std::to_string(i), from, to, type, int64_t(rng() % 60), int32_t(1 + rng() % 6)));
    }
    for (const char* source : {"A", "B", "G0", "G1"})
        for (int32_t type : {1, 2})
            for (int32_t count : {0, 1, 10, 1000})
                for (int64_t start : {0, 1, 30, 59}) {
                    auto page = Ids(ChatDbUtil::GetLocalChatLog(source, type, count, start));
                    EXPECT_EQ(page, ReferencePage(source, type, count, start, self))
                        << source << " " << type << " " << count << " " << start;
                }
}

TEST_F(ChatStoreTest, TheCacheHoldsTheWorldChannelInMemoryOnly) {
    auto first = Row("w0", "B", "W", 8, 1);
    ChatDbUtil::InsertOrUpdateMessage(first);
    // With w0 this makes 501 rows for a cache of 500, so w0 is pushed out and w1 becomes the
    // oldest.
    for (int i = 1; i <= 500; ++i) ChatDbUtil::InsertOrUpdateMessage(Row("w" + std::to_string(i), "B", "W", 8, 1 + i));
    EXPECT_EQ(ChatCacheDb::Count(), 500u);
    EXPECT_FALSE(ChatDbUtil::GetLocalChatLog("w0", 8));
    EXPECT_EQ(ChatDbUtil::GetLocalChatLog("W", 8, 1000, 0).front()->ClientMsgID, "w1");
    EXPECT_FALSE(SocialSdk::Db().Get<LocalChatLog>(std::string("w1")));

    auto noId = Row("", "B", "W", 8, 9999);
    // An empty id is replaced on the caller's own object by the sender, a dash and 36 characters,
    // 38 in all. The insert also evicts w1.
    ChatCacheDb::Insert(noId);
    EXPECT_EQ(noId->ClientMsgID.rfind("B-", 0), 0u);
    EXPECT_EQ(noId->ClientMsgID.size(), 38u);

    auto cached = ChatCacheDb::QueryOne("w5");
    auto update = Row("w5", "B", "W", 8, 6, 3);
    update->Content = "changed";
    ChatDbUtil::InsertOrUpdateMessage(update);
    // Compares pointers: an update is copied into the cached object instead of replacing it, so
    // holders of the old pointer see the new content.
    EXPECT_EQ(ChatCacheDb::QueryOne("w5"), cached);
    EXPECT_EQ(cached->Content, "changed");
    EXPECT_EQ(ChatCacheDb::GetLatestList(0)[3], cached);  // w2 .. w500 after two evictions

    // A database row of a cached id stays when the cache entry is deleted.
    SocialSdk::Db().InsertOrReplace(*Row("w7", "B", "W", 1, 7));
    // With both a cache entry and a database row under one id, the first delete takes the cache
    // entry alone; the second finds none and removes the row.
    ChatDbUtil::DeleteLocalChatLog("w7");
    EXPECT_FALSE(ChatCacheDb::QueryOne("w7"));
    EXPECT_TRUE(SocialSdk::Db().Get<LocalChatLog>(std::string("w7")));
    ChatDbUtil::DeleteLocalChatLog("w7");
    EXPECT_FALSE(SocialSdk::Db().Get<LocalChatLog>(std::string("w7")));

    // A limit of 0 is refused.
    EXPECT_FALSE(ChatCacheDb::SetMaxCacheCount(0));
    ChatDbUtil::DeleteMessageList("W", 8);
    EXPECT_EQ(ChatCacheDb::Count(), 0u);
}
