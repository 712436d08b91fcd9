#pragma once
// Bubbles over animals: each animal shows one bubble at a time, the others wait in order. A bubble
// grows in over 0.3 s, stays for its duration (real time) and shrinks away while the next grows
// in. Bubble objects are reused, never destroyed here.
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/survival/BubbleData.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class AnimalTopBubbleItem : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "AnimalTopBubbleItem";
    // Registers the bubble's template (icon, background, message; built in code).
    static void RegisterTemplate();

    engine::ui::Image* icon = nullptr;
    engine::Transform* bg = nullptr;
    engine::ui::Text* msg = nullptr;
    std::function<void(engine::Transform*)> onComplete;
    BubbleData data;
    engine::Transform* target = nullptr;
    engine::tween::TweenPtr timer;

    void Init(const BubbleData& bubble, engine::Transform* anchor, std::function<void(engine::Transform*)> onCompleteCallback);
    void Clear();
    void OnDestroy() override;

private:
    void ShowIcon();
    void ShowMessage();
    void PlaceAtTarget();
    void StartTimer();
};

class AnimalBubbleManager : public engine::Behaviour {
public:
    static constexpr float kScaleTime = 0.3f;

    std::string itemPath = AnimalTopBubbleItem::kTemplate;
    std::map<engine::Transform*, std::deque<BubbleData>> queues;
    std::map<engine::Transform*, engine::Ref<AnimalTopBubbleItem>> showing;
    std::deque<AnimalTopBubbleItem*> freeItems;

    void ShowBubble(engine::Transform* target, const BubbleData& data);
    // Ends the animal's current bubble and shows its next one, if any.
    void ShowNext(engine::Transform* target);
    // The bubble shown over the animal, or null.
    AnimalTopBubbleItem* Showing(engine::Transform* target) const;
    // Drops the animal's queue and bubble (an animal about to go, or gone: its bubble went with it).
    void Forget(engine::Transform* target);

private:
    void HideCurrent(engine::Transform* target);
    AnimalTopBubbleItem* TakeItem();
};
