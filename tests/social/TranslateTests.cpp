/*
 * Follows a chat translation from the request sent over the socket, through the pending state, to
 * the cached result and the finish callback. It also checks which message types count as text and
 * how a language name maps to a code.
 */
#include "engine/l10n/Localization.h"
#include "social/ChatTestSupport.h"
#include "social/translate/TranslateHandler.h"

using namespace chat_test;
using namespace Com::Vantor::SocialSdk;

TEST_F(ChatKitTest, TranslationUnderWayThenCached) {
    for (int32_t t : {101, 106, 114}) EXPECT_TRUE(TranslateHandler::IsTextContent(t));
    for (int32_t t : {102, 117}) EXPECT_FALSE(TranslateHandler::IsTextContent(t));

    TranslateHandler& h = *controller().Translate;
    std::vector<std::string> finished;
    h.Listener->OnChatTranslateFinish = [&](const std::shared_ptr<SocialTranslateData>& d) {
        finished.push_back(d->TranslateMsg->clientmsgid());
    };
    // The request must carry the mapped code "xt", not the name "xx-Test" that the caller passes.
    engine::Localization::SetTranslationCode("xx-Test", "xt");
    auto m1 = std::make_shared<MsgStruct>();
    m1->ClientMsgID = "m1";
    h.Translate(m1, "hallo", "xx-Test");
    // A repeat while the first is pending sends a second request, hence the count of two below.
    h.Translate(m1, "hallo", "xx-Test");
    auto reqs = websocket->Requests<sw::TranslateMsg>("chat.msg.translate");
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].clientmsgid(), "m1");
    EXPECT_EQ(reqs[0].text(), "hallo");
    EXPECT_EQ(reqs[0].targetlang(), "xt");
    EXPECT_TRUE(h.Translating("m1"));
    EXPECT_FALSE(h.TranslateByCache("m1").first);
    // A null message sends nothing, so the count stays at two.
    h.Translate(nullptr, "x", "en");
    EXPECT_EQ(websocket->sent.size(), 2u);

    // An empty payload must not trigger the finish callback.
    Push("chat.msg.translate", "");
    EXPECT_TRUE(finished.empty());
    sw::TranslateMsg reply;
    reply.set_clientmsgid("m1");
    reply.set_text("hello");
    reply.set_targetlang("xt");
    Push("chat.msg.translate", reply.SerializeAsString());
    EXPECT_FALSE(h.Translating("m1"));
    auto [found, data] = h.TranslateByCache("m1");
    ASSERT_TRUE(found);
    EXPECT_TRUE(data->Displayable);
    EXPECT_EQ(data->TranslateMsg->text(), "hello");

    // A reply for an id that was not requested here is still cached and reported.
    reply.set_clientmsgid("never-asked");
    Push("chat.msg.translate", reply.SerializeAsString());
    EXPECT_TRUE(h.TranslateByCache("never-asked").first);
    EXPECT_EQ(finished, (std::vector<std::string>{"m1", "never-asked"}));
    EXPECT_EQ(TranslateHandler::GetTargetLanguage("Japanese"), "ja");  // the packaged table
}
