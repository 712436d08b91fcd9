#pragma once
// One owned animal of the hub's grid: its name, stars and rarity, paged left and right through
// the grid's animals with wrap-around; looking at an animal clears its new mark.
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/classes2/views/AnimalViewData.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}

class AnimalDetailDialog : public Dialog<AnimalDetailContext> {
public:
    static constexpr const char* kTemplate = "Dialog/AnimalDetailDialog";

    engine::Ref<engine::ui::Text> animalName;
    engine::Ref<engine::ui::Text> starDisplay;
    int32_t rarity = 0;  // what the rarity view shows
    int32_t index = 0;
    int32_t current = 0;

    static void RegisterTemplate();
    void LeftNextClick();
    void RightNextClick();
    void ShowCurrent();

protected:
    void Show() override;

private:
    void Page(int step);
};
