#pragma once
// The survival scene's data-made assets: the object templates of "Survival/templates"
// ("HeadTipBubble", "Tool_<key>", "summoned_stormy_entity"; children by name and the known
// components) and the character controller made from the clips of the "Actions" data and of
// "Survival/clips" (a bool and a clip per action animation).
#include <memory>

namespace engine {
struct AnimatorController;
}

class SurvivalAssets {
public:
    // Registers each template of the data that is not registered yet; returns how many it read.
    static int RegisterTemplates();
    // Shared by every character while the data it is made from stays the same.
    static std::shared_ptr<const engine::AnimatorController> CharacterController();
};
