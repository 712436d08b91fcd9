#pragma once
// A red dot placed on a button: binds its dot object (and the number labels below it) to a node
// of the game's red-dot tree, which then shows, hides and numbers it.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/kit/RedDotManager.h"

class RedDotInstance : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> redDotUI;

    // Binds the dot to `strNode` with an optional count callback (replacing the node's earlier
    // binding); the dot shows the node's total at once.
    void Init(std::string_view strNode, RedDotManager::OnPointNumChange callBack = {});
    const std::string& Node() const { return node_; }

private:
    std::string node_;
};
