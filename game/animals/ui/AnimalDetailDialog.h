#pragma once
// One owned animal of the hub's grid: its model turning on a stage of its own (dragging turns
// it), its name, stars, rarity and production, paged left and right through the grid's animals
// with wrap-around; looking at an animal clears its new mark.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/animals/AnimalViewData.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}
class AnimalStarDisplay;
class AssetRarityView;
class BaseAnimalAttrTab;
class Res3DRender;
class ResRenderDragEvent;

class AnimalDetailDialog : public Dialog<AnimalDetailContext> {
public:
    static constexpr const char* kTemplate = "Dialog/AnimalDetailDialog";
    // The stage used when `res3DRenderPre` is not set: a stage with a camera of its own.
    static constexpr const char* kStageTemplate = "AnimalDetailRender";

    engine::Ref<BaseAnimalAttrTab> attrPanel;
    engine::Template res3DRenderPre;
    engine::Ref<ResRenderDragEvent> dragEvent;
    engine::Ref<engine::ui::Text> animalName;
    engine::Ref<AssetRarityView> rarity;
    engine::Ref<AnimalStarDisplay> starDisplay;
    engine::Ref<Res3DRender> render;
    int32_t index = 0;
    int32_t current = 0;

    static void RegisterTemplate();
    void LeftNextClick();
    void RightNextClick();
    void ShowCurrent();
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void EnsureRender();
    void Page(int step);
};
