#pragma once
// Two small pieces of the harvest mini-game's screens. FilmMove scrolls a decoration's film: the
// image gets a private copy of its material whose "_Tiling" vector moves by `step` x `r` a
// second. SettlementRankView is one row of the settlement's rank list: the share harvested, the
// winner's mark for rank 1 and the player's or an AI's background.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector4.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"

namespace engine {
class Material;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class FilmMove : public engine::Behaviour {
public:
    static constexpr const char* kTiling = "_Tiling";
    engine::Ref<engine::ui::Image> _image;
    float r = 0.3f;
    engine::Vector4 tiling{3.3f, 16.5f, 0, 0};
    engine::Vector4 step{0, 0, 0.3f, 0.6f};

    // The image's material copied (a fresh one without a material) and given to the image.
    void Awake() override;
    void Update() override;
    // One frame of `seconds`.
    void Advance(float seconds);
    engine::Material* Material() const { return material_.get(); }

private:
    std::shared_ptr<engine::Material> material_;
};

class SettlementRankView : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> aiBg, playerBg, winner;
    engine::Ref<engine::ui::Text> percentText, playerNameText;

    // `playerUid`: the local player's harvester id as the settlement names it.
    void Init(const HarvestSettlementData::RankData& rankData, const std::string& playerUid);
};
