#pragma once
// The opening of treasure boxes: the box flies in from where it was earned, lands, waits for a
// tap (and for its rewards when they are not known yet), opens with its animation and throws the
// configured contents of every given box to fixed slots, where they count up and bob; a second
// tap sends everything away and closes the dialog. At most seven rewards fly; the rest are logged.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "proto/public/public.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
class RewardDisplayItem;

class TreasureRewardContext : public DialogContext {
public:
    engine::Vector3 StartPosition;
    engine::Vector2 StartSize;
    int32_t BoxId = 0;
    std::vector<public_::Item> Rewards;
    bool RewardsReady = true;
    std::string Title;
};

enum class TreasureBoxState : int32_t { Start = 0, Idle = 1, Open = 2, OpenOver = 3, OnOverAnim = 4 };

class BoxAnimEvent : public engine::Behaviour {
public:
    std::function<void()> OnBoxOpen;
    void OnAnimBoxOpen();
    void OnAnimJump();
    void OnAnimLand();
};

class RewardBoxController : public engine::Behaviour {
public:
    static constexpr const char* kOpen = "Open";
    static constexpr const char* kIdle = "Idle";
    BoxAnimEvent* animEvent = nullptr;
    engine::Animator* controller = nullptr;

    void PlayIdle();
    void PlayOpen(std::function<void()> onOpened);
};

class RewardItemView : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "Room/RewardItemView";
    static void RegisterTemplate();

    RewardDisplayItem* item = nullptr;
    engine::ui::Text* numText = nullptr;
    public_::Item reward;
    engine::tween::TweenPtr floatTween;

    void FlyIn(const public_::Item& r, const engine::Vector3& target);
    void Show(const public_::Item& r);
    void MoveTo(const engine::Vector3& target);
    void CountUp();
    void StartFloat();
    void OnDestroy() override;
};

class TreasureRewardDialog : public Dialog<TreasureRewardContext> {
public:
    static constexpr const char* kDialogName = "TreasureRewardDialog";
    static constexpr int kSlotCount = 25;
    static constexpr size_t kMaxRewards = 7;
    // Registers "Dialog/TreasureRewardDialog" (built in code) unless registered.
    static void RegisterTemplate();
    // The slot indices of a layout of `count` rewards, in reward order (none beyond seven).
    static std::vector<int> LayoutSlots(size_t count);

    engine::ui::Image* bgExit = nullptr;
    engine::Transform* iconsTra = nullptr;
    std::vector<engine::Transform*> rewardTras;
    engine::ui::Button* tapButton = nullptr;
    engine::ui::Text* tapText = nullptr;
    engine::ui::RectTransform* boxRoot = nullptr;
    engine::ui::Text* tileText = nullptr;
    engine::GameObject* titleRoot = nullptr;
    std::string itemPre = RewardItemView::kTemplate;
    std::vector<engine::Transform*> slots;
    std::vector<RewardItemView*> views;
    float flyHeight = 3;
    float flyDuration = 1;
    engine::GameObject* openLoopEff = nullptr;
    engine::GameObject* openOnceEff = nullptr;
    RewardBoxController* box = nullptr;
    TreasureBoxState state = TreasureBoxState::Start;
    engine::tween::TweenPtr tapTween;
    engine::tween::TweenPtr closeSequence;
    float boxScale = 1;
    bool arrived = false;
    float fadeDuration = 0.5f;

    void AddRewards(const std::vector<public_::Item>& items);
    void OnClickNext();
    void Show() override;
    void OnDestroy() override;

private:
    void FadeBackground(bool in);
    void CreateBox();
    void ShowTitle();
    void FlyBoxIn();
    void OnBoxLanded();
    void EnableTap();
    void ScaleTapText(float scale, engine::tween::Ease ease);
    void OnBoxOpened();
    void SpawnRewards();
    void PlayClose();
};
