/*
 * Pairs an engine wait with an action that runs when the wait ends. Most methods go through the
 * coroutine After, which awaits, checks the host and then acts. The host is held by Ref and looked
 * up again after the wait, since it may have been destroyed meanwhile.
 */
#include "game/kit/DelayedActions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Waits.h"

namespace {

using engine::Task;

bool Running(const engine::Ref<engine::Behaviour>& host, bool bound) {
    if (!bound) return true;
    const engine::Behaviour* h = host.Get();
    return h && h->IsActiveAndEnabled();
}

Task<void> After(Task<void> wait, DelayedActions::Action action, engine::Ref<engine::Behaviour> host, bool bound) {
    co_await std::move(wait);
    // The host is checked once the wait is over, so with a plain delay a host switched off and on
    // again in between still gets its action.
    if (Running(host, bound) && action) action();
}

}  // namespace

Task<void> DelayedActions::DelaySeconds(float seconds, Action action, engine::Behaviour* host) {
    return After(engine::Delay(seconds, engine::DelayType::Scaled), std::move(action), engine::Ref<engine::Behaviour>(host), true);
}

Task<void> DelayedActions::WaitSecondsThen(Action action, float seconds) {
    return After(engine::Delay(seconds, engine::DelayType::Scaled), std::move(action), {}, false);
}

Task<void> DelayedActions::WaitRealtimeThen(Action action, float seconds) {
    return After(engine::Delay(seconds, engine::DelayType::Realtime), std::move(action), {}, false);
}

Task<void> DelayedActions::DelayFrames(int frames, Action action, engine::Behaviour* host) {
    // The host is not consulted on this path.
    if (frames <= 0) {
        if (action) action();
        return engine::CompletedTask();
    }
    return After(engine::DelayFrame(frames), std::move(action), engine::Ref<engine::Behaviour>(host), true);
}

Task<void> DelayedActions::DelayToEndOfFrame(Action action, engine::Behaviour* host) {
    engine::Ref<engine::Behaviour> ref(host);
    // The lambda captures nothing on purpose: a coroutine keeps its parameters in its own frame,
    // while captures would die with the temporary lambda at the end of this statement.
    return [](Action action, engine::Ref<engine::Behaviour> host) -> Task<void> {
        co_await engine::EndOfFrame();
        if (Running(host, true) && action) action();
    }(std::move(action), ref);
}

Task<void> DelayedActions::WaitWhileThen(std::function<bool()> condition, Action action, engine::Behaviour* host) {
    engine::Ref<engine::Behaviour> ref(host);
    // The host is tested first, so the condition is not called once the host is gone or off, and
    // the wait ends. An empty condition counts as holding.
    auto wait = engine::WaitWhile([condition, ref] { return Running(ref, true) && (!condition || condition()); });
    return After(std::move(wait), std::move(action), ref, true);
}
