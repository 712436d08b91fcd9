#pragma once
// The carried storage's entry on the main screen: a tip bobs over it while no space is left,
// following every change of the player's item storages.
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "game/kit/UiEntity.h"

namespace engine::ui {
class RectTransform;
}

class PlayerStorageEntry : public UiEntity {
public:
    engine::Ref<engine::ui::RectTransform> fullTipRect;
    engine::Vector2 tipHome;
    bool tipBobbing = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RefreshFullTip();

private:
    engine::tween::TweenPtr bob_;
    bool watching_ = false;
};
