#pragma once
// The conversation dialog: a speaker's head, name and one line at a time, typed out at 0.02 s a
// character, with a bouncing arrow once a line is complete. A tap completes the typing or moves
// on; after the last line the dialog plays its exit, closes and runs the end action.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
namespace tween {
class Tween;
}
namespace ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

struct DialogueInfo {
    std::string Name;
    std::string Text;
    std::string Head;
};

class ConversationContext : public DialogContext {
public:
    std::deque<DialogueInfo> Lines;
    std::function<void(int32_t)> OnLine;
    std::function<void()> OnEnd;
    bool ShowBackground = false;
};

class GameConversationDialog : public Dialog<ConversationContext> {
public:
    static constexpr float kSecondsPerCharacter = 0.02f;

    engine::Ref<engine::ui::Image> bg;
    engine::Ref<engine::Transform> guideTextRoot;
    engine::Ref<engine::ui::Text> guideText;
    engine::Ref<engine::ui::Image> headIcon;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::RectTransform> arrowRect;
    engine::Ref<engine::Transform> headRoot;
    engine::Ref<engine::ui::RectTransform> conversationRoot;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    bool isTyping = true;
    int32_t lineIndex = 0;
    std::deque<DialogueInfo> linesLeft;

    // Registers "Dialog/GameConversationDialog" (built in code; the full-screen "Tap" button
    // calls OnClick).
    static void RegisterTemplate();
    void OnClick();
    void Close() override;
    void OnDestroy() override;
    bool Closing() const { return closing_; }

protected:
    void Show() override;

private:
    void ShowLine();
    void BounceArrow();
    void PlayIdle();
    std::shared_ptr<engine::tween::Tween> typing_, arrow_, entry_, idle_, exit_;
    float restY_ = 0;
    bool closing_ = false;
};
