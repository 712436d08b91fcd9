#pragma once
// Cards inside chat messages (content type 108): the slot of a message row keeps one card view
// per card type, made from the packaged template "Card/<type>ChatCard" and bound to each new
// message; a message without a card clears it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/chat/ChatItemData.h"
#include "social/chat/MsgStruct.h"

namespace engine::ui {
class Text;
}

// The base of a card's view: Bind keeps the message and its card, then calls the two steps.
class ChatCardView : public WrappedEngineBehaviour {
public:
    std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct> message;
    std::shared_ptr<Com::Vantor::SocialSdk::ChatCardElem> card;

    virtual void Bind(const std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct>& msg);

protected:
    virtual void OnMessageBound() = 0;
    virtual void AfterMessageBound() = 0;
};

// The battle-team card: its details on a label.
class BattleTeamChatCard : public ChatCardView {
public:
    engine::Ref<engine::ui::Text> detailsText;

protected:
    void OnMessageBound() override;
    void AfterMessageBound() override {}
};

class ChatCardSlot : public WrappedEngineBehaviour, public IChatSubContent {
public:
    static constexpr const char* kTemplatePrefix = "Card/";

    std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct> message;
    engine::Ref<ChatCardView> cardView;

    bool CanShow(int32_t contentType) const override;
    void SetActive(bool active) override;
    // `done` is not used.
    void Bind(const ChatItemData& item, std::function<void()> done) override;
    void Clear();

    // "Card/BattleTeamChatCard" for the battle-team card; empty for none.
    static std::string TemplateName(Com::Vantor::SocialSdk::ChatCardType type);

private:
    Com::Vantor::SocialSdk::ChatCardType shownType_ = Com::Vantor::SocialSdk::ChatCardType::None;
};
