#pragma once
// A small state machine over a fixed array of states addressed by index: Add fills the next
// slot (dropped when full), Change ignores an index outside the slots or the current one, else
// exits the current state and enters the new one. With kPrevious it remembers the state it left
// and can return to it (nothing before a first change away). Each state has, in order, Enter,
// FixedTick, Tick, LateTick (the three with the step time) and Exit.
#include <array>
#include <cstdint>
#include <memory>

class IndexedState {
public:
    virtual ~IndexedState() = default;
    virtual void Enter() {}
    virtual void FixedTick(float /*dt*/) {}
    virtual void Tick(float /*dt*/) {}
    virtual void LateTick(float /*dt*/) {}
    virtual void Exit() {}
};

template <size_t kCapacity, bool kPrevious>
class IndexedStateMachine {
public:
    void Add(std::unique_ptr<IndexedState> state) {
        if (lastIndex_ + 1 >= static_cast<int8_t>(kCapacity)) return;
        states_[static_cast<size_t>(++lastIndex_)] = std::move(state);
    }
    void Change(int32_t index) {
        if (index < 0 || index > static_cast<int32_t>(kCapacity) - 1 || index == current_) return;
        if (current_ < 0) {
            previous_ = -1;
        } else {
            if (auto* s = states_[static_cast<size_t>(current_)].get()) s->Exit();
            previous_ = current_;
        }
        current_ = static_cast<int8_t>(index);
        if (auto* s = states_[static_cast<size_t>(current_)].get()) s->Enter();
    }
    void ReturnToPrevious() requires kPrevious { Change(previous_); }
    void FixedTick(float dt) {
        if (auto* s = CurrentState()) s->FixedTick(dt);
    }
    void Tick(float dt) {
        if (auto* s = CurrentState()) s->Tick(dt);
    }
    void LateTick(float dt) {
        if (auto* s = CurrentState()) s->LateTick(dt);
    }
    int32_t Current() const { return current_; }
    int32_t Previous() const { return previous_; }
    IndexedState* CurrentState() const { return current_ < 0 ? nullptr : states_[static_cast<size_t>(current_)].get(); }
    IndexedState* At(int32_t index) const {
        return index < 0 || index > lastIndex_ ? nullptr : states_[static_cast<size_t>(index)].get();
    }

private:
    std::array<std::unique_ptr<IndexedState>, kCapacity> states_;
    int8_t lastIndex_ = -1, current_ = -1, previous_ = -1;
};
