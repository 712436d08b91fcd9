#pragma once
// One bubble over an animal or a character: an icon, a text, or (without an icon) one icon picked
// at random from `Options`, shown for `Duration` seconds at `Position` above its anchor.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

struct BubbleData {
    std::string Icon;
    std::string Text;
    float Duration = 0;
    std::vector<std::string> Options;
    engine::Vector3 Position;

    BubbleData() = default;
    BubbleData(std::string icon, std::string text, float duration, std::vector<std::string> options)
        : Icon(std::move(icon)), Text(std::move(text)), Duration(duration), Options(std::move(options)) {}
};
