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

namespace engine {
class GameObject;
namespace tween {
class Sequence;
}
}  // namespace engine

class RewardListDisplay : public WrappedEngineBehaviour {
public:
    static constexpr float kItemDelay = 0.1f;
    static constexpr float kItemGrow = 0.35f;
    static constexpr float kFadeTime = 0.5f;

    engine::Ref<engine::GameObject> iconsTra;
    engine::Ref<engine::GameObject> tapText;
    std::function<void()> onClosed;

    ~RewardListDisplay() override;
    // One view per item (named by the item's text), popping in turn.
    void ShowItems(const std::vector<std::string>& items);
    void OnClickNext();
    bool Ready() const { return ready_; }
    bool Closing() const { return closing_; }
    const std::vector<engine::Ref<engine::GameObject>>& Views() const { return views_; }

    // Overshooting ease of the pop (back out).
    static float OutBack(float t);

private:
    void OnItemsShown();
    std::vector<engine::Ref<engine::GameObject>> views_;
    std::vector<std::shared_ptr<engine::tween::Sequence>> tweens_;
    bool ready_ = false;
    bool closing_ = false;
};
