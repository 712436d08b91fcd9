#pragma once
// The mute switches of the world channel and the clan chat: a switch is on (1) while its
// conversation receives notifications. A press stores the toggled receive option through the
// conversation service and slides the switch; a conversation never stored keeps its switch on
// and stores nothing. Without a clan the clan row is hidden.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

namespace Com::Vantor::SocialSdk {
struct LocalConversation;
}
namespace engine {
class GameObject;
namespace ui {
class RectTransform;
}
namespace tween {
class Sequence;
}
}  // namespace engine
class WrappedSlider;

class ChatMuteSettingDialog : public DialogBase {
public:
    static constexpr const char* kTemplate = "Dialog/ChatMuteSettingDialog";
    static constexpr int32_t kWorldSession = 8;
    static constexpr int32_t kClanSession = 5;
    static constexpr float kSwitchSeconds = 0.25f;

    engine::Ref<WrappedSlider> worldSlider;
    engine::Ref<engine::ui::RectTransform> worldHandle;
    engine::Ref<engine::GameObject> clanRoot;
    engine::Ref<WrappedSlider> clanSlider;
    engine::Ref<engine::ui::RectTransform> clanHandle;
    float HandleMoveDistance = 95;

    ~ChatMuteSettingDialog() override;
    void SelectWorldBtnClick();
    void SelectClanBtnClick();
    void ShowClanSwitch();

    static ChatMuteSettingDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();

    static std::optional<Com::Vantor::SocialSdk::LocalConversation> ConversationOf(const std::string& sourceId,
                                                                                   int32_t sessionType);
    static std::optional<Com::Vantor::SocialSdk::LocalConversation> WorldConversation();
    // None without a joined clan.
    static std::optional<Com::Vantor::SocialSdk::LocalConversation> ClanConversation();
    // 1 without a conversation or while its option is 0; 0 otherwise.
    static int SwitchValue(const std::optional<Com::Vantor::SocialSdk::LocalConversation>& conversation);
    // The new receive option (2 from 0, else 0), stored; 0 (the switch stays on) and nothing
    // stored without a conversation.
    static int32_t ToggleMute(const std::optional<Com::Vantor::SocialSdk::LocalConversation>& conversation);
    // The switch's value after a press with that new option.
    static int SwitchTarget(int32_t newOption) { return newOption != 0 ? 0 : 1; }

protected:
    void Show() override;

private:
    void ShowSwitch(const std::optional<Com::Vantor::SocialSdk::LocalConversation>& conversation, WrappedSlider* slider,
                    engine::ui::RectTransform* handle);
    void SetSwitch(WrappedSlider* slider, engine::ui::RectTransform* handle, float value);
    void AnimateSwitch(WrappedSlider* slider, engine::ui::RectTransform* handle, float target);

    std::shared_ptr<engine::tween::Sequence> switchSequence_;
};
