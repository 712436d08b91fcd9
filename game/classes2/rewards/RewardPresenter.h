#pragma once
// The presentation of what the player gained: the reward box with the items and new animals.
// Until a presenter is installed (the reward dialog's owner), nothing is shown.
#include <functional>
#include <string>
#include <vector>

#include "proto/game/response.pb.h"

class RewardPresenter {
public:
    using Presenter = std::function<void(const std::vector<public_::Item>& items,
                                         const std::vector<response::AnimalInfo>& animals, const std::string& title)>;
    static void SetPresenter(Presenter presenter) { Current() = std::move(presenter); }
    static void ShowRewardBox(const std::vector<public_::Item>& items, const std::vector<response::AnimalInfo>& animals,
                              const std::string& title = {}) {
        if (Current()) Current()(items, animals, title);
    }

private:
    static Presenter& Current() {
        static Presenter presenter;
        return presenter;
    }
};
