#pragma once
// The head bubble and emoji over a character (least form: follow target, visibility and what is
// shown recorded).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

enum class EmojiType : int32_t { SayHi = 0, Win = 1, Fail = 2, Random = 4 };
enum class HeadTipState : int32_t { None = 0, Message = 1, NoCollect = 2, StorageFull = 3 };

class HeadTipEmoji : public engine::Behaviour {
public:
    void Show(const std::string& emoji) { shown.push_back(emoji); }
    void Show(EmojiType type) { types.push_back(type); }
    std::vector<std::string> shown;
    std::vector<EmojiType> types;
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
        state = HeadTipState::None;
    }
    engine::Transform* Following() const { return follow_; }
    // A text message; nothing for an empty one or while the bubble's object is inactive.
    void Show(const std::string& message) {
        if (message.empty() || !GetGameObject()->ActiveInHierarchy()) return;
        state = HeadTipState::Message;
        text = message;
        visible = true;
    }
    // An item in `tipState`; a display time above 0 hides it after that many seconds.
    void Show(int32_t item, HeadTipState tipState, float displayTime) {
        state = tipState;
        itemId = item;
        shownFor = displayTime;
        visible = true;
    }
    void Hide() {
        visible = false;
        state = HeadTipState::None;
    }
    bool visible = false;
    HeadTipState state = HeadTipState::None;
    std::string text;
    int32_t itemId = 0;
    float shownFor = 0;

private:
    engine::Transform* follow_ = nullptr;
};
