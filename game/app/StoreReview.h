#pragma once
// The store's in-app review after a top rating: the review information is requested, then the
// store's sheet shown with it; each outcome goes to analytics ("button_click"), nothing is
// retried and the player sees nothing of a failure.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tasks/Task.h"

class StoreReview {
public:
    // Runs `before` (when given), then the review routine; `ignored` is not called.
    static void StartReview(std::function<void()> before = nullptr, std::function<void()> ignored = nullptr);
    static engine::Task<void> ReviewRoutine();
    // The rate-us dialogs report the chosen rating here; nothing is done with it.
    static void RecordRating(const std::string& text, int32_t rating);
};
