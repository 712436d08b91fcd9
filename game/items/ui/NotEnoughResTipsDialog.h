#pragma once
// The toast telling the player that a resource is missing: a title, a message and an icon, closed
// by its back button or a click on its mask. Template "Dialog/NotEnoughResTipsDialog".
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/kit/ui/AnimatedDialog.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

struct NotEnoughResTipsContext : DialogContext {
    int32_t ResourceType = 0;  // the missing item's type
};

class NotEnoughResTipsDialog : public AnimatedDialog<NotEnoughResTipsContext> {
public:
    engine::Ref<engine::ui::Text> tile;
    engine::Ref<engine::ui::Text> tips;
    engine::Ref<engine::ui::Image> icon;

    // Registers the template once.
    static void RegisterTemplate();
    void BackClick() { Close(); }
};
