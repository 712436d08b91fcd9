#pragma once
// The speech bubble over a character's head and the emoji over a character. The bubble lies under
// the home canvas's head-point root, follows a point of its character on screen and shrinks with
// the camera's distance; it shows a message, an item that cannot be collected or a full storage.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
namespace ui {
class CanvasGroup;
class Image;
class Sprite;
class Text;
}  // namespace ui
namespace tween {
class Sequence;
}
}  // namespace engine
namespace CoreGamePlay::Peripheral::View::HomeMainUI::HeadBubble::Scripts {
class HeadTipStars;
}

enum class EmojiType : int32_t { SayHi = 0, Win = 1, Fail = 2, Random = 4 };

// The emoji over a character, facing the world camera: a fishing result (a failure or a success
// face) for 1 s, a working emoji or a greeting for 3 s. It rises and fades in, holds, then sinks
// and fades out; a request while one is up only changes the sprite and the hold time.
class HeadTipEmoji : public engine::Behaviour {
public:
    using Sprites = std::vector<std::shared_ptr<engine::ui::Sprite>>;
    engine::Ref<engine::ui::Image> showEmoji;
    Sprites emojis;
    Sprites fishResultEmojis;  // [0], [1] failure faces, [3], [4] success faces
    Sprites workEmojis;
    float fadeDuration = 1.0f;
    float moveDuration = 0.5f;
    engine::Vector3 emojiStartPosition{0, -30, 0};
    bool showing = false;
    std::shared_ptr<engine::tween::Sequence> sequence;
    float holdTime = 0;

    void Show(EmojiType type);
    void Update() override;
    void OnDestroy() override;

private:
    void Play();
    void FadeOut();
};

enum class HeadTipState : int32_t { None = 0, Message = 1, NoCollect = 2, StorageFull = 3 };

class HeadTipNoCollectInfo : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> itemIcon;
    int32_t itemKey = 0;
    void SetItem(int32_t itemKey);
};

class HeadTipStorageFull : public engine::Behaviour {
public:
    int32_t itemId = 0;
};

class HeadTipBubble : public engine::Behaviour {
public:
    static constexpr float kFade = 0.2f, kMessageHold = 2.0f;

    engine::Ref<engine::Transform> scaleRoot;
    engine::Ref<engine::ui::CanvasGroup> animRootCanvasGroup;
    engine::Ref<engine::GameObject> textRoot;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<HeadTipNoCollectInfo> bubbleNoCollectInfo;
    engine::Ref<HeadTipStorageFull> storageFull;
    engine::Ref<CoreGamePlay::Peripheral::View::HomeMainUI::HeadBubble::Scripts::HeadTipStars> tipStars;

    void Init(engine::Transform* follow);
    void Release();
    // Nothing for an empty message or an inactive bubble; otherwise moves into place, fades in,
    // holds 2 s and fades out.
    void Show(const std::string& message);
    // Shows the state until Hide, or for `displayTime` seconds of real time when above 0.
    void Show(int32_t itemId, HeadTipState state, float displayTime);
    void Hide();
    // Appears with the star row of the player's animal `animalId`; the row goes off with the next
    // disappearance.
    void ShowStars(int32_t animalId);
    void SetText(const std::string& message);
    void SetState(HeadTipState state);
    HeadTipState State() const { return state_; }
    engine::Transform* Following() const { return follow_.Get(); }
    bool Visible() const;
    // Whether the bubble is up or appearing (false from the start of its fade-out).
    bool Showing() const { return showing_; }
    const std::string& Message() const { return message_; }
    // The display time of the last state shown (0 or below: until Hide).
    float DisplayTime() const { return displayTime_; }

    // The bubble's parts under `root`: the animated root with its canvas group, the text, the
    // no-collect item, the full-storage mark and the star row.
    static HeadTipBubble* Build(engine::GameObject& root);

    // The scale at distance `d` from the camera whose reference distance is `reference`: 0.997 at
    // the reference, 0.026 less per unit beyond, never below 0 (a negative scale mirrors).
    static float DistanceScale(float d, float reference);

    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Appear();
    void Disappear();
    void FollowTarget();
    void ScaleByDistance();
    void KillSequence(bool complete);
    engine::Ref<engine::Transform> follow_;
    std::shared_ptr<engine::tween::Sequence> sequence_;
    std::shared_ptr<engine::tween::Sequence> hideTimer_;
    HeadTipState state_ = HeadTipState::None;
    std::string message_;
    float displayTime_ = 0;
    bool showing_ = false;
};
