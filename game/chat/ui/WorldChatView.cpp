/*
 * Runs a strip of chat lines in which each new message pushes the oldest one out. History and
 * newly received messages pass through Offer, which filters and queues them, and Kick, which
 * starts PlaceNext if the strip is idle. PlaceNext pairs a queued message with a free line; once
 * all lines are in use, Scroll moves each by one slot, frees the oldest line and calls PlaceNext
 * again. busy_ stays true throughout that cycle, so only one runs at a time. Expanding and
 * collapsing the strip is a separate animation whose state is saved in UserStorage.
 */
#include "game/chat/ui/WorldChatView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "social/framework/ChatViewExt.h"
#include "game/social/SocialInfoCache.h"
#include "game/phone/PhoneService.h"
#include "game/app/UserStorage.h"
#include "game/survival/ICoreGameCanvas.h"
#include "ui/dialogs/Dialog.h"
#include "proto/game/response.pb.h"
#include "social/chat/ChatConst.h"
#include "social/chat/ChatHandler.h"
#include "social/chat/ChatNotify.h"
#include "social/chat/ChatUtil.h"
#include "social/chat/MsgStruct.h"
#include "social/controller/SocialController.h"
#include "social/conversation/ConversationDBUtil.h"

namespace CoreGamePlay::Peripheral::View::HomeMainUI::Main::Script {

namespace sk = Com::Vantor::SocialSdk;
namespace tw = engine::tween;

namespace {
constexpr int32_t kText = 101, kGroupInvite = 110;

EngineEventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    return obj && obj->MyEventBus ? obj->MyEventBus.Get() : nullptr;
}

engine::ui::RectTransform* RectOf(engine::ui::RichText* line) {
    return line ? line->GetGameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
}

void Kill(tw::TweenPtr& t) {
    if (t) t->Kill(false);
    t.reset();
}
}  // namespace

// Wraps each opening angle bracket in a noparse tag, so rich text shows it as a character. A
// nickname that contains a colour tag then appears as typed and does not recolour the line.
std::string WorldChatView::Literal(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<') {
            out += "<noparse><</noparse>";
        } else {
            out += c;
        }
    }
    return out;
}

void WorldChatView::OnRegister() {
    UiModuleEntity::OnRegister();
    Init();
}

void WorldChatView::OnUnregister() {
    UiModuleEntity::OnUnregister();
    Kill(expandSeq_);
    Kill(scrollSeq_);
    Subscribe(false);
}

void WorldChatView::Init() {
    // While the module is locked, nothing is set up: no history is loaded and no events are
    // subscribed to.
    if (!ModuleUnlock::IsModuleUnlocked(moduleType)) return;
    const int32_t stored = UserStorage::GetInt(kShowKey, 1);
    expanded_ = stored == 0 ? 0 : 1;  // anything but 0 or 1 reads as expanded
    // Position and alpha are set to the same end values that OnButtonAnim animates to.
    if (auto* root = animRoot.Get()) root->anchoredPosition = {expanded_ ? 0.f : static_cast<float>(hidePosX), 0};
    if (auto* group = textCanvasGroup.Get()) group->alpha = expanded_ ? 1.f : 0.f;
    // A strip closed mid-scroll comes back clean: nothing pending, nothing shown, not busy.
    Kill(scrollSeq_);
    queue_.clear();
    visible_.clear();
    busy_ = false;
    // Has to come after visible_ is emptied and before LoadHistory, whose Kick needs free lines in
    // the pool.
    ResetLines();
    LoadHistory();
    Subscribe(true);
}

void WorldChatView::ResetLines() {
    for (const auto& line : textList) {
        if (!line) continue;
        line->text.clear();
        // A line already in the pool must not be added again, or two messages would be given the
        // same line.
        if (std::find_if(pool_.begin(), pool_.end(), [&](const auto& p) { return p.Get() == line.Get(); }) == pool_.end())
            pool_.push_back(line);
    }
}

void WorldChatView::LoadHistory() {
    auto handler = sk::SocialController::Instance().ChatHandler_;
    if (!handler) return;
    std::vector<MsgPtr> all;
    for (const auto& conv : sk::ConversationDBUtil::GetAllLocalConversationList()) {
        // Conversations with a receive option other than 0 stay out of the strip, as they do for
        // new messages.
        if (conv.RecvMsgOpt != 0) continue;
        const std::string& source = sk::ChatConst::IsGroupChatType(conv.ConversationType) ? conv.GroupID : conv.UserID;
        for (auto& m : handler->GetHistoryMessageList(source, conv.ConversationType, 10, ""))
            if (m && m->ContentType == kText) all.push_back(m);
    }
    // Newest first, so that the cut keeps the latest; then reversed, because the queue shows its
    // front first. With three lines and send times 5, 9, 2, 7, the sort gives 9, 7, 5, 2, the cut
    // drops 2, and they are offered as 5, 7, 9.
    std::stable_sort(all.begin(), all.end(), [](const MsgPtr& a, const MsgPtr& b) { return a->SendTime > b->SendTime; });
    if (all.size() > textList.size()) all.resize(textList.size());
    std::reverse(all.begin(), all.end());
    for (const auto& m : all) Offer(m);
    Kick();
}

void WorldChatView::Subscribe(bool on) {
    if (on == subscribed_) return;
    subscribed_ = on;
    auto& controller = sk::SocialController::Instance();
    auto listener = controller.ChatNotify_ ? controller.ChatNotify_->Listener : nullptr;
    // Kept as a member so that the later removal passes the same delegate that was added.
    if (on) onNew_ = decltype(onNew_)(this, &WorldChatView::OnRecvNewMessage);
    if (listener) {
        if (on) {
            listener->OnRecvNewMessage.Add(onNew_);
        } else {
            listener->OnRecvNewMessage.Remove(onNew_);
        }
    }
    if (auto* bus = Bus()) {
        // Made afresh on both calls, so unsubscribing depends on the bus matching handlers by
        // object and method.
        EventHandler<EventChangeLanguage> language(this, &WorldChatView::OnLanguage);
        if (on) {
            bus->Subscribe<EventChangeLanguage>(language);
        } else {
            bus->Unsubscribe<EventChangeLanguage>(language);
        }
    }
}

void WorldChatView::OnRecvNewMessage(const MsgPtr& message) {
    if (!message || !ChatViewExt::IsPreviewSupportMsgType(message->ContentType)) return;
    const auto conv = sk::ConversationDBUtil::GetLocalConversation(sk::ChatUtil::GetConvIDBySessionType(message->RecvID, message->SessionType));
    // A message whose conversation is not found is let through; only a known, muted one is
    // dropped.
    if (conv && conv->RecvMsgOpt != 0) return;
    Offer(message);
    Kick();
}

// If a cycle is running, the queued message waits: the callback at the end of the scroll calls
// PlaceNext, which picks it up.
void WorldChatView::Kick() {
    if (busy_) return;
    busy_ = true;
    PlaceNext();
}

// Messages without a configured session type or with an empty preview are dropped here, before
// they could use up a line.
void WorldChatView::Offer(const MsgPtr& message) {
    if (!message || !chatSessionCfg.Find(message->SessionType)) return;
    if (PreviewText(*message).empty()) return;
    queue_.push_back(message);
}

std::string WorldChatView::PreviewText(const sk::MsgStruct& message) {
    if (message.ContentType == kGroupInvite) {
        auto invite = ChatViewExt::GetInviteData(message);
        // Without invite data the preview is empty, which makes Offer drop the message.
        if (!invite) return {};
        return engine::Localization::Format(invite->simplekey(), invite->groupname());
    }
    return ChatViewExt::GetContentText(message);
}

// The line is built from colour tags, so the nickname and preview go through Literal to keep their
// own characters from acting as markup.
std::string WorldChatView::LineText(const MsgPtr& message) const {
    if (!message) return {};
    const WorldChatCfg* cfg = chatSessionCfg.Find(message->SessionType);
    if (!cfg) return {};
    const std::string nickname = SocialInfoCache::GetUser(message->SendID).first.Nickname;
    return "<color=" + cfg->sessionColor + ">" + engine::Localization::Get(cfg->sessionLanKey) + " </color><color=#FFFFFF>" +
           Literal(nickname) + ": " + Literal(PreviewText(*message)) + "</color>";
}

float WorldChatView::Slot(size_t index) {
    if (index < contentPosY.size()) return static_cast<float>(contentPosY[index]);
    // Slots are read for every line on every scroll, so the flag limits the warning to one.
    if (!warnedSlots_) {
        warnedSlots_ = true;
        engine::Log::Warning("world chat: contentPosY has " + std::to_string(contentPosY.size()) + " slots, fewer than the " +
                             std::to_string(textList.size() + 1) + " the lines need; a missing slot is 0");
    }
    return 0;
}

// Calls itself until the lines are used up, then scrolls. With three lines, messages go to slots
// 1, 2 and 3; the scroll moves them to 0, 1 and 2, and the one at 0 is removed. Two lines then
// rest at slots 1 and 2, and the next message enters at 3, so three lines need four slots.
void WorldChatView::PlaceNext() {
    if (queue_.empty() || pool_.empty()) {
        // With nothing to show or no free line the cycle ends, and the next Kick may start a new
        // one.
        busy_ = false;
        return;
    }
    MsgPtr message = queue_.front();
    queue_.pop_front();
    engine::Ref<engine::ui::RichText> line = pool_.front();
    pool_.erase(pool_.begin());
    if (line) line->text = LineText(message);
    visible_.push_back({line, message});
    const size_t v = visible_.size();
    if (auto* rect = RectOf(line.Get())) rect->anchoredPosition = {0, Slot(v)};
    if (v < textList.size()) {
        PlaceNext();
    } else {
        Scroll();
    }
}

void WorldChatView::Scroll() {
    Kill(scrollSeq_);
    auto seq = tw::NewSequence();
    for (size_t i = 0; i < visible_.size(); ++i) {
        auto* rect = RectOf(visible_[i].line.Get());
        if (!rect) continue;
        const float y = Slot(i);
        auto move = tw::ToFloat([rect] { return rect->anchoredPosition.y; }, [rect](const float& v) { rect->anchoredPosition.y = v; }, y, animTime);
        move->SetEase(tw::Ease::Linear);
        seq->Join(move);
    }
    // The callback checks this reference before touching the view, which may be gone by the time
    // the scroll ends.
    engine::Ref<WorldChatView> self(this);
    seq->AppendCallback([self] {
        if (!self || self->visible_.empty()) return;
        ValidTextStruct oldest = self->visible_.front();
        // The oldest entry is removed only after the movement, so its text stays readable until it
        // reaches slot 0.
        self->visible_.erase(self->visible_.begin());
        if (oldest.line) {
            oldest.line->text.clear();
            self->pool_.push_back(oldest.line);
        }
        self->PlaceNext();
    });
    // The tweens hold raw rect pointers, so the sequence is tied to the lifetime of the view's
    // object.
    seq->SetLink(GetGameObject());
    scrollSeq_ = seq;
}

// Only lines on display need rebuilding, from the message stored beside each. Queued messages get
// their text when they are placed, already in the new language.
void WorldChatView::OnLanguage(const EventChangeLanguage&) {
    for (auto& v : visible_)
        if (v.line) v.line->text = LineText(v.message);
}

void WorldChatView::OnButtonAnim() {
    // Depends on Init having reduced the stored value to 0 or 1; a 2 would turn into -1 here.
    expanded_ = 1 - expanded_;
    // The new tweens start from the current position and alpha, so a second press in mid-animation
    // turns around from where the strip is.
    Kill(expandSeq_);
    auto seq = tw::NewSequence();
    auto* root = animRoot.Get();
    auto* group = textCanvasGroup.Get();
    auto slide = [root](float x) {
        return tw::ToFloat([root] { return root->anchoredPosition.x; }, [root](const float& v) { root->anchoredPosition.x = v; }, x, 0.3f);
    };
    auto fade = [group](float a) {
        auto f = tw::ToFloat([group] { return group->alpha; }, [group](const float& v) { group->alpha = v; }, a, 0.1f);
        f->SetEase(tw::Ease::Linear);
        return f;
    };
    // The text is visible only while the strip is out: opening slides for 0.3 s and then fades in
    // for 0.1 s, closing does the two in reverse order.
    if (expanded_) {
        if (root) seq->Append(slide(0));
        if (group) seq->Append(fade(1));
    } else {
        if (group) seq->Append(fade(0));
        if (root) seq->Append(slide(static_cast<float>(hidePosX)));
    }
    seq->SetLink(GetGameObject());
    expandSeq_ = seq;
    // Saved at once and not when the animation ends, so the next Init starts in the chosen state
    // even if the tween was cut short.
    UserStorage::SetInt(kShowKey, expanded_);
}

void WorldChatView::OnButtonShowChat() {
    auto& phone = PhoneService::Instance();
    // The phone is opened first if it is not yet shown; the chat dialog is then stacked in either
    // case.
    if (!phone.isShown) {
        if (auto* canvas = GetGameObject()->GetComponentInParent<ICoreGameCanvas>()) canvas->OnButtonShowPhone();
    }
    phone.dialogStack.Show("ChatDialog", static_cast<int32_t>(DialogShowOption::kStack));
}

}  // namespace CoreGamePlay::Peripheral::View::HomeMainUI::Main::Script
