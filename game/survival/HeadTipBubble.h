#pragma once
// The head bubble and emoji over a character (least form: follow target and visibility recorded).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class HeadTipEmoji : public engine::Behaviour {
public:
    void Show(const std::string& emoji) { shown.push_back(emoji); }
    std::vector<std::string> shown;
};

class HeadTipBubble : public engine::Behaviour {
public:
    void Init(engine::Transform* follow) {
        follow_ = follow;
        visible = false;
    }
    void Release() {
        follow_ = nullptr;
        visible = false;
    }
    engine::Transform* Following() const { return follow_; }
    bool visible = false;

private:
    engine::Transform* follow_ = nullptr;
};
