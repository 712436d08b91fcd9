#pragma once
// The toast tip: one line that pops up, rises, stays for its duration and fades out on real time.
// The same text again within the quiet window (2 s counted from the whole second it was shown)
// is not repeated; every toast shown is recorded. Without a tip component in the scene only the
// record is kept.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/kit/Singleton.h"

namespace engine {
class Camera;
namespace tween {
class Tween;
}
namespace ui {
class Canvas;
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace engine

class TipManager : public EngineSingleton<TipManager> {
public:
    static inline std::function<engine::Camera*()> CameraGetter;

    static constexpr double kRepeatSeconds = 2.0;
    static constexpr float kDefaultDuration = 0.5f;
    static constexpr float kFadeOut = 1.0f;
    // The toasts shown, in order.
    static inline std::vector<std::string> Shown;

    engine::ui::Canvas* canvas = nullptr;
    engine::ui::Text* textDescrip = nullptr;
    engine::ui::CanvasGroup* tipCanvasGroup = nullptr;

    // `duration` of full visibility; 0 or less is kDefaultDuration.
    static void ShowTip(const std::string& text, float duration = 0);
    static void Reset();
    void UpdateCamera();
    void OnDestroy() override;

private:
    void Play(float duration);
    std::shared_ptr<engine::tween::Tween> sequence_;
    static inline std::string lastText_;
    static inline double lastTime_ = -1e9;  // whole seconds
};
