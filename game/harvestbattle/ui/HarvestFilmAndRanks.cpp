/*
 * Scrolls a film image by shifting its material's tiling vector every frame, and fills in one row
 * of the settlement ranking.
 */
#include "game/harvestbattle/ui/HarvestFilmAndRanks.h"

#include "engine/base/Format.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

void FilmMove::Awake() {
    engine::ui::Image* image = _image.Get();
    // The image gets its own copy, so the scrolling does not show on others that share the
    // material.
    material_ = image && image->material ? image->material->Copy() : std::make_shared<engine::Material>();
    if (image) image->material = material_;
    material_->SetVector(kTiling, tiling);
}

void FilmMove::Update() { Advance(engine::Time::DeltaTime()); }

void FilmMove::Advance(float seconds) {
    // Does nothing until Awake has made the material.
    if (!material_) return;
    const float k = seconds * r;
    tiling = engine::Vector4{tiling.x + step.x * k, tiling.y + step.y * k, tiling.z + step.z * k, tiling.w + step.w * k};
    material_->SetVector(kTiling, tiling);
}

void SettlementRankView::Init(const HarvestSettlementData::RankData& rankData, const std::string& playerUid) {
    if (auto* t = percentText.Get()) t->text = engine::Format("{0:F1}%", static_cast<double>(rankData.percent) * 100.0);
    if (auto* w = winner.Get()) w->GetGameObject()->SetActive(rankData.rank == 1);
    // Exactly one of the two backgrounds is switched on, by comparing the uids as strings.
    const bool player = rankData.uid == playerUid;
    if (auto* b = playerBg.Get()) b->GetGameObject()->SetActive(player);
    if (auto* b = aiBg.Get()) b->GetGameObject()->SetActive(!player);
}
