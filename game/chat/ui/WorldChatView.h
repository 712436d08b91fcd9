#pragma once
// The home screen's world chat strip: the latest messages of the player's (not muted)
// conversations scroll through N text lines, one 0.2 s step per message once N − 1 lines rest;
// it slides in and out on a button (remembered per user, "chat_view_show_key") and opens the
// chat in the phone. Others' nicknames and texts are shown literally (never as markup); a
// message of an unknown conversation kind, an unpreviewable type or without preview text is
// dropped. Opening it again starts from a clean state (a close mid-scroll leaves nothing busy).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/kit/ui/UiModuleEntity.h"

namespace Com::Vantor::SocialSdk {
struct MsgStruct;
}
namespace engine::ui {
class CanvasGroup;
class RectTransform;
class RichText;
}  // namespace engine::ui
struct EventChangeLanguage;

namespace CoreGamePlay::Peripheral::View::HomeMainUI::Main::Script {

struct WorldChatCfg {
    std::string sessionColor;
    std::string sessionLanKey;
};

// The line style of each conversation kind; a kind without one is never shown.
using WorldSessionCfg = engine::Dictionary<int32_t, WorldChatCfg>;

struct ValidTextStruct {
    engine::Ref<engine::ui::RichText> line;
    std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct> message;
};

class WorldChatView : public CoreGamePlay::Peripheral::View::Basic::UiModuleEntity {
public:
    using MsgPtr = std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct>;
    static constexpr const char* kShowKey = "chat_view_show_key";

    engine::Ref<engine::ui::RectTransform> animRoot;
    int32_t hidePosX = -590;
    engine::Ref<engine::ui::CanvasGroup> textCanvasGroup;
    std::vector<engine::Ref<engine::ui::RichText>> textList;
    WorldSessionCfg chatSessionCfg;
    std::vector<int32_t> contentPosY;
    float animTime = 0.2f;

    void Init();
    void OnModuleUnlocked() override { Init(); }
    void OnButtonShowChat();
    void OnButtonAnim();
    void OnRecvNewMessage(const MsgPtr& message);
    // Appends the message when its conversation kind is configured and it has preview text.
    void Offer(const MsgPtr& message);
    std::string LineText(const MsgPtr& message) const;
    static std::string PreviewText(const Com::Vantor::SocialSdk::MsgStruct& message);
    // `text` shown as it is by the rich-text label: every "<" starts no tag.
    static std::string Literal(const std::string& text);

    bool Busy() const { return busy_; }
    int32_t Expanded() const { return expanded_; }
    const std::deque<MsgPtr>& Pending() const { return queue_; }
    const std::vector<ValidTextStruct>& Visible() const { return visible_; }

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    void ResetLines();
    void LoadHistory();
    void Subscribe(bool on);
    void PlaceNext();
    void Scroll();
    void Kick();
    float Slot(size_t index);
    void OnLanguage(const EventChangeLanguage&);

    std::deque<MsgPtr> queue_;
    int32_t expanded_ = 1;
    bool subscribed_ = false;
    bool busy_ = false;
    bool warnedSlots_ = false;
    engine::tween::TweenPtr expandSeq_, scrollSeq_;
    std::vector<engine::Ref<engine::ui::RichText>> pool_;
    std::vector<ValidTextStruct> visible_;
    engine::Delegate<void(const MsgPtr&)> onNew_;
};

}  // namespace CoreGamePlay::Peripheral::View::HomeMainUI::Main::Script
