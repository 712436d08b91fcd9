#pragma once
// A plain notice of the farm prompt's family: its close button and its background both close it.
#include "engine/core/Ref.h"
#include "game/homeland/ui/FarmEnterDialog.h"

namespace engine::ui {
class Button;
}

class NoEnoughStarDialog : public Dialog<FarmEnterContext> {
public:
    static constexpr const char* kTemplate = "Dialog/NoEnoughStarDialog";
    engine::Ref<engine::ui::Button> closeBtn;
    engine::Ref<engine::ui::Button> bgExitBtn;
    // Registers the dialog's template (a background button under a close button) once.
    static void RegisterTemplate();
    void Start() override;
};
