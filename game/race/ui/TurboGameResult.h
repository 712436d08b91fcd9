#pragma once
// The base of the race's result panels: hidden at creation; its exit button returns to the land
// behind a "Loading" tip, its restart button loads the race scene again. One scene change at a
// time: a second tap while one runs does nothing; a failed change closes the loading dialog,
// is logged and shows the panel again.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}

class TurboGameResult : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> exit, restart;

    void Awake() override;
    virtual void Show();
    void Hide() { GetGameObject()->SetActive(false); }
    void ExitAction();
    void RestartAction();

    // Whether a scene change of the panels is running.
    static bool Changing();
    static void ResetForTests();
};
