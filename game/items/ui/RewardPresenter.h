#pragma once
// The presentation of what the player gained: every treasure box opened in turn, every new animal
// presented in turn, then the resources flying to their displays; or, for a batch of boxes, the
// boxes in turn and a summary list. Each sequence waits for a dialog's close before its next
// step; a sequence started without waiting runs to its end on its own. Main thread only.
//
// An installed presenter takes the place of the whole `ShowRewardBox` sequence (the views' tests
// record what would be shown through it).
#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/tasks/Task.h"
#include "proto/game/response.pb.h"

class RewardPresenter {
public:
    using Items = std::vector<public_::Item>;
    using Animals = std::vector<response::AnimalInfo>;
    using Presenter = std::function<void(const Items& items, const Animals& animals, const std::string& title)>;
    // Shows the draw result of one animal, done to run when it closes; false when it cannot show.
    using AnimalResultView = bool (*)(const response::AnimalInfo& animal, std::function<void()> done);
    static constexpr int32_t kDigitalType = 1, kBoxType = 5;
    static constexpr const char* kSummaryTitleKey = "ui_party_game_general_settle_title_reward";

    static void SetPresenter(Presenter presenter) { Current() = std::move(presenter); }
    // Installed by the animals' views when the program starts.
    static void SetAnimalResultView(AnimalResultView view) { AnimalView() = view; }

    // Boxes, then animals, then the resource fly; nothing when both lists are empty.
    static engine::Task<void> ShowRewardBox(Items rewardList, Animals animalInfos, std::string title = {});
    // The sequence without animals, then onComplete (after the fly has started).
    template <class F>
        requires std::invocable<F&>
    static engine::Task<void> ShowRewardBox(Items rewardList, F onComplete, std::string title = {}) {
        return ShowThen(std::move(rewardList), std::function<void()>(std::move(onComplete)), std::move(title));
    }
    // One box alone; anything else as a summary (not awaited).
    static void ShowBoxRewards(const Items& rewardList);
    // Each box in turn, then the list of everything gained with box contents merged in.
    static engine::Task<void> BoxOpenSummary(Items rewardList);
    // Opens one box; done runs when its dialog closes, at once for anything else or a box without
    // a configuration.
    static void OpenBox(const public_::Item& item, std::function<void()> done, const std::string& title = {});
    // The draw result of one animal (no capsule reveal); done runs when it closes.
    static void ShowAnimalResult(const response::AnimalInfo& animal, std::function<void()> done);
    // Every resource of the list flies from the home screen to its display (not awaited).
    static void PlayResourceFly(const Items& rewardList);

private:
    static engine::Task<void> ShowThen(Items rewardList, std::function<void()> onComplete, std::string title);
    static Presenter& Current() {
        static Presenter presenter;
        return presenter;
    }
    static AnimalResultView& AnimalView() {
        static AnimalResultView view = nullptr;
        return view;
    }
};
