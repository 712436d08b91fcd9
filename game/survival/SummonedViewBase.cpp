/*
 * Maps each view state to a string literal, so the pointer stays valid for good. A new state needs
 * its own case here to get a name.
 */
#include "game/survival/SummonedViewBase.h"

const char* SummonedViewStateName(SummonedViewState state) {
    switch (state) {
        case SummonedViewState::Default: return "Default";
        case SummonedViewState::Idle: return "Idle";
        case SummonedViewState::Move: return "Move";
        case SummonedViewState::Appear: return "Appear";
        case SummonedViewState::Disappear: return "Disappear";
        case SummonedViewState::Attack: return "Attack";
    }
    return "";
}
