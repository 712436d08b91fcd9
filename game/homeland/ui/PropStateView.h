#pragma once
// The home interface's strip of props of one configured group: each item shows the prop's icon,
// the activated look with the time left ("∞" for an effect without end) while its effect runs,
// and a free mark while a free shop offer or its advert is available. Items hide until their
// display conditions hold; the strip hides while none shows. A tap opens the purchase dialog.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/kit/UiEntity.h"
#include "game/kit/ViewPool.h"
#include "game/app/ConditionService.h"

namespace Core::Model::WorldV2::Resource {
struct PropCfg;
struct ResUiCndCfg;
}
namespace Core::Model::WorldV2::Effect {
struct EffectCfg;
struct EffectDataBundle;
}
namespace Core::Model::Advertise {
struct AdvertiseData;
}
namespace engine::ui {
class Image;
class Text;
}

class PropStateItem;

struct PropStateItemData {
    std::shared_ptr<::Core::Model::WorldV2::Resource::PropCfg> Prop;
    std::shared_ptr<::Core::Model::WorldV2::Resource::ResUiCndCfg> DisplayCondition;
    std::shared_ptr<::Core::Model::WorldV2::Effect::EffectCfg> Effect;
    std::function<void(PropStateItem&)> OnClick;
    std::function<void(PropStateItem&)> OnRefreshed;
};

class PropStateItem : public engine::Behaviour {
public:
    static constexpr const char* kCountdownFormat = "prop_state_item_";
    static constexpr const char* kParticleFormat = "prop_effect_activated_";
    static constexpr const char* kEndless = "\u221e";

    engine::ui::Image* normalImg = nullptr;
    engine::GameObject* freeHit = nullptr;
    engine::GameObject* activatedRoot = nullptr;
    engine::ui::Image* activatedImg = nullptr;
    engine::ui::Text* activatedText = nullptr;
    engine::Transform* activatedParticleRect = nullptr;

    // The packaged item: the normal icon, the free mark, the activated look with its time and
    // the particle's place; a tap on its button runs OnClick.
    static PropStateItem* Build(engine::Transform* parent);
    void Init(PropStateItemData model);
    void OnClick();
    void Refresh();
    const PropStateItemData& Model() const { return model_; }
    bool ConditionsMet() const;
    bool Activated() const { return activated_; }

    void OnDestroy() override;

private:
    void WatchAdvert();
    void UnwatchAdvert();
    void OnAdvertCount(int32_t);
    void RefreshEffect();
    void RefreshFree();
    void OnTick(int32_t seconds);
    void LeaveCountdown();
    std::string CountdownKey() const;

    PropStateItemData model_;
    std::shared_ptr<::Core::Model::Advertise::AdvertiseData> advert_;
    ConditionService::WatcherList watchers_;
    engine::GameObject* particle_ = nullptr;
    std::string countdownKey_;
    bool activated_ = false;
};

class PropStateView : public UiEntity {
public:
    static constexpr const char* kGoodsChangeEvent = "game.shop.goods.change";

    engine::GameObject* viewRect = nullptr;
    std::function<PropStateItem*(engine::Transform* parent)> itemPre;  // PropStateItem::Build when unset
    engine::Transform* itemContent = nullptr;
    std::string resUiPath;

    void Init();
    void OnItemClick(PropStateItem& item);
    size_t ActiveItems() const { return pool_.Active(); }
    PropStateItem* Item(size_t i) const { return i < pool_.Active() ? pool_[i] : nullptr; }
    void RefreshAll();

    void OnDestroy() override;

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    void BuildItems();
    void RefreshVisibility();
    void OnEffectsChanged();

    ViewPool<PropStateItem> pool_;
    bool poolMade_ = false;
    std::shared_ptr<::Core::Model::WorldV2::Effect::EffectDataBundle> effects_;
    uint64_t goodsSubscription_ = 0;
    bool registered_ = false;
};
