#pragma once
// The translation block under another player's chat text: a dividing line, loading dots and the
// translated text, with three looks (empty, loading, translated). ShowLoading, ShowTranslation
// and HideTranslation animate between them; RestoreState jumps to a look when a reused row is
// bound, stopping both animations first. The dots bounce one after another (a third of a second
// apart), then pause a second, without end.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
namespace ui {
class CanvasGroup;
class LayoutElement;
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace ui
namespace tween {
class Sequence;
}
}  // namespace engine
namespace Com::Vantor::SocialSdk {
struct SocialTranslateData;
}

// A translation as a plain record: whether it is shown, and its text.
struct ChatTranslateRecord {
    bool Displayable = false;
    std::string Text;
};

class ChatTranslateAnim {
public:
    static constexpr float kStepSeconds = 0.1333f;
    static constexpr float kDotSeconds = 0.3333f;
    static constexpr float kDotRise = 10.0f;
    static constexpr float kLoopPause = 1.0f;

    engine::Ref<engine::GameObject> dividingLine;
    engine::Ref<engine::ui::CanvasGroup> loadingCanvasGroup;
    std::vector<engine::Ref<engine::ui::RectTransform>> loadingDots;
    engine::Ref<engine::ui::Text> translateText;
    engine::Ref<engine::ui::RectTransform> layoutContentRect;
    engine::Ref<engine::ui::LayoutElement> layoutContentElement;
    engine::Ref<engine::ui::RectTransform> messageBgRect;
    engine::Ref<engine::ui::VerticalLayoutGroup> messageLayoutGroup;

    ~ChatTranslateAnim();

    void RestoreState(bool isTranslating, bool hasTranslation, bool shown, const std::string& text);
    void RestoreFromData(bool isTranslating, bool hasTranslation,
                         const std::shared_ptr<Com::Vantor::SocialSdk::SocialTranslateData>& data);
    void RestoreFromRecord(bool isTranslating, bool hasTranslation, const ChatTranslateRecord* record);
    void ShowLoading(std::function<void()> onComplete = nullptr);
    void ShowTranslation(const std::string& text);
    void HideTranslation();
    engine::ui::RectTransform* LayoutContentRect() const { return layoutContentRect.Get(); }

    bool AnimationRunning() const;
    bool DotsRunning() const;
    // What the block adds to its row's height.
    float Height() const;

private:
    void StopAnimations();
    void Release();
    void StartDotsLoop();
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

    std::shared_ptr<engine::tween::Sequence> mainSequence_;
    std::shared_ptr<engine::tween::Sequence> dotsSequence_;
    // The block is in the empty look RestoreState set last, and no animation has run since.
    bool empty_ = false;
};
