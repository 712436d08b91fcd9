#pragma once
// The guide arrow that leads the player to a registered entity during guide steps (least form:
// the target, hover height and reach radius it was last shown with, and whether it shows).
#include <cstdint>

class GuideArrowManager {
public:
    struct State {
        bool shown = false;
        int32_t targetId = 0;
        float height = 0;
        float radius = 0;
        int32_t shows = 0;  // ShowArrow calls so far
    };
    static void ShowArrow(int32_t targetId, float height, float radius) {
        auto& s = Current();
        s.shown = true;
        s.targetId = targetId;
        s.height = height;
        s.radius = radius;
        ++s.shows;
    }
    static void HideArrow() {
        Current().shown = false;
        Current().targetId = 0;
    }
    static State& Current() {
        static State state;
        return state;
    }
    static void Reset() { Current() = State{}; }
};
