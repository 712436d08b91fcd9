#pragma once
// The floating tip of a resource gain above the player's head: the icon and "+amount" (compact),
// or the old total counting up to the new one beside the gain in small green print. Each gain
// event restarts it; it follows the head while visible.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "game/items/ResGetTipEvent.h"
#include "foundation/eventbus/EngineEventBus.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class RichText;
}  // namespace engine::ui

class ResGetTip : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> sprite;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::RichText> text;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    bool isUpdatePos = true;
    static constexpr float kFollowTime = 0.1f;
    // The point followed (the player's head bind point) and the layer the tip lies in.
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::ui::RectTransform> headLayer;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnResGet(const ResGetTipEvent& e);

    static std::string FormatGain(int64_t total, int64_t gain);
    static std::string FormatTotal(int64_t amount);
    // The counter of the running-total form.
    int64_t counted = 0;

private:
    void SetContent(const ResGetTipEvent& e);
    void PlayAnim(const ResGetTipEvent& e);
    void FollowPlayerHead();
    engine::tween::TweenPtr sequence_;
    // The follow: a 0.1 s glide of the anchored position towards the head's point, restarted by
    // every FollowPlayerHead (kept here, so following allocates nothing).
    struct Glide {
        engine::Vector2 from, to;
        float elapsed = 0;
        bool active = false, begun = false;
    } glide_;
    EventHandler<ResGetTipEvent> handler_{this, &ResGetTip::OnResGet};
    engine::Ref<EngineEventBus> bus_;
};
