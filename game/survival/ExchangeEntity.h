#pragma once
// The exchange house: walking in sends an exchange of what the player holds (the server trades by
// the house's list); while the player stands inside holding a good it buys, the doors open and a
// bubble shows the reward; the answer's costs are presented with their products. The top panel
// shows the list at the current sale prices.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "game/survival/TriggerRelay.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/ui/StateSwitcher.h"

namespace Core::Model::WorldV2::ElementConfig {
struct ExchangeInfo;
}
namespace engine {
class AnimationPlayer;
}
class BubbleTipDisplay;
class ExchangeHouseTopInfo;
class ItemStorageSet;
class TriggerPointView;

enum class ExchangeState : int32_t { Default = 0, Open = 1 };

// Plays the door transitions on the house model's clip player.
class ExchangeAnimMixer : public engine::Behaviour {
public:
    engine::AnimationPlayer* mixer = nullptr;
    engine::AnimationClip close{"close", 1, {}}, open{"open", 1, {}};
    float closeFade = 0.25f, openFade = 0.25f;
    void Open();
    void Close();
};

// The house's look per state (one per `ExchangeState`); a switch plays the matching door
// transition.
class ExchangeStateSwitcher : public StateSwitcher {
public:
    ExchangeAnimMixer* exchange = nullptr;

protected:
    void OnSwitched(int index) override;
};

class ExchangeAnimStageController : public engine::Behaviour, public ITriggerListener {
public:
    BubbleTipDisplay* bubble = nullptr;
    ExchangeStateSwitcher* stateSwitcher = nullptr;
    int32_t eleId = 0;
    std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ExchangeInfo> exchangeInfo;
    bool playerInside = false;
    ExchangeState state = ExchangeState::Default;

    void OnInit(int32_t elementId, std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ExchangeInfo> info);
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void RefreshState();
    ExchangeState ComputeState() const;
    void OnDestroy() override;
    ExchangeAnimStageController();
    ~ExchangeAnimStageController() override;

private:
    void RefreshBubbleIcon();
    void Unwatch();
    std::unique_ptr<ItemStorageSet> itemSubscription_;
};

class ExchangeEntity : public EleEntity, public ITriggerListener, public IOperateRespHandler, public IUnlockEffect {
public:
    ExchangeHouseTopInfo* topInfo = nullptr;
    engine::Transform* interactPoint = nullptr;
    TriggerPointView* triggerPointView = nullptr;
    ExchangeAnimStageController* animStageController = nullptr;
    std::string exchangeSound = "shop";

    // Whether the player owns a unit of any good of the list.
    static bool OwnsAnyGood(const ::Core::Model::WorldV2::ElementConfig::ExchangeInfo* info);
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) override;
    void PlayUnlock() override;

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    void OnPriceBuffChanged();
    std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ExchangeInfo> Exchange() const;
    bool priceSubscribed_ = false;
};
