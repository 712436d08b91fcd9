#pragma once
// An account's level and its progress towards the next level, from the account's experience.
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"

class WrappedSlider;
namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui
namespace Core::Model::Account {
struct AccountLevelCfg;
}

class PlayerLevelSlider : public engine::Behaviour {
public:
    static constexpr int32_t kExpItemKey = 401;
    WrappedSlider* slider = nullptr;
    engine::ui::Text* levelText = nullptr;
    engine::ui::Image* resIcon = nullptr;
    std::shared_ptr<::Core::Model::Account::AccountLevelCfg> levelCfg;

    void Awake() override;
    // An experience that no level holds leaves the view as it was (warned).
    void ShowExp(int64_t exp);
};
