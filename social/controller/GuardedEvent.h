#pragma once
// An event whose publication runs every handler even when one fails: a failure is logged with
// the given context and the next handler runs.
#include <exception>
#include <string>

#include "engine/base/Event.h"
#include "engine/core/Log.h"

namespace Com::Vantor::SocialSdk {

template <class... Args>
class GuardedEvent : public engine::Event<Args...> {
    using Base = engine::Event<Args...>;

public:
    template <class Describe>
    void InvokeGuarded(const Describe& describe, Args... args) const {
        typename Base::ReadGuard guard(*this);
        const auto* list = this->Snapshot();
        if (!list) return;
        for (const auto& handler : *list) {
            try {
                handler.InvokeUnchecked(args...);
            } catch (const std::exception& e) {
                engine::Log::Error("subscriber failed (" + describe() + "): " + e.what());
            } catch (...) {
                engine::Log::Error("subscriber failed (" + describe() + ")");
            }
        }
    }
};

}  // namespace Com::Vantor::SocialSdk
