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
            Collect(S(), property);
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

    // Drops a dying observable from the collected set. A thread whose gate never collected has
    // none to look at.
    static void Forget(IBindableProperty* property) noexcept {
        State* s = state_;
        if (!s || (s->set.empty() && s->releasing.empty())) return;
        Forget(*s, property);
    }

private:
    static void Release() {
        // Walk a detached copy: observables collected by listeners wait for the next release.
        // The lists' buffers go round (collecting, releasing, spare) and keep their capacity.
        State& s = S();
        std::vector<IBindableProperty*> outer = std::move(s.releasing);
        std::unordered_set<IBindableProperty*> outerMembers = std::move(s.releasingMembers);
        s.releasing = std::move(s.set);
        s.releasingMembers = std::move(s.members);
        s.set = std::move(s.spare);
        s.set.clear();
        s.members.clear();
        for (size_t i = 0; i < s.releasing.size(); ++i) {
            IBindableProperty* p = s.releasing[i];
            if (!p) continue;
            try {
                p->ReleaseEvent();
            } catch (const std::exception& e) {
                engine::Log::Exception(e);
            } catch (...) {
                engine::Log::Exception(std::current_exception());
            }
        }
        s.spare = std::move(s.releasing);
        s.spare.clear();
        s.releasing = std::move(outer);
        s.releasingMembers = std::move(outerMembers);
    }

    static inline thread_local int suppressDepth_ = 0;
    // The main thread's gate is never destroyed: observables with static lifetime may still leave
    // it at exit. Another thread's goes with the thread.
    struct State {
        std::vector<IBindableProperty*> set;
        std::unordered_set<IBindableProperty*> members;  // of a batch of kScanned or more
        // The batch being released (an observable destroyed by a listener is nulled here).
        std::vector<IBindableProperty*> releasing;
        std::unordered_set<IBindableProperty*> releasingMembers;
        std::vector<IBindableProperty*> spare;  // an empty list with capacity for the next batch
    };
    // This thread's gate, found once per thread.
    static inline thread_local State* state_ = nullptr;
    static State& S() {
        if (State* s = state_) [[likely]]
            return *s;
        return Bind();
    }
    [[gnu::noinline]] static State& Bind() {
        static State* const main = new State();
        if (engine::IsMainThread()) return *(state_ = main);
        thread_local Own own;
        return *(state_ = &own.state);
    }
    // A small batch finds an observable already collected by looking through it; a larger one
    // keeps a set of its members from this size on.
    static constexpr size_t kScanned = 32;

    static void Collect(State& s, IBindableProperty* property) {
        if (s.set.size() < kScanned) {
            for (IBindableProperty* p : s.set)
                if (p == property) return;
            s.set.push_back(property);
            return;
        }
        if (s.members.empty()) s.members.insert(s.set.begin(), s.set.end());
        if (s.members.insert(property).second) s.set.push_back(property);
    }

    // Another thread's gate; once it is gone with its thread, dying observables find none.
    struct Own {
        State state;
        ~Own() { state_ = nullptr; }
    };
    [[gnu::noinline]] static void Forget(State& s, IBindableProperty* property) noexcept {
        Forget(s.set, s.members, property);
        Forget(s.releasing, s.releasingMembers, property);
    }
    static void Forget(std::vector<IBindableProperty*>& list, std::unordered_set<IBindableProperty*>& members,
                       IBindableProperty* property) noexcept {
        if (list.empty() || (!members.empty() && !members.erase(property))) return;
        for (auto& p : list)
            if (p == property) p = nullptr;
    }
};

inline IBindableProperty::~IBindableProperty() {
    PropertyObserver::Forget(this);
}

}  // namespace Vantor::Observables::Runtime
