/*
 * Shows and toggles the notification switches of the world channel and the clan chat. Opening the
 * dialog reads each stored conversation and sets its switch directly; a press reads it again,
 * passes the opposite option to the conversation handler and animates the switch to match. Slider
 * and handle take the same 0 to 1 value, the handle scaled by HandleMoveDistance. Both switches
 * share one running sequence.
 */
#include "game/chat/ui/ChatMuteSettingDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/components/WrappedSlider.h"
#include "game/social/SocialQueries.h"
#include "social/chat/ChatUtil.h"
#include "social/controller/SocialController.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/ConversationHandler.h"
#include "social/conversation/LocalConversation.h"
#include "social/group/LocalGroup.h"

namespace Sdk = Com::Vantor::SocialSdk;
namespace tw = engine::tween;

std::optional<Sdk::LocalConversation> ChatMuteSettingDialog::ConversationOf(const std::string& sourceId,
                                                                           int32_t sessionType) {
    // No source id means no conversation to look up, for example when the world channel's group is
    // not known.
    if (sourceId.empty()) return std::nullopt;
    return Sdk::ConversationDBUtil::GetLocalConversation(Sdk::ChatUtil::GetConvIDBySessionType(sourceId, sessionType));
}

std::optional<Sdk::LocalConversation> ChatMuteSettingDialog::WorldConversation() {
    return ConversationOf(SocialQueries::GetWorldChannelGroupId(), kWorldSession);
}

std::optional<Sdk::LocalConversation> ChatMuteSettingDialog::ClanConversation() {
    auto clan = SocialQueries::GetJoinedClan();
    if (!clan) return std::nullopt;
    // A clan without a group id passes an empty string, which ConversationOf turns into no
    // conversation.
    return ConversationOf(clan->GroupID.value_or(""), kClanSession);
}

int ChatMuteSettingDialog::SwitchValue(const std::optional<Sdk::LocalConversation>& conversation) {
    return !conversation || conversation->RecvMsgOpt == 0 ? 1 : 0;
}

int32_t ChatMuteSettingDialog::ToggleMute(const std::optional<Sdk::LocalConversation>& conversation) {
    if (!conversation) {
        engine::Log::Info("chat mute: no stored conversation, nothing changed");
        return 0;
    }
    // Any option other than 0 counts as muted and goes back to 0, so two presses on a conversation
    // stored with 1 lead to 0 and then 2, not back to 1.
    const int32_t option = conversation->RecvMsgOpt == 0 ? 2 : 0;
    if (auto& handler = Sdk::SocialController::Instance().ConvHandler)
        handler->MarkConversationRecvMsgOpt(conversation->ConversationID, option);
    // The chosen option is returned directly, so the caller can animate without reading the
    // conversation back.
    return option;
}

// ---- the dialog ----

namespace {
// Each node gets its RectTransform here, which the later RectTransform::Of calls rely on.
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
// A switch: a bar whose fill is resized by the slider, and a handle sliding over it; a press on
// the bar runs `onPress`.
void BuildSwitch(engine::GameObject& parent, const char* name, engine::Ref<WrappedSlider>& slider,
                 engine::Ref<engine::ui::RectTransform>& handle, ChatMuteSettingDialog* dialog,
                 void (ChatMuteSettingDialog::*onPress)()) {
    engine::GameObject* bar = Node(name, parent);
    engine::ui::RectTransform::Of(bar)->sizeDelta = {190, 60};
    bar->AddComponent<engine::ui::Image>();
    bar->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(dialog, onPress);
    engine::GameObject* mask = Node("Mask", *bar);
    auto* s = bar->AddComponent<WrappedSlider>();
    s->boundTransform = engine::ui::RectTransform::Of(bar);
    // The mask is the part the slider resizes, so it has to exist before the slider is wired to
    // it.
    s->rectMask = engine::ui::RectTransform::Of(mask);
    slider = engine::Ref<WrappedSlider>(s);
    handle = engine::Ref<engine::ui::RectTransform>(engine::ui::RectTransform::Of(Node("Handle", *bar)));
}
}  // namespace

ChatMuteSettingDialog::~ChatMuteSettingDialog() {
    // Killing runs the OnKill handler, which uses only captured references and values and so does
    // not touch the dialog being destroyed.
    if (switchSequence_) switchSequence_->Kill();
}

ChatMuteSettingDialog* ChatMuteSettingDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* dialog = root.AddComponent<ChatMuteSettingDialog>();
    BuildSwitch(root, "World", dialog->worldSlider, dialog->worldHandle, dialog, &ChatMuteSettingDialog::SelectWorldBtnClick);
    engine::GameObject* clan = Node("Clan", root);
    // The clan switch sits under its own node so that the whole row can be hidden at once.
    dialog->clanRoot = engine::Ref<engine::GameObject>(clan);
    BuildSwitch(*clan, "Switch", dialog->clanSlider, dialog->clanHandle, dialog, &ChatMuteSettingDialog::SelectClanBtnClick);
    return dialog;
}

void ChatMuteSettingDialog::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(root); });
}

void ChatMuteSettingDialog::Show() {
    ShowSwitch(WorldConversation(), worldSlider.Get(), worldHandle.Get());
    ShowClanSwitch();
}

void ChatMuteSettingDialog::ShowClanSwitch() {
    const bool inClan = SocialQueries::GetJoinedClan().has_value();
    if (auto* row = clanRoot.Get()) row->SetActive(inClan);
    // Without a clan the row is hidden and its switch keeps whatever value it had.
    if (inClan) ShowSwitch(ClanConversation(), clanSlider.Get(), clanHandle.Get());
}

void ChatMuteSettingDialog::ShowSwitch(const std::optional<Sdk::LocalConversation>& conversation, WrappedSlider* slider,
                                       engine::ui::RectTransform* handle) {
    SetSwitch(slider, handle, float(SwitchValue(conversation)));
}

void ChatMuteSettingDialog::SetSwitch(WrappedSlider* slider, engine::ui::RectTransform* handle, float value) {
    if (slider) slider->SetValue(value);
    // With the default distance of 95, value 1 puts the handle at x 95 and value 0 at x 0.
    if (handle) handle->anchoredPosition.x = value * HandleMoveDistance;
}

void ChatMuteSettingDialog::SelectWorldBtnClick() {
    // From option 0, ToggleMute returns 2 and the target is 0, so the switch slides off. With no
    // stored conversation it returns 0 and the target is 1, so the switch stays on.
    AnimateSwitch(worldSlider.Get(), worldHandle.Get(), float(SwitchTarget(ToggleMute(WorldConversation()))));
}

void ChatMuteSettingDialog::SelectClanBtnClick() {
    // Membership is checked again at the press, as the clan may have been left since the row was
    // shown.
    if (!SocialQueries::GetJoinedClan()) return;
    AnimateSwitch(clanSlider.Get(), clanHandle.Get(), float(SwitchTarget(ToggleMute(ClanConversation()))));
}

void ChatMuteSettingDialog::AnimateSwitch(WrappedSlider* slider, engine::ui::RectTransform* handle, float target) {
    // A press on either switch ends the slide in progress. If the other switch was moving, it
    // jumps to its own target through OnKill instead of stopping halfway.
    if (switchSequence_) switchSequence_->Kill();
    // The tweens hold references checked on each step, since the slider or handle may be destroyed
    // before the 0.25 seconds are over.
    engine::Ref<WrappedSlider> sliderRef(slider);
    engine::Ref<engine::ui::RectTransform> handleRef(handle);
    auto sequence = tw::NewSequence();
    if (slider)
        sequence->Append(tw::ToFloat([sliderRef] { return sliderRef ? sliderRef->value() : 0.0f; },
                                     [sliderRef](const float& v) { if (sliderRef) sliderRef->SetValue(v); }, target,
                                     kSwitchSeconds));
    else
        sequence->AppendInterval(kSwitchSeconds);
    // Joined, not appended, so the handle moves together with the fill; for a target of 0 it goes
    // from its current x, such as 95, to 0.
    if (handle)
        sequence->Join(tw::ToFloat([handleRef] { return handleRef ? handleRef->anchoredPosition.x : 0.0f; },
                                   [handleRef](const float& x) { if (handleRef) handleRef->anchoredPosition.x = x; },
                                   target * HandleMoveDistance, kSwitchSeconds));
    // Completed or killed, the switch ends at its own target.
    const float distance = HandleMoveDistance;
    sequence->OnKill([sliderRef, handleRef, target, distance] {
        if (sliderRef) sliderRef->SetValue(target);
        if (handleRef) handleRef->anchoredPosition.x = target * distance;
    });
    switchSequence_ = sequence;
}
