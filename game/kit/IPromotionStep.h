#pragma once
// One step of a stage promotion: takes the change, says whether it joins the queue, resets its
// view, then plays in and out, each calling back when done.
#include <functional>

struct ArenaScoreChange;

class IPromotionStep {
public:
    using Done = std::function<void()>;
    virtual ~IPromotionStep() = default;
    virtual void Prepare(const ArenaScoreChange& change) = 0;
    virtual bool HasStep() const = 0;
    virtual void ResetView() = 0;
    virtual void PlayEnter(Done done) = 0;
    virtual void PlayExit(Done done) = 0;
};
