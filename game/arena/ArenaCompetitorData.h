#pragma once
// One opponent card's data: the server's match player and the action of picking it.
#include <functional>
#include <memory>

namespace Core::Model::Arena {
struct ArenaMatchPlayer;
}

struct ArenaCompetitorData {
    using ArenaMatchPlayer = ::Core::Model::Arena::ArenaMatchPlayer;
    std::shared_ptr<const ArenaMatchPlayer> Player;
    std::function<void(const ArenaMatchPlayer&)> OnSelect;
};
