#pragma once
// The change gate every observable announces through. Passing on, an announcement runs at once on
// the caller's stack; while suppressed (a batch is being applied) the gate only collects the
// observables that changed, each once, and releases them in first-collected order when the
// outermost suppression ends. Each thread has a gate of its own: records made and dropped on a
// server thread never touch the main thread's.
#include <cstddef>
#include <exception>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
bool IsMainThread();
}

namespace Vantor::Observables::Runtime {

// Every observable: announce now to its listeners with its current content.
class IBindableProperty {
public:
    virtual void ReleaseEvent() = 0;

protected:
    IBindableProperty() = default;
    IBindableProperty(const IBindableProperty&) = default;
    IBindableProperty& operator=(const IBindableProperty&) = default;
    // An observable that dies while collected is dropped from the gate.
    virtual ~IBindableProperty();
};

class PropertyObserver {
public:
    // Announces that `property` changed (collected while suppressed).
    static void Invoke(IBindableProperty* property) {
        if (!property) return;
        if (suppressDepth_ > 0) {
            if (S().members.insert(property).second) S().set.push_back(property);
            return;
        }
        property->ReleaseEvent();
    }
    static void Invoke(IBindableProperty& property) { Invoke(&property); }

    // true starts (or nests) a suppression; false ends one. When the outermost one ends, every
    // collected observable announces once; a listener failure is logged and the release goes on.
    static void SuppressEvent(bool suppress) {
        if (suppress) {
            ++suppressDepth_;
            return;
        }
        if (suppressDepth_ > 0) --suppressDepth_;
        if (suppressDepth_ > 0 || S().set.empty()) return;
        Release();
    }

    static bool IsSuppressed() noexcept { return suppressDepth_ > 0; }
    static int SuppressDepth() noexcept { return suppressDepth_; }
    // Observables collected so far (for inspection).
    static size_t PendingCount() noexcept { return S().set.size(); }

    // Drops a dying observable from the collected set.
    static void Forget(IBindableProperty* property) noexcept {
        if (!S().members.empty() && S().members.erase(property))
            for (auto& p : S().set)
                if (p == property) p = nullptr;
        if (!S().releasingMembers.empty() && S().releasingMembers.erase(property))
            for (auto& p : S().releasing)
                if (p == property) p = nullptr;
    }

private:
    static void Release() {
        // Walk a detached copy: observables collected by listeners wait for the next release.
        std::vector<IBindableProperty*> outer = std::move(S().releasing);
        std::unordered_set<IBindableProperty*> outerMembers = std::move(S().releasingMembers);
        S().releasing = std::move(S().set);
        S().releasingMembers = std::move(S().members);
        S().set.clear();
        S().members.clear();
        for (size_t i = 0; i < S().releasing.size(); ++i) {
            IBindableProperty* p = S().releasing[i];
            if (!p) continue;
            try {
                p->ReleaseEvent();
            } catch (const std::exception& e) {
                engine::Log::Exception(e);
            } catch (...) {
                engine::Log::Exception(std::current_exception());
            }
        }
        S().releasing = std::move(outer);
        S().releasingMembers = std::move(outerMembers);
    }

    static inline thread_local int suppressDepth_ = 0;
    // The main thread's gate is never destroyed: observables with static lifetime may still leave
    // it at exit. Another thread's goes with the thread.
    struct State {
        std::vector<IBindableProperty*> set;
        std::unordered_set<IBindableProperty*> members;
        // The batch being released (an observable destroyed by a listener is nulled here).
        std::vector<IBindableProperty*> releasing;
        std::unordered_set<IBindableProperty*> releasingMembers;
    };
    static State& S() {
        static State* const main = new State();
        if (engine::IsMainThread()) return *main;
        thread_local State own;
        return own;
    }
};

inline IBindableProperty::~IBindableProperty() {
    PropertyObserver::Forget(this);
}

}  // namespace Vantor::Observables::Runtime
