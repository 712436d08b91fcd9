// The card slot of a chat row: one card view per card type from the packaged template, rebound
// to each new message, cleared by a message without a card.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/chat/ui/ChatCards.h"
#include "social/chat/ChatConst.h"

namespace {

namespace sk = Com::Vantor::SocialSdk;
using engine::GameObject;

class ChatCardSlotTest : public ::testing::Test {
protected:
    void SetUp() override { slot = GameObject::Create("Slot")->AddComponent<ChatCardSlot>(); }
    void TearDown() override { engine::DestroyImmediate(slot->GetGameObject()); }
    static ChatItemData Item(const std::string& id, sk::ChatCardType type, const std::string& details = {}) {
        ChatItemData item;
        item.Message = std::make_shared<sk::MsgStruct>();
        item.Message->ClientMsgID = id;
        item.Message->ContentType = 108;
        if (type != sk::ChatCardType::None) {
            item.Message->ChatCardElem = std::make_shared<sk::ChatCardElem>();
            item.Message->ChatCardElem->ChatCardType = type;
            item.Message->ChatCardElem->Details = details;
        }
        return item;
    }
    std::string Shown() const {
        auto* card = dynamic_cast<BattleTeamChatCard*>(slot->cardView.Get());
        return card && card->detailsText ? card->detailsText->text : "<none>";
    }
    ChatCardSlot* slot = nullptr;
};

TEST_F(ChatCardSlotTest, OneViewPerCardTypeReboundToEachMessage) {
    EXPECT_TRUE(slot->CanShow(108));
    EXPECT_FALSE(slot->CanShow(101));
    slot->Bind(Item("m1", sk::ChatCardType::BattleTeam, "team A"), nullptr);
    ChatCardView* first = slot->cardView.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->GetTransform()->Parent(), slot->GetTransform());
    EXPECT_EQ(Shown(), "team A");
    // The same message again: nothing changes (its details are not read again).
    auto same = Item("m1", sk::ChatCardType::BattleTeam, "changed");
    slot->Bind(same, nullptr);
    EXPECT_EQ(Shown(), "team A");
    // Another battle-team message: the same view shows it.
    slot->Bind(Item("m2", sk::ChatCardType::BattleTeam, "team B"), nullptr);
    EXPECT_EQ(slot->cardView.Get(), first);
    EXPECT_EQ(Shown(), "team B");
    EXPECT_EQ(slot->GetTransform()->ChildCount(), 1);
    // No card: the shown one is cleared, none made.
    slot->Bind(Item("m3", sk::ChatCardType::None), nullptr);
    EXPECT_FALSE(slot->cardView);
    EXPECT_EQ(slot->message, nullptr);
    EXPECT_EQ(slot->GetTransform()->ChildCount(), 0);
}

TEST_F(ChatCardSlotTest, AnUnknownCardTypeShowsNoCard) {
    EXPECT_EQ(ChatCardSlot::TemplateName(sk::ChatCardType::BattleTeam), "Card/BattleTeamChatCard");
    slot->Bind(Item("m1", sk::ChatCardType(7), "x"), nullptr);
    EXPECT_FALSE(slot->cardView);
    EXPECT_EQ(slot->GetTransform()->ChildCount(), 0);
    // A message record without a message: nothing.
    slot->Bind(ChatItemData{}, nullptr);
    EXPECT_FALSE(slot->cardView);
}

}  // namespace
