/*
 * Shows the card a chat message carries, inside a slot of the message row. The slot's Bind finds
 * the card type, reuses the present view if it has that type, and otherwise makes one from the
 * type's template. The view then keeps the message and its card and fills its own labels.
 */
#include "game/chat/ui/ChatCards.h"

#include "engine/assets/TemplateData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/KitTemplateTypes.h"
#include "social/chat/ChatConst.h"
#include "social/sdk/Constant.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
sk::ChatCardType TypeOf(const sk::MsgStruct* m) {
    return m && m->ChatCardElem ? m->ChatCardElem->ChatCardType : sk::ChatCardType::None;
}
void RegisterTypes() {
    using engine::TemplateData;
    // Both registrations come before the packaged template is loaded, since that template names
    // its component types.
    RegisterKitTemplateTypes();
    if (!TemplateData::IsRegistered("BattleTeamChatCard"))
        TemplateData::RegisterComponent<BattleTeamChatCard>("BattleTeamChatCard").Ref("detailsText", &BattleTeamChatCard::detailsText);
}
}  // namespace

// ---- ChatCardView ----

void ChatCardView::Bind(const std::shared_ptr<sk::MsgStruct>& msg) {
    // Both fields are set before the two steps run, because OnMessageBound reads the card. A null
    // message gives a null card, and the battle-team card then empties its label.
    message = msg;
    card = msg ? msg->ChatCardElem : nullptr;
    OnMessageBound();
    AfterMessageBound();
}

void BattleTeamChatCard::OnMessageBound() {
    if (auto* t = detailsText.Get()) t->text = card ? card->Details : std::string();
}

// ---- ChatCardSlot ----

std::string ChatCardSlot::TemplateName(sk::ChatCardType type) {
    switch (type) {
        case sk::ChatCardType::BattleTeam: return std::string(kTemplatePrefix) + "BattleTeamChatCard";
        case sk::ChatCardType::None: break;
    }
    return {};
}

bool ChatCardSlot::CanShow(int32_t contentType) const { return contentType == sk::Constant::Card; }

void ChatCardSlot::SetActive(bool active) {
    if (auto* go = GetGameObject()) go->SetActive(active);
}

void ChatCardSlot::Clear() {
    // Destroyed at once, so the old card is gone before Bind puts another under the same slot.
    if (auto* view = cardView.Get()) engine::DestroyImmediate(view->GetGameObject());
    cardView = {};
    message.reset();
    shownType_ = sk::ChatCardType::None;
}

void ChatCardSlot::Bind(const ChatItemData& item, std::function<void()>) {
    const auto& next = item.Message;
    // Binding the same message again changes nothing, even if its content has been altered since.
    if (message && next && message->ClientMsgID == next->ClientMsgID) return;
    const sk::ChatCardType type = TypeOf(next.get());
    // Clear also forgets the message and type. A message without a card stops just after this,
    // leaving the slot empty.
    if (cardView && shownType_ != type) Clear();
    if (type == sk::ChatCardType::None) return;
    message = next;
    if (auto* view = cardView.Get()) {
        view->Bind(next);
        return;
    }
    const std::string name = TemplateName(type);
    // The static's initialiser runs the registration once, when the first view has to be made.
    static const bool registered = (RegisterTypes(), true);
    (void)registered;
    if (name.empty() || (!engine::Template::IsRegistered(name) && !engine::TemplateData::RegisterPackaged(name))) {
        engine::Log::Warning("chat card: no template for card type " + std::to_string(int32_t(type)));
        return;
    }
    engine::GameObject* copy = engine::Instantiate(engine::Template::Get(name), GetTransform());
    ChatCardView* view = copy ? copy->GetComponent<ChatCardView>() : nullptr;
    if (!view) {
        engine::Log::Warning("chat card: " + name + " carries no card view");
        // A copy without a card view is removed, so it does not stay under the slot with nothing
        // to refer to it.
        if (copy) engine::DestroyImmediate(copy);
        return;
    }
    cardView = engine::Ref<ChatCardView>(view);
    shownType_ = type;
    view->Bind(next);
}
