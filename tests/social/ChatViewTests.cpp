// The chat dialog, field, list and rows on the chat kit (a real encrypted store, pushes fed to
// the controller), laid out headless.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Base64.h"
#include "engine/core/GameObject.h"
#include "social/framework/DefaultSocialRequest.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/social/SocialInfoCache.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/kit/ui/TipManager.h"
#include "game/chat/ChatTranslation.h"
#include "game/chat/TranslationClient.h"
#include "game/chat/ui/ChatCards.h"
#include "sandbox/http/HttpServer.h"
#include "sandbox/http/TranslateService.h"
#include "game/app/ServerClock.h"
#include "game/chat/ui/ChatContent.h"
#include "game/chat/ui/ChatContentGuildInvite.h"
#include "game/chat/ui/ChatDialog.h"
#include "tests/ui/TapButton.h"
#include "game/chat/ui/ChatField.h"
#include "game/chat/ui/ChatList.h"
#include "game/chat/ui/ConversationList.h"
#include "model/SocialMail.h"
#include "social/ChatTestSupport.h"
#include "social/chat/ChatDbUtil.h"
#include "social/friend/LocalFriend.h"
#include "social/group/GroupDB.h"
#include "game/phone/PhoneService.h"
#include "game/phone/ui/PhoneTemplates.h"
#include "social/group/GroupTypes.h"
#include "social/group/LocalGroup.h"

namespace {

using namespace chat_test;
using engine::GameObject;

class ChatViewTest : public ChatKitTest {
protected:
    void SetUp() override {
        ChatKitTest::SetUp();
        ServerClock::Instance().SetServerTime(kServerSeconds);
        TipManager::Reset();
        ChatTranslation::Clear();
        kit::SocialSdk::ShowTipFunc = [this](const std::string& t) { kitTips.push_back(t); };
        config = std::make_shared<Core::Model::Social::SocialGroupCfg>();
        config->chatMaxLimit = {5, 10};
        config->clanMemberLimit = 30;
        kit::SocialSdk::GetClanConfig = [this] { return config; };
        AddFriend("B");

        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>()->size = {1080, 1920};
        canvas->AddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        dialog = ChatDialog::Build(*GameObject::Create("ChatDialog", canvas->GetTransform()));
        field = dialog->chatPanel->chatField.Get();
        list = field->chatList.Get();
        input = field->chatInput.Get();
        Tick();
    }
    void TearDown() override {
        kit::SocialSdk::GetClanConfig = nullptr;
        kit::SocialSdk::ShowTipFunc = nullptr;
        ChatTranslation::Clear();
        TipManager::Reset();
        ChatKitTest::TearDown();
    }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) player.Tick(1.0f / 60.0f);
    }
    // The chat translated through the service on `server`, and the shown row of user B's
    // message "tr" ("hello").
    ChatContent* TranslatableRow(sandbox::HttpServer& server) {
        auto settings = std::make_shared<TranslationClient::Settings>();
        settings->baseUrl = server.BaseUrl();
        ChatTranslation::SetClient(std::make_unique<TranslationClient>(settings));
        engine::Localization::SetTranslationCode(engine::Localization::CurrentLanguage(), "fr");
        field->Enter("B", 1);
        list->AddOrUpdate(Item(Msg("tr", "B", 101, "hello")));
        Tick();
        return list->VisibleRow("tr");
    }
    // The translate control of another player's text row.
    static bool TapTranslate(ChatContent* row) {
        return TapButton(row->chatContentChat->leftChatItem.root.Get(), "TranslateBtn");
    }
    static void AddFriend(const std::string& id) {
        kit::LocalFriend f;
        f.FriendUserID = id;
        kit::SocialSdk::Db().InsertOrReplace(f);
    }
    // A message `age` seconds old.
    std::shared_ptr<kit::MsgStruct> Msg(const std::string& id, const std::string& from, int32_t type = 101,
                                        const std::string& text = "hello", int64_t age = 10, int32_t status = 2) {
        auto m = std::make_shared<kit::MsgStruct>();
        m->ClientMsgID = id;
        m->SendID = from;
        m->RecvID = from == self ? "B" : self;
        m->SessionType = 1;
        m->ContentType = type;
        m->Content = text;
        m->SendTime = (kServerSeconds - age) * 1000;
        m->Status = status;
        return m;
    }
    static ChatItemData Item(const std::shared_ptr<kit::MsgStruct>& m, const std::string& name = {}) {
        ChatItemData item;
        item.Message = m;
        item.Sender.UserID = m->SendID;
        item.Sender.Nickname = name.empty() ? "N" + m->SendID : name;
        item.Sender.FaceURL = "face-" + m->SendID;
        return item;
    }
    std::vector<std::string> ListIds() const {
        std::vector<std::string> out;
        for (int i = 0; i < list->Count(); ++i) out.push_back(list->ItemAt(i)->ClientMsgID());
        return out;
    }
    std::vector<sw::MsgData> Sent() const { return websocket->Requests<sw::MsgData>("chat.send"); }
    void Type(const std::string& text) { input->SetText(text); }

    std::shared_ptr<Core::Model::Social::SocialGroupCfg> config;
    std::vector<std::string> kitTips;
    ChatDialog* dialog = nullptr;
    ChatField* field = nullptr;
    ChatList* list = nullptr;
    ChatInput* input = nullptr;
};

TEST_F(ChatViewTest, RowsShowOnlyThePartOfTheirKind) {
    field->Enter("B", 1);
    list->ResetData({Item(Msg("pic", "B", 102)), Item(Msg("mine", self)), Item(Msg("theirs", "B")),
                     Item(Msg("notice", "B", 1204)), Item(Msg("failed", self, 101, "x", 10, 3))},
                    false);
    Tick();
    ChatContent* pic = list->VisibleRow("pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_TRUE(pic->ShownSubContents().empty());

    ChatContent* mine = list->VisibleRow("mine");
    ASSERT_EQ(mine->ShownSubContents().size(), 1u);
    ChatContentChat* chat = mine->chatContentChat.Get();
    EXPECT_TRUE(chat->IsOwn());
    EXPECT_TRUE(chat->rightChatItem.root->ActiveSelf());
    EXPECT_FALSE(chat->leftChatItem.root->ActiveSelf());
    EXPECT_FALSE(mine->CanTranslate());

    ChatContentChat* theirs = list->VisibleRow("theirs")->chatContentChat.Get();
    EXPECT_FALSE(theirs->IsOwn());
    EXPECT_TRUE(theirs->leftChatItem.root->ActiveSelf());
    EXPECT_EQ(theirs->leftChatItem.msgContentTextTMP->text, "hello");
    EXPECT_EQ(theirs->leftChatItem.ShownUserId(), "B");
    EXPECT_EQ(theirs->leftChatItem.userHead->currentUrl, "face-B");
    EXPECT_EQ(theirs->leftChatItem.userOnlineState->UserId(), "B");
    EXPECT_EQ(chat->rightChatItem.userHead->currentUrl, "face-" + self);

    EXPECT_NE(dynamic_cast<ChatContentNotice*>(list->VisibleRow("notice")->ShownSubContents().at(0)), nullptr);
    // Resend only at status 3.
    EXPECT_TRUE(list->VisibleRow("failed")->chatContentChat->rightChatItem.resendBtn->ActiveSelf());
    EXPECT_FALSE(chat->rightChatItem.resendBtn->ActiveSelf());

    // A tap on a message opens its operations.
    ASSERT_TRUE(TapButton(theirs->leftChatItem.msgContentTextTMP->GetGameObject(), ""));
    EXPECT_TRUE(field->bubble->IsShown());
}

// A long conversation of mixed rows scrolled down and back: recycled rows are taken again for
// messages of their own shape, and every row shown shows its own message's parts.
TEST_F(ChatViewTest, RecycledRowsShowTheirNewMessagesParts) {
    field->Enter("B", 1);
    std::vector<ChatItemData> items;
    for (int i = 0; i < 120; ++i) {
        const int32_t type = i % 7 == 0 ? 1204 : i % 11 == 0 ? 102 : 101;
        items.push_back(Item(Msg("m" + std::to_string(i), i % 3 ? "B" : self, type, std::string(size_t(1 + i % 90), 'w'))));
    }
    list->ResetData(items, false);
    Tick();
    std::map<const ChatContent*, int> shapes;
    int switched = 0;
    auto check = [&] {
        for (int v = 0; v < list->VisibleItemsCount(); ++v) {
            ChatContent* row = list->GetItemViewsHolder(v)->cell;
            const ChatItemData& item = *list->ItemAt(list->GetItemViewsHolder(v)->ItemIndex);
            ASSERT_EQ(row->Data().ClientMsgID(), item.ClientMsgID());
            const int32_t type = item.Message->ContentType;
            const auto shown = row->ShownSubContents();
            ASSERT_EQ(shown.size(), type == 102 ? 0u : 1u) << item.ClientMsgID();
            if (type == 101) {
                const bool own = item.Message->SendID == self;
                ChatContentChat* chat = row->chatContentChat.Get();
                EXPECT_EQ(chat->rightChatItem.root->ActiveSelf(), own) << item.ClientMsgID();
                EXPECT_EQ(chat->leftChatItem.root->ActiveSelf(), !own) << item.ClientMsgID();
            }
            auto [it, added] = shapes.try_emplace(row, ChatContent::Shape(item));
            if (!added && it->second != ChatContent::Shape(item)) ++switched;
        }
    };
    const float end = list->ContentSize() - list->ViewportSize();
    for (float at = 0; at < end; at += 97) {
        list->SetScrollOffset(at);
        check();
    }
    for (float at = end; at > 0; at -= 301) {
        list->SetScrollOffset(at);
        check();
    }
    EXPECT_EQ(switched, 0);
    EXPECT_EQ(list->MeasureCount(), 120);
}

// One row rebound across kinds: a kind's part is made when the row first shows it and kept, the
// left side with its translation block only once the row shows another's message.
TEST_F(ChatViewTest, ARowReboundAcrossKindsMakesEachPartOnceAndShowsItsMessage) {
    auto* root = GameObject::Create("Row");
    ChatContent::BuildRow(*root);
    ChatContent* row = root->GetComponent<ChatContent>();
    ASSERT_NE(row, nullptr);
    const ChatItemOperate none;
    const ChatRefreshItem noRefresh;
    row->Bind(Item(Msg("mine", self, 101, "mine")), none, noRefresh);
    ChatContentChat* chat = row->chatContentChat.Get();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->rightChatItem.msgContentTextTMP->text, "mine");
    EXPECT_FALSE(chat->leftChatItem.HasViews());
    EXPECT_FALSE(chat->leftChatItem.root->ActiveSelf());

    row->Bind(Item(Msg("notice", "B", 1204, "joined")), none, noRefresh);
    ASSERT_EQ(row->ShownSubContents().size(), 1u);
    EXPECT_NE(dynamic_cast<ChatContentNotice*>(row->ShownSubContents()[0]), nullptr);
    EXPECT_FALSE(chat->GetGameObject()->ActiveSelf());

    row->Bind(Item(Msg("theirs", "B", 101, "hallo")), none, noRefresh);
    EXPECT_EQ(row->chatContentChat.Get(), chat);
    ASSERT_EQ(row->ShownSubContents().size(), 1u);
    EXPECT_EQ(row->ShownSubContents()[0], static_cast<IChatSubContent*>(chat));
    EXPECT_TRUE(chat->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(chat->leftChatItem.root->ActiveSelf());
    EXPECT_FALSE(chat->rightChatItem.root->ActiveSelf());
    EXPECT_EQ(chat->leftChatItem.msgContentTextTMP->text, "hallo");
    EXPECT_TRUE(row->CanTranslate());
    ChatTranslateAnim& block = chat->leftChatItem.TranslateAnim();
    ASSERT_TRUE(block.dividingLine);
    EXPECT_FALSE(block.dividingLine->ActiveSelf());
    EXPECT_FALSE(block.translateText->GetGameObject()->ActiveSelf());

    row->Bind(Item(Msg("again", self, 101, "again")), none, noRefresh);
    EXPECT_EQ(chat->rightChatItem.msgContentTextTMP->text, "again");
    EXPECT_FALSE(chat->leftChatItem.root->ActiveSelf());
    // The content holds the text and notice parts, each made once.
    EXPECT_EQ(row->ContentRect()->GetTransform()->ChildCount(), 2);
    engine::DestroyImmediate(root);
}

TEST_F(ChatViewTest, TimeLabelsByAge) {
    struct Case {
        int64_t age;
        std::string text;
    };
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_ui_chat_hourmin", "{0}h{1}m");
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_ui_chat_hour", "{0}h");
    field->Enter("B", 1);
    for (const Case& c : {Case{59, "label_ui_chat_justnow"}, Case{3660, "1h1m"}, Case{7200, "2h"}}) {
        const std::string id = "t" + std::to_string(c.age);
        list->AddOrUpdate(Item(Msg(id, "B", 101, "hi", c.age)));
        Tick();
        ASSERT_NE(list->VisibleRow(id), nullptr) << c.age;
        EXPECT_EQ(list->VisibleRow(id)->chatContentChat->leftChatItem.timeText->text, c.text) << c.age;
    }
}

// The hidden row rows are measured on is made for the first row to measure: a list opened
// empty (a dialog's tab not shown) builds none.
TEST_F(ChatViewTest, TheMeasuringRowIsMadeForTheFirstRowToMeasure) {
    auto measuringRows = [&] {
        int n = 0;
        engine::Transform* content = list->_Params.content ? list->_Params.content->GetTransform() : nullptr;
        for (int i = 0; content && i < content->ChildCount(); ++i) {
            const engine::GameObject* child = content->GetChild(i)->GetGameObject();
            if (child->Name() == "MeasureHolder") {
                ++n;
                EXPECT_FALSE(child->ActiveSelf());
            }
        }
        return n;
    };
    field->Enter("B", 1);
    Tick();
    EXPECT_EQ(measuringRows(), 0);
    list->AddOrUpdate(Item(Msg("first", "B", 101, "hi")));
    Tick();
    EXPECT_EQ(measuringRows(), 1);
    EXPECT_EQ(list->MeasureCount(), 1);
    list->AddOrUpdate(Item(Msg("second", "B", 101, std::string(200, 'a'))));
    Tick();
    EXPECT_EQ(measuringRows(), 1);
    EXPECT_GT(list->ItemSize(1), list->ItemSize(0));  // measured on it: the longer text is taller
}

TEST_F(ChatViewTest, PullsAndMeasuring) {
    field->Enter("B", 1);
    int updated = 0, loads = 0;
    list->OnItemsUpdated.Add(engine::Delegate<void()>([&] { ++updated; }));
    list->OnLoadEarlier = [&] { ++loads; };
    list->EarliestMessage.reset();

    // No rows: a top pull loads nothing.
    list->OnPullReleased(1);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(list->EarliestMessage, nullptr);
    EXPECT_EQ(updated, 1);

    std::vector<ChatItemData> items;
    for (int i = 0; i < 30; ++i)
        items.push_back(Item(Msg("m" + std::to_string(i), i % 2 ? "B" : self, 101, std::string(size_t(10 + 15 * i), 'a'))));
    list->ResetData(items, false);
    Tick();
    EXPECT_GE(list->MeasureCount(), list->VisibleItemsCount());
    // Scrolling to the end measures each row once; back again measures nothing.
    for (int i = 0; i < 60; ++i) list->SetScrollOffset(list->ScrollOffset() + 200);
    const int afterDown = list->MeasureCount();
    EXPECT_LE(afterDown, 30);
    for (int i = 0; i < 60; ++i) list->SetScrollOffset(list->ScrollOffset() - 200);
    EXPECT_EQ(list->MeasureCount(), afterDown);
    // Rows of longer texts are taller.
    EXPECT_GT(list->ItemSize(20), list->ItemSize(0));

    // A bottom pull only raises OnItemsUpdated.
    list->OnPullReleased(-1);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(updated, 2);
    list->SetScrollOffset(0);
    list->OnPullReleased(1);
    EXPECT_EQ(loads, 1);
    ASSERT_NE(list->EarliestMessage, nullptr);
    EXPECT_EQ(list->EarliestMessage->ClientMsgID, "m0");
}

TEST_F(ChatViewTest, KnownIdsReplaceInPlaceOthersAppend) {
    field->Enter("B", 1);
    list->AddOrUpdate(Item(Msg("a", "B")));
    list->AddOrUpdate(Item(Msg("b", "B")));
    list->AddOrUpdate(Item(Msg("a", "B", 101, "edited")));
    Tick();
    EXPECT_EQ(ListIds(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(list->VisibleRow("a")->chatContentChat->leftChatItem.msgContentTextTMP->text, "edited");
    // A known id no longer in the list (after a reset) is appended.
    list->ResetData({Item(Msg("c", "B"))}, false);
    list->AddOrUpdate(Item(Msg("a", "B")));
    EXPECT_EQ(ListIds(), (std::vector<std::string>{"c", "a"}));
}

TEST_F(ChatViewTest, ACardMessageShowsItsCardAlone) {
    field->Enter("B", 1);
    auto card = Msg("card", "B", 108, "");
    card->ChatCardElem = std::make_shared<kit::ChatCardElem>();
    card->ChatCardElem->ChatCardType = kit::ChatCardType::BattleTeam;
    card->ChatCardElem->Details = "team of B";
    list->AddOrUpdate(Item(card));
    Tick();
    ChatContent* row = list->VisibleRow("card");
    ASSERT_NE(row, nullptr);
    const auto shown = row->ShownSubContents();
    ASSERT_EQ(shown.size(), 1u);
    auto* slot = dynamic_cast<ChatCardSlot*>(shown[0]);
    ASSERT_NE(slot, nullptr);
    auto* view = dynamic_cast<BattleTeamChatCard*>(slot->cardView.Get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->detailsText->text, "team of B");
}

TEST_F(ChatViewTest, TranslationBlockLooksAndDotsLoop) {
    field->Enter("B", 1);
    list->AddOrUpdate(Item(Msg("tr", "B", 101, "hallo")));
    Tick();
    ChatTranslateAnim& block = list->VisibleRow("tr")->chatContentChat->leftChatItem.TranslateAnim();
    // Shown without a translation: neither line nor text.
    block.RestoreState(false, false, true, "x");
    EXPECT_FALSE(block.dividingLine->ActiveSelf());
    EXPECT_FALSE(block.translateText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(block.translateText->text, "");
    // Translating: loading look, the dots bouncing a third of a second apart, then a pause.
    block.RestoreState(true, false, false, {});
    EXPECT_TRUE(block.dividingLine->ActiveSelf());
    EXPECT_TRUE(block.DotsRunning());
    EXPECT_FALSE(block.translateText->GetGameObject()->ActiveSelf());
    auto dotY = [&](size_t i) { return block.loadingDots[i]->anchoredPosition.y; };
    // At 0.3333 s the first dot is at its top, the second leaves, the third waits.
    for (int f = 0; f < 20; ++f) Tick();  // 0.333 s
    EXPECT_NEAR(dotY(0), 10.0f, 0.8f);
    EXPECT_NEAR(dotY(1), 0.0f, 0.8f);
    EXPECT_EQ(dotY(2), 0.0f);
    for (int f = 0; f < 40; ++f) Tick();  // 1.0 s: the third dot at its top
    EXPECT_NEAR(dotY(2), 10.0f, 0.8f);
    EXPECT_NEAR(dotY(0), 0.0f, 0.01f);
    for (int f = 0; f < 60; ++f) Tick();  // 2.0 s: in the pause, all down
    EXPECT_NEAR(dotY(2), 0.0f, 0.01f);
    EXPECT_TRUE(block.DotsRunning());
    for (int f = 0; f < 40; ++f) Tick();  // 2.667 s: the second round's first dot up
    EXPECT_NEAR(dotY(0), 10.0f, 1.0f);
    // A layout authored with the block held out: the animations let the content back into the
    // bubble's layout, a restore gives the bubble's group the children's width again.
    block.layoutContentElement->ignoreLayout = true;
    block.messageLayoutGroup->childControlWidth = false;
    block.ShowLoading();
    Tick(2);
    EXPECT_FALSE(block.layoutContentElement->ignoreLayout);
    EXPECT_FALSE(block.messageLayoutGroup->childControlWidth);
    ChatTranslateRecord record{true, "bonjour"};
    block.RestoreFromRecord(false, true, &record);
    EXPECT_TRUE(block.messageLayoutGroup->childControlWidth);
    EXPECT_EQ(block.translateText->text, "bonjour");
    EXPECT_TRUE(block.translateText->GetGameObject()->ActiveSelf());
    block.RestoreFromRecord(false, true, nullptr);
    EXPECT_FALSE(block.translateText->GetGameObject()->ActiveSelf());
    engine::ui::LayoutGroups::RebuildImmediate(block.messageBgRect.Get());
    EXPECT_EQ(block.LayoutContentRect()->sizeDelta.x, block.messageBgRect->rect().width);
    // A shown translation, then hidden.
    block.ShowTranslation("hello");
    EXPECT_FALSE(block.DotsRunning());
    EXPECT_TRUE(block.translateText->GetGameObject()->ActiveSelf());
    block.HideTranslation();
    EXPECT_FALSE(block.dividingLine->ActiveSelf());
}

TEST_F(ChatViewTest, TranslateTapsAskOnceAndToggleTheShownTranslation) {
    sandbox::HttpServer server;
    sandbox::TranslateService service{server};
    ChatContent* row = TranslatableRow(server);
    ASSERT_TRUE(row->CanTranslate());
    ChatTranslateAnim& block = row->chatContentChat->leftChatItem.TranslateAnim();
    const float before = list->ItemSize(0);
    ASSERT_TRUE(TapTranslate(row));
    EXPECT_TRUE(ChatTranslation::IsPending("tr"));
    ASSERT_TRUE(TapTranslate(row));  // under way: nothing
    for (int i = 0; i < 500 && ChatTranslation::IsPending("tr"); ++i) {
        Tick();
        ::usleep(2000);
    }
    ASSERT_FALSE(ChatTranslation::IsPending("tr"));
    Tick(30);
    EXPECT_EQ(server.RequestCount(sandbox::TranslateService::kPath), 1u);
    EXPECT_TRUE(block.translateText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(block.translateText->text, "bonjour");
    EXPECT_GT(list->ItemSize(0), before);

    // A tap hides it; another shows it again without asking.
    ASSERT_TRUE(TapTranslate(row));
    EXPECT_FALSE(block.translateText->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(TapTranslate(row));
    EXPECT_TRUE(block.translateText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(server.RequestCount(sandbox::TranslateService::kPath), 1u);

    // An answer for a row out of view is measured when next bound.
    auto record = std::make_shared<ChatTranslation::TranslateData>();
    record->Displayable = true;
    record->TranslateMsg = std::make_shared<sw::TranslateMsg>();
    record->TranslateMsg->set_clientmsgid("gone");
    list->OnTranslated(record);
    EXPECT_TRUE(list->IsPendingMeasure("gone"));
    ChatTranslation::SetClient(nullptr);
}

// A refused, failed or unreadable translation ends the loading look at once and leaves the
// message askable: the next tap asks again.
TEST_F(ChatViewTest, AnUntranslatedMessageLeavesTheLoadingLookAndCanBeAskedAgain) {
    sandbox::HttpServer server;
    sandbox::TranslateService service{server};
    ChatContent* row = TranslatableRow(server);
    ChatTranslateAnim& block = row->chatContentChat->leftChatItem.TranslateAnim();
    const float before = list->ItemSize(0);
    const auto tapAndWait = [&] {
        ASSERT_TRUE(TapTranslate(row));
        ASSERT_TRUE(ChatTranslation::IsPending("tr"));
        for (int i = 0; i < 500 && ChatTranslation::IsPending("tr"); ++i) {
            Tick();
            ::usleep(2000);
        }
        ASSERT_FALSE(ChatTranslation::IsPending("tr"));
        Tick(30);
    };
    size_t asked = 0;
    using Mode = sandbox::TranslateService::Mode;
    for (Mode mode : {Mode::Refuse, Mode::Fail, Mode::Garbled}) {
        SCOPED_TRACE(int(mode));
        service.SetMode(mode);
        tapAndWait();
        EXPECT_EQ(server.RequestCount(sandbox::TranslateService::kPath), ++asked);
        EXPECT_FALSE(block.DotsRunning());
        EXPECT_FALSE(block.AnimationRunning());
        EXPECT_FALSE(block.dividingLine->ActiveSelf());
        EXPECT_FALSE(block.translateText->GetGameObject()->ActiveSelf());
        EXPECT_EQ(list->ItemSize(0), before);
    }
    service.SetMode(Mode::Answer);
    tapAndWait();
    EXPECT_EQ(server.RequestCount(sandbox::TranslateService::kPath), ++asked);
    EXPECT_TRUE(block.translateText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(block.translateText->text, "bonjour");
    ChatTranslation::SetClient(nullptr);
}

TEST_F(ChatViewTest, SendingRefusalsAndTheLengthLimit) {
    field->Enter("B", 1);
    struct Case {
        std::string text;
        std::string sent;  // empty: nothing sent
        std::string tip;
    };
    const std::string wide = "\xe4\xbd\xa0";  // one character above 127: counts 2
    const std::string emoji = "\xf0\x9f\x98\x80";  // outside the basic plane: counts 4, kept whole
    const std::vector<Case> cases = {
        {"", "", "label_ui_toast_message_empty"},
        {"   ", "", "label_ui_toast_message_empty"},
        {"abcdefghijk", "abcdefghij", ""},
        {wide + wide + wide + wide + wide + wide, wide + wide + wide + wide + wide, ""},
        {"abcde" + emoji + "xyz", "abcde" + emoji + "x", ""},
        {"abcdefgh" + emoji, "abcdefgh", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        websocket->sent.clear();
        TipManager::Reset();
        Type(c.text);
        field->OnSendMessage();
        const auto sent = Sent();
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].content(), c.sent);
            EXPECT_EQ(input->Text(), "");
        }
        if (!c.tip.empty()) {
            EXPECT_EQ(TipManager::Shown, std::vector<std::string>{c.tip});
        }
    }
    // An empty limit list sends nothing.
    config->chatMaxLimit.clear();
    websocket->sent.clear();
    TipManager::Reset();
    Type("hello");
    field->OnSendMessage();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"label_ui_toast_message_empty"});
}

TEST_F(ChatViewTest, RefusedTargets) {
    // A former friend, a muted clan, and the world tab without a channel.
    kit::LocalGroup clan;
    clan.GroupID = "C";
    clan.GroupType = int32_t(kit::GroupType::Clan);
    clan.MuteSwitch = 1;
    kit::GroupDB::InsertOrReplace(clan);
    struct Case {
        std::string target;
        int32_t session;
        std::string tip;
    };
    for (const Case& c : {Case{"X", 1, "label_ui_toast_17"}, Case{"C", 5, "group_mute_switch_on"}, Case{"", 8, ""}}) {
        SCOPED_TRACE(c.session);
        TipManager::Reset();
        websocket->sent.clear();
        field->Enter(c.target, c.session);
        Type("hello");
        field->OnSendMessage();
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(TipManager::Shown, c.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.tip});
        EXPECT_EQ(input->Text(), "hello");  // a refusal keeps the text
    }
    EXPECT_TRUE(kit::ChatDbUtil::GetMessageList("", 8, 10, 0).empty());
}

TEST_F(ChatViewTest, HistoryPagesNewMessagesAndFollowing) {
    // Nothing stored: the service is asked.
    field->Enter("B", 1);
    EXPECT_EQ(websocket->Requests<sw::GetChatLogReq>("chat.pull.history").size(), 1u);
    std::vector<std::shared_ptr<kit::MsgStruct>> page;
    for (int i = 10; i < 40; ++i) page.push_back(Msg("h" + std::to_string(i), "B", 101, "x", 1000 - i));
    field->LoadHistoryMessages(page);
    Tick();
    EXPECT_EQ(list->Count(), 30);
    ASSERT_GT(list->ContentSize(), list->ViewportSize());
    // An older page goes on top, its duplicates dropped, the rows in view unmoved.
    std::vector<std::shared_ptr<kit::MsgStruct>> older;
    for (int i = 5; i < 11; ++i) older.push_back(Msg("h" + std::to_string(i), "B", 101, "x", 1000 - i));
    const int last = list->Count() - 1;
    const float lastOnScreen = list->ItemStart(last) - list->ScrollOffset();
    field->LoadHistoryMessages(older);
    Tick();
    EXPECT_EQ(list->Count(), 35);
    EXPECT_EQ(ListIds().front(), "h5");
    EXPECT_NEAR(list->ItemStart(last + 5) - list->ScrollOffset(), lastOnScreen, 1.0f);

    // New messages: at the bottom the list follows; scrolled up it does not.
    const int follows = field->FollowCount();
    Receive(Message("n1", "B", self, 1, "new", (kServerSeconds - 1) * 1000));
    EXPECT_EQ(ListIds().back(), "n1");
    EXPECT_EQ(field->FollowCount(), follows + 1);
    list->SetScrollOffset(0);
    Tick();
    Receive(Message("n2", "B", self, 1, "new", (kServerSeconds - 1) * 1000));
    EXPECT_EQ(ListIds().back(), "n2");
    EXPECT_EQ(field->FollowCount(), follows + 1);
    // Other chats are ignored; a mention (106) shows.
    Receive(Message("other", "Z", self, 1, "x", kServerSeconds * 1000));
    EXPECT_EQ(list->IndexOf("other"), -1);
}

TEST_F(ChatViewTest, MentionsAndBubble) {
    kit::LocalGroup clan;
    clan.GroupID = "C";
    clan.GroupType = int32_t(kit::GroupType::Clan);
    kit::GroupDB::InsertOrReplace(clan);
    field->Enter("C", 5);
    auto theirs = Msg("g1", "B");
    theirs->SessionType = 5;
    theirs->RecvID = "C";
    ChatItemData item = Item(theirs, "Mira");
    field->OnMsgOperation(item, MsgOperation::Mention);
    EXPECT_EQ(input->Text(), "@Mira ");
    ASSERT_TRUE(field->Composed()->AtElem);
    EXPECT_EQ(field->Composed()->AtElem->AtUserList, std::vector<std::string>{"B"});
    // Deleting the closing blank drops the whole mention and its id.
    Type("@Mira");
    EXPECT_EQ(input->Text(), "");
    EXPECT_TRUE(field->Composed()->AtElem->AtUserList.empty());

    // The bubble: another's message hides revoke; a group chat offers mention, and its tap mentions.
    field->OnMessageOperation(nullptr, item);
    ChatMsgBubble* bubble = field->bubble.Get();
    EXPECT_TRUE(bubble->IsShown());
    EXPECT_FALSE(bubble->revokes[0]->ActiveSelf());
    EXPECT_TRUE(bubble->mention->ActiveSelf());
    ASSERT_TRUE(TapButton(bubble->GetGameObject(), "Mention"));
    EXPECT_EQ(input->Text(), "@Mira ");
    EXPECT_FALSE(bubble->IsShown());
    Type("");
    // A tap beside the operations closes the bubble and does nothing else.
    field->OnMessageOperation(nullptr, item);
    ASSERT_TRUE(TapButton(bubble->GetGameObject(), "Empty"));
    EXPECT_FALSE(bubble->IsShown());
    EXPECT_EQ(input->Text(), "");
    // Revoking another's message sends nothing and removes nothing.
    list->AddOrUpdate(item);
    websocket->sent.clear();
    field->OnMsgOperation(item, MsgOperation::Revoke);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(list->IndexOf("g1"), 0);

    // One to one: no mentions, and the bubble hides the mention action.
    field->Enter("B", 1);
    field->OnMsgOperation(Item(Msg("p1", "B"), "Mira"), MsgOperation::Mention);
    EXPECT_EQ(input->Text(), "");
    field->OnMessageOperation(nullptr, Item(Msg("p1", "B"), "Mira"));
    EXPECT_FALSE(bubble->mention->ActiveSelf());
    // The player's own: revoke shown; revoking sends it and removes the row.
    auto own = Msg("o1", self);
    list->AddOrUpdate(Item(own, "Me"));
    field->OnMessageOperation(nullptr, Item(own, "Me"));
    EXPECT_TRUE(bubble->revokes[0]->ActiveSelf());
    websocket->sent.clear();
    field->OnMsgOperation(Item(own, "Me"), MsgOperation::Revoke);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].contenttype(), 111);
    EXPECT_EQ(list->IndexOf("o1"), -1);
}

TEST_F(ChatViewTest, AnotherPlayersRevokeRemovesOnlyTheirOwnMessage) {
    field->Enter("B", 1);
    Receive(Message("mine", self, "B", 1, "x", kServerSeconds * 1000));
    Receive(Message("theirs", "B", self, 1, "y", kServerSeconds * 1000));
    ASSERT_EQ(ListIds(), (std::vector<std::string>{"mine", "theirs"}));
    Receive(Message("r1", "B", self, 1, "mine", kServerSeconds * 1000, 111));
    EXPECT_EQ(list->IndexOf("mine"), 0);
    Receive(Message("r2", "B", self, 1, "theirs", kServerSeconds * 1000, 111));
    EXPECT_EQ(list->IndexOf("theirs"), -1);
}

TEST_F(ChatViewTest, SendFailuresTipAndShowARow) {
    field->Enter("B", 1);
    struct Case {
        int32_t code;
        std::string tip;
    };
    int n = 0;
    for (const Case& c : {Case{220, "label_ui_toast_msg_too_frequent"}, Case{601, "label_ui_toast_17"}, Case{1009, "label_ui_toast_17"},
                          Case{500, ""}}) {
        SCOPED_TRACE(c.code);
        kitTips.clear();
        Type("hello " + std::to_string(++n));
        field->OnSendMessage();
        const auto sent = Sent();
        ASSERT_FALSE(sent.empty());
        sw::MsgDataResp resp;
        resp.set_errcode(c.code);
        resp.set_clientmsgid(sent.back().clientmsgid());
        Push("chat.send", resp.SerializeAsString());
        EXPECT_EQ(kitTips, c.tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.tip});
        const int i = list->IndexOf(sent.back().clientmsgid());
        ASSERT_GE(i, 0);
        EXPECT_EQ(list->ItemAt(i)->Message->Status, 3);
    }
    // The last failed one's resend sends it again.
    Tick();
    const std::string id = Sent().back().clientmsgid();
    ChatContent* row = list->VisibleRow(id);
    ASSERT_NE(row, nullptr);
    websocket->sent.clear();
    ASSERT_TRUE(TapButton(row->chatContentChat->rightChatItem.resendBtn.Get(), ""));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].clientmsgid(), id);
}

TEST_F(ChatViewTest, DialogTabs) {
    // Without a context: the world tab, entered with the empty target when no channel is known.
    dialog->ShowWithContext(nullptr);
    EXPECT_EQ(dialog->CurrentTab(), ChatTab::World);
    EXPECT_EQ(field->SessionType(), 8);
    EXPECT_EQ(field->SourceId(), "");
    EXPECT_TRUE(ChatDialog::IsShown(dialog->chatCanvas.Get()));
    EXPECT_EQ(dialog->chatTabButtons[0]->RedDotKey(), "MainUI.Phone.17.WorldChat");
    EXPECT_EQ(dialog->chatTabButtons[3]->RedDotKey(), "MainUI.Phone.17.");  // the notice tab's empty key
    EXPECT_TRUE(dialog->chatTabButtons[0]->Selected());

    // The clan tab without a clan, tapped.
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "Tab"));  // the first tab: the world again
    EXPECT_EQ(dialog->CurrentTab(), ChatTab::World);
    ASSERT_TRUE(dialog->chatTabButtons[1]->GetGameObject()->GetComponent<engine::ui::Button>()->Click());
    EXPECT_TRUE(dialog->noMessageView->ActiveSelf());
    EXPECT_EQ(dialog->noMessageText->text, "label_ui_no_guild");
    EXPECT_FALSE(ChatDialog::IsShown(dialog->chatCanvas.Get()));

    // Notices never show the input line.
    dialog->SelectTab(ChatTab::Tip);
    EXPECT_FALSE(ChatDialog::IsShown(dialog->chatInputCanvas.Get()));
    EXPECT_EQ(dialog->noMessageText->text, "label_ui_no_notify");

    // From a player's card: the private chat with that player, titled with the name; the app
    // button returns to the list.
    auto context = std::make_shared<ChatDialogContext>();
    context->Tab = ChatTab::PrivateChat;
    context->Title = "Mira";
    context->TargetId = "B";
    dialog->ShowWithContext(context);
    EXPECT_EQ(dialog->title->text, "Mira");
    EXPECT_EQ(field->SourceId(), "B");
    EXPECT_EQ(field->SessionType(), 1);
    dialog->OnAppBackButton();
    EXPECT_TRUE(ChatDialog::IsShown(dialog->chatListCanvas.Get()));
    EXPECT_EQ(field->SourceId(), "");
    EXPECT_EQ(dialog->title->text, "label_ui_chat_friend_title");

    // The chat panel's back button closes the chat and the dialog.
    dialog->ShowWithContext(context);
    int closed = 0;
    dialog->chatPanel->onBack = [&] { ++closed; };
    ASSERT_TRUE(TapButton(dialog->chatPanel->GetGameObject(), "Back"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(field->SourceId(), "");
}

// The conversation list, the empty view, the message bubble and the quote lines are made the
// first time they are shown: nothing of them before (not even on a change they would show), then
// what the dialog shows when they were made with it.
TEST_F(ChatViewTest, PartsNotYetShownAreMadeWhenFirstShown) {
    dialog->ShowWithContext(nullptr);
    Tick();
    EXPECT_FALSE(dialog->conversationPanel);
    EXPECT_FALSE(dialog->noMessageView);
    EXPECT_FALSE(field->bubble);
    EXPECT_FALSE(input->quoteGroup);
    Receive(Message("p1", "B", self, 1, "hi there", (kServerSeconds - 1) * 1000));
    Tick();
    EXPECT_FALSE(dialog->conversationPanel);
    EXPECT_EQ(dialog->chatListCanvas->GetTransform()->ChildCount(), 0);

    // The private tab: the list of the stored conversations; a row's tap opens its chat.
    dialog->SelectTab(ChatTab::PrivateChat);
    ConversationPanel* panel = dialog->conversationPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(ChatDialog::IsShown(dialog->chatListCanvas.Get()));
    ASSERT_EQ(panel->Rows().size(), 1u);
    EXPECT_EQ(panel->Rows()[0].UserID, "B");
    EXPECT_EQ(panel->Rows()[0].LatestMsg, "hi there");
    EXPECT_FALSE(panel->empty->ActiveSelf());
    Tick();
    ConversationItem* row = panel->conversationListPanel->VisibleItem(panel->Rows()[0].ConversationID);
    ASSERT_NE(row, nullptr);
    row->OnItemClick();
    EXPECT_EQ(field->SourceId(), "B");
    EXPECT_TRUE(ChatDialog::IsShown(dialog->chatCanvas.Get()));
    dialog->SelectTab(ChatTab::World);
    dialog->SelectTab(ChatTab::PrivateChat);
    EXPECT_EQ(dialog->conversationPanel.Get(), panel);

    // The clan tab without a clan: the empty view, in its place after the title.
    dialog->SelectTab(ChatTab::Club);
    ASSERT_TRUE(dialog->noMessageView);
    EXPECT_TRUE(dialog->noMessageView->ActiveSelf());
    EXPECT_EQ(dialog->noMessageText->text, "label_ui_no_guild");
    EXPECT_EQ(dialog->noMessageView->GetTransform()->GetSiblingIndex(), dialog->title->GetTransform()->GetSiblingIndex() + 1);
    dialog->SelectTab(ChatTab::World);
    EXPECT_FALSE(dialog->noMessageView->ActiveSelf());

    // The first tap on a message makes the bubble and shows it; its quote makes the input's line.
    field->Enter("B", 1);
    const ChatItemData quoted = Item(Msg("q1", "B", 101, "quote me"), "Mira");
    field->OnMessageOperation(nullptr, quoted);
    ChatMsgBubble* bubble = field->bubble.Get();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->IsShown());
    EXPECT_EQ(bubble->Item().ClientMsgID(), "q1");
    ASSERT_TRUE(TapButton(bubble->GetGameObject(), "Quote"));
    EXPECT_FALSE(bubble->IsShown());
    ASSERT_TRUE(input->quoteGroup);
    EXPECT_TRUE(input->quoteGroup->ActiveSelf());
    EXPECT_TRUE(input->quoteField->text.ends_with(": quote me")) << input->quoteField->text;
    field->OnMessageOperation(nullptr, quoted);
    EXPECT_EQ(field->bubble.Get(), bubble);

    // A row's side makes its quote under the message when it first shows one, and hides it after.
    auto* rowRoot = GameObject::Create("Row");
    ChatContent::BuildRow(*rowRoot);
    ChatContent* chatRow = rowRoot->GetComponent<ChatContent>();
    const ChatItemOperate none;
    const ChatRefreshItem noRefresh;
    chatRow->Bind(Item(Msg("plain", "B", 101, "plain")), none, noRefresh);
    ChatContentChatItem& side = chatRow->chatContentChat->leftChatItem;
    EXPECT_FALSE(side.quoteBg);
    const float plainHeight = chatRow->MeasureHeight();
    auto reply = Msg("reply", "B", 114, "a reply");
    reply->QuoteElem = std::make_shared<kit::QuoteElem>();
    reply->QuoteElem->QuoteMessage = quoted.Message;
    chatRow->Bind(Item(reply), none, noRefresh);
    ASSERT_TRUE(side.quoteBg);
    EXPECT_TRUE(side.quoteBg->ActiveSelf());
    EXPECT_EQ(side.quoteTextTMP->text, "quote me");
    EXPECT_EQ(side.quoteBg->GetTransform()->GetSiblingIndex(),
              side.msgContentTextTMP->GetTransform()->GetSiblingIndex() + 1);
    EXPECT_GT(chatRow->MeasureHeight(), plainHeight);
    chatRow->Bind(Item(Msg("plain2", "B", 101, "plain")), none, noRefresh);
    EXPECT_FALSE(side.quoteBg->ActiveSelf());
    EXPECT_EQ(chatRow->MeasureHeight(), plainHeight);
    engine::DestroyImmediate(rowRoot);
}

// A chat opened in the dialog's first frame, before its list has started: what is handed to the
// list before it starts is kept and shown when it starts, the stored page read then joins it; a
// tab that hides the chat closes it, and a chat closed before its list starts reads no page.
TEST_F(ChatViewTest, AChatOpenedBeforeItsListStartsShowsItsRowsWhenItStarts) {
    Receive(Message("s1", "B", self, 1, "first", (kServerSeconds - 30) * 1000));
    Receive(Message("s2", "B", self, 1, "second", (kServerSeconds - 20) * 1000));
    auto* root = GameObject::Create("FreshChatDialog", dialog->GetGameObject()->GetTransform()->Parent());
    ChatDialog* fresh = ChatDialog::Build(*root);
    ChatField* freshField = fresh->Field();
    ChatList* freshList = freshField->chatList.Get();
    auto shownIds = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < freshList->Count(); ++i) out.push_back(freshList->ItemAt(i)->ClientMsgID());
        return out;
    };
    auto context = std::make_shared<ChatDialogContext>();
    context->Tab = ChatTab::PrivateChat;
    context->TargetId = "B";
    fresh->ShowWithContext(context);
    ASSERT_EQ(freshField->SourceId(), "B");
    // Not stored: a failed send, and a row the list is handed directly.
    auto failed = Msg("f1", self, 101, "not sent", 5, 3);
    freshField->OnSendMessageError(sw::MsgDataResp(), failed);
    freshList->AddOrUpdate(Item(Msg("x1", "B", 101, "gone", 4)));
    EXPECT_TRUE(freshList->Remove("x1"));
    EXPECT_EQ(shownIds(), std::vector<std::string>{"f1"});
    EXPECT_EQ(freshList->VisibleItemsCount(), 0);
    Tick();
    const std::vector<std::string> ids = {"s1", "s2", "f1"};
    EXPECT_EQ(shownIds(), ids);
    ASSERT_EQ(freshList->VisibleItemsCount(), 3);
    for (const std::string& id : ids) {
        ChatContent* row = freshList->VisibleRow(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->Data().ClientMsgID(), id);
    }
    EXPECT_EQ(freshList->MeasureCount(), 3);

    // The private tab hides the chat: it is closed, a message of that chat makes no row.
    fresh->SelectTab(ChatTab::PrivateChat);
    EXPECT_EQ(freshField->SourceId(), "");
    EXPECT_EQ(freshList->Count(), 0);
    Receive(Message("s3", "B", self, 1, "third", (kServerSeconds - 3) * 1000));
    Tick();
    EXPECT_EQ(freshList->Count(), 0);
    EXPECT_EQ(freshList->VisibleItemsCount(), 0);
    engine::DestroyImmediate(root);

    // Opened and closed before its list starts: no page is read (nothing stored for Z: a read
    // would ask the service), nothing is shown.
    auto* root2 = GameObject::Create("ClosedChatDialog", dialog->GetGameObject()->GetTransform()->Parent());
    ChatDialog* closed = ChatDialog::Build(*root2);
    const size_t pulls = websocket->Requests<sw::GetChatLogReq>("chat.pull.history").size();
    context->TargetId = "Z";
    closed->ShowWithContext(context);
    closed->SelectTab(ChatTab::PrivateChat);
    Tick();
    ChatList* closedList = closed->Field()->chatList.Get();
    EXPECT_EQ(closedList->Count(), 0);
    EXPECT_EQ(closedList->VisibleItemsCount(), 0);
    EXPECT_EQ(websocket->Requests<sw::GetChatLogReq>("chat.pull.history").size(), pulls);
    engine::DestroyImmediate(root2);
}

TEST_F(ChatViewTest, TheChatAppOpensTheDialogOnThePhonesStack) {
    PhoneService::Instance().Reset();
    PhoneAppRegistry::Reset();
    PhoneTemplates::RegisterTypes();
    PhoneAppRegistry::Open(ModuleType::AniChat, false);
    auto* shown = dynamic_cast<ChatDialog*>(PhoneService::Instance().dialogStack.Top());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetGameObject()->Name(), "ChatDialog(Clone)");
    EXPECT_EQ(shown->CurrentTab(), ChatTab::World);
    PhoneService::Instance().Reset();
}

TEST_F(ChatViewTest, InviteCard) {
    auto* root = GameObject::Create("Card");
    ChatContentGuildInvite::Build(*root);
    auto* card = root->GetComponent<ChatContentGuildInvite>();
    // Bad content hides the card.
    auto bad = Msg("bad", "B", 110, "x");
    bad->OriginContent = "%%%";
    card->Bind(Item(bad), nullptr);
    EXPECT_FALSE(card->HasInvite());
    EXPECT_FALSE(root->ActiveSelf());

    root->SetActive(true);
    response::CustomMsg custom;
    custom.set_customtype(public_::CustomType_Group_Invite);
    auto* invite = custom.mutable_invitedata();
    invite->set_groupid("G1");
    invite->set_groupname("Oaks");
    invite->set_membercount(30);
    invite->set_groupprofile("face://oak");
    auto good = Msg("inv", "B", 110, "");
    good->OriginContent = engine::Base64::Encode(custom.SerializeAsString());
    card->Bind(Item(good), nullptr);
    ASSERT_TRUE(card->HasInvite());
    EXPECT_EQ(card->clanName->text, "Oaks");
    EXPECT_EQ(card->clanMember->text, "30/30");
    EXPECT_EQ(card->clanAvatar->Face(), "face://oak");
    // Another player's invitation: their head on the left.
    EXPECT_TRUE(card->leftHeadItem->ActiveSelf());
    EXPECT_FALSE(card->rightHeadItem->ActiveSelf());
    EXPECT_EQ(card->leftHead.userHead->currentUrl, "face-B");
    EXPECT_EQ(card->leftHead.userName->text, "NB");
    // Rebinding the same message loads nothing.
    const int shows = card->ClanShows();
    card->Bind(Item(good), nullptr);
    EXPECT_EQ(card->ClanShows(), shows);
    // The clan's own information, once it arrives, replaces the invitation's.
    kit::LocalGroup oaks;
    oaks.GroupID = "G1";
    oaks.GroupName = "Old Oaks";
    oaks.FaceURL = "face://old-oak";
    oaks.MemberCount = 29;
    kit::GroupDB::SaveGroupInfoCache(oaks, {});
    auto full = std::make_shared<kit::LocalGroupFull>();
    full->LocalGroup = oaks;
    if (auto& group = kit::SocialController::Instance().group) {
        group->listener->OnGroupInfoReq.Invoke(nullptr, std::nullopt);  // no record: nothing
        EXPECT_EQ(card->clanName->text, "Oaks");
        group->listener->OnGroupInfoReq.Invoke(full, std::nullopt);
        EXPECT_EQ(card->clanName->text, "Old Oaks");
        EXPECT_EQ(card->clanMember->text, "29/30");
        EXPECT_EQ(card->clanAvatar->Face(), "face://old-oak");
    } else {
        ADD_FAILURE() << "no group service";
    }
    // A cache change announced for another clan changes nothing; one for this clan is shown.
    oaks.MemberCount = 30;
    kit::GroupDB::SaveGroupInfoCache(oaks, {});
    Core::Model::Social::LocalGroupEx changed;
    changed.GroupID = "G2";
    SocialInfoCache::events().onGroupInfoChanged.Invoke(changed);
    EXPECT_EQ(card->clanMember->text, "29/30");
    changed.GroupID = "G1";
    SocialInfoCache::events().onGroupInfoChanged.Invoke(changed);
    EXPECT_EQ(card->clanMember->text, "30/30");

    // Join at the limit: full; one below: the join request; in a clan: already in one.
    std::vector<ws_proto::Req> sent;
    DefaultSocialRequest::EnqueueFunc = [&](ws_proto::Req r) { sent.push_back(std::move(r)); };
    ASSERT_TRUE(TapButton(root, "Join"));
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"label_ui_toast_guild_full"});
    EXPECT_TRUE(sent.empty());
    config->clanMemberLimit = 31;
    TipManager::Reset();
    card->OnButtonJoin();
    EXPECT_TRUE(TipManager::Shown.empty());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sendmsgreq().event(), "social.group.join");
    kit::LocalGroup mine;
    mine.GroupID = "C";
    mine.GroupType = int32_t(kit::GroupType::Clan);
    kit::GroupDB::InsertOrReplace(mine);
    card->OnButtonJoin();
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"label_ui_toast_guild_apply_had_guild"});
    DefaultSocialRequest::EnqueueFunc = nullptr;
}

}  // namespace
