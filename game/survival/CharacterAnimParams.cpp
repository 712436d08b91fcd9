/*
 * Defines each hash by turning the member's own identifier into the parameter string.
 */
#include "game/survival/CharacterAnimParams.h"

#include "engine/anim/Animator.h"

// Renaming a member also changes the string that is hashed, so the names have to match the
// animator's parameters exactly, case included.
#define ANIM_PARAM(name) const int32_t CharacterAnimParams::name = engine::Animator::StringToHash(#name);
ANIM_PARAM(MoveState)
ANIM_PARAM(MoveSpeed)
ANIM_PARAM(Run)
ANIM_PARAM(Felling)
ANIM_PARAM(Mining)
ANIM_PARAM(Gathering)
ANIM_PARAM(Seeding)
ANIM_PARAM(Watering)
ANIM_PARAM(Reaping)
ANIM_PARAM(Skate_Up)
ANIM_PARAM(Skate_Down)
ANIM_PARAM(IdleB)
ANIM_PARAM(IdleC)
ANIM_PARAM(IdleD)
ANIM_PARAM(IdleE)
ANIM_PARAM(IdleF)
ANIM_PARAM(HighFive)
ANIM_PARAM(Sit)
ANIM_PARAM(Dance)
ANIM_PARAM(Applaud)
ANIM_PARAM(Victory)
#undef ANIM_PARAM
