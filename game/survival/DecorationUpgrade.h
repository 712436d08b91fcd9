#pragma once
// A decoration's construction site: a cost bubble the player taps to pay the next level at once.
// Paying reserves what the level still needs (required minus invested) and sends one Upgrade;
// short of it, the quick fill-up is offered for what is missing and its completion sends the
// Upgrade with isFill. A second tap before the server's answer sends nothing.
#include <memory>

#include "engine/math/Vector3.h"
#include "game/survival/TriggerRelay.h"
#include "game/homeland/BuildingUpgrade.h"

class ColliderSizeAdaptive;
struct EventChangeLanguage;
class DecorationTopInfo;

class DecorationUpgrade : public ElementUpgrade, public ITriggerListener {
public:
    ColliderSizeAdaptive* colliderSizeAdaptive = nullptr;
    DecorationTopInfo* uiRoot = nullptr;  // the cost bubble, shown while the player stands by
    static constexpr float kPopTime = 0.35f;
    static constexpr float kPopDelay = 0.3f;

    void Init(UpgradeData* model) override;
    void SetModel(std::unique_ptr<BuildingUpgradeModel> m);
    BuildingUpgradeModel* Site() const { return model_.get(); }

    // The cost bubble's tap.
    void Buy();
    bool Waiting() const { return waiting_; }
    // The server answered (or the element's record changed): a new payment may start.
    void Answered() { waiting_ = false; }
    // What the level still needs of each required item.
    UpgradeData::Amounts Need() const;
    bool CostBubbleShown() const { return bubbleShown_; }

    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void Remove();
    // The bubble's texts again in the new language.
    void OnLanguageChanged(const EventChangeLanguage&);
    void Awake() override;
    void OnDestroy() override;
    // The site's colliders, marker and picture fitted to the decoration's footprint.
    void SetColliderSize(const engine::Vector3& size);

private:
    void Commit(bool force);
    std::unique_ptr<BuildingUpgradeModel> model_;
    bool waiting_ = false;
    bool bubbleShown_ = false;
};
