#pragma once
// The reward list popup after a clan order claim: the received items pop in one after another
// (0.1 s apart, each growing over 0.35 s with an overshoot), then the tap hint shows and a tap
// closes the list. An empty list is ready at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "proto/public/public.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
class GameObject;
namespace tween {
class Sequence;
class Tween;
enum class Ease;
}
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// The reward list dialog's context: its title and the items received.
class RewardListContext : public DialogContext {
public:
    std::string Title;
    std::vector<public_::Item> Items;
};

class RewardListDisplay : public WrappedEngineBehaviour {
public:
    static constexpr float kItemDelay = 0.1f;
    static constexpr float kItemGrow = 0.35f;
    static constexpr float kFadeTime = 0.5f;
    static constexpr float kTapHintTime = 0.3f;

    engine::Ref<engine::GameObject> iconsTra;
    engine::Ref<engine::GameObject> tapText;
    std::function<void()> onClosed;

    ~RewardListDisplay() override;
    // One view per item (named by the item's text), popping in turn.
    void ShowItems(const std::vector<std::string>& items);
    void OnClickNext();
    // Scales the tap hint to `size` over kTapHintTime, cutting short the scale before.
    void ScaleTapHint(float size, engine::tween::Ease ease);
    bool Ready() const { return ready_; }
    bool Closing() const { return closing_; }
    const std::vector<engine::Ref<engine::GameObject>>& Views() const { return views_; }

    // Overshooting ease of the pop (back out).
    static float OutBack(float t);

private:
    void OnItemsShown();
    std::vector<engine::Ref<engine::GameObject>> views_;
    std::vector<std::shared_ptr<engine::tween::Sequence>> tweens_;
    std::shared_ptr<engine::tween::Tween> tapTween_;
    bool ready_ = false;
    bool closing_ = false;
};

// The dialog of the reward list: its title over the popping items (each view shows the item's
// icon and count); a tap anywhere once they are shown dims the background away, shrinks the
// items, the hint and the title, and closes the dialog, which runs the context's close action.
class RewardListDisplayDialog : public Dialog<RewardListContext> {
public:
    static constexpr const char* kTemplate = "Dialog/RewardListDisplayDialog";
    static constexpr float kShrinkTime = 0.3f;
    static constexpr float kShrinkGap = 0.05f;

    engine::Ref<engine::GameObject> titleRoot;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Image> bgExit;
    engine::Ref<engine::ui::Text> tapText;
    engine::Ref<RewardListDisplay> display;

    ~RewardListDisplayDialog() override;
    void OnClickNext();

    static RewardListDisplayDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();

protected:
    void Show() override;

private:
    void FadeBackground(bool in);
    std::vector<std::shared_ptr<engine::tween::Sequence>> tweens_;
};
