#pragma once
// A guide step's greeting: the camera visits a non-player character, which gives a high five and
// says hello, then idles again. An id without a character does nothing.
#include <cstdint>

class NpcGreeting {
public:
    static constexpr const char* kHelloText = "label_scene_dia_hello";
    static constexpr float kDelay = 0.5f;
    // Whether the character was found (and the visit asked for).
    static bool HighFive(int32_t npcId);
};
