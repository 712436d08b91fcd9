#pragma once
// The change gate every observable announces through. Passing on, an announcement runs at once on
// the caller's stack; while suppressed (a batch is being applied) the gate only collects the
// observables that changed, each once, and releases them in first-collected order when the
// outermost suppression ends. Main thread only.
#include <cstddef>
#include <exception>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"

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
            if (members_.insert(property).second) set_.push_back(property);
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
        if (suppressDepth_ > 0 || set_.empty()) return;
        Release();
    }

    static bool IsSuppressed() noexcept { return suppressDepth_ > 0; }
    static int SuppressDepth() noexcept { return suppressDepth_; }
    // Observables collected so far (for inspection).
    static size_t PendingCount() noexcept { return set_.size(); }

    // Drops a dying observable from the collected set.
    static void Forget(IBindableProperty* property) noexcept {
        if (!members_.empty() && members_.erase(property))
            for (auto& p : set_)
                if (p == property) p = nullptr;
        if (!releasingMembers_.empty() && releasingMembers_.erase(property))
            for (auto& p : releasing_)
                if (p == property) p = nullptr;
    }

private:
    static void Release() {
        // Walk a detached copy: observables collected by listeners wait for the next release.
        std::vector<IBindableProperty*> outer = std::move(releasing_);
        std::unordered_set<IBindableProperty*> outerMembers = std::move(releasingMembers_);
        releasing_ = std::move(set_);
        releasingMembers_ = std::move(members_);
        set_.clear();
        members_.clear();
        for (size_t i = 0; i < releasing_.size(); ++i) {
            IBindableProperty* p = releasing_[i];
            if (!p) continue;
            try {
                p->ReleaseEvent();
            } catch (const std::exception& e) {
                engine::Log::Exception(e);
            } catch (...) {
                engine::Log::Exception(std::current_exception());
            }
        }
        releasing_ = std::move(outer);
        releasingMembers_ = std::move(outerMembers);
    }

    static inline int suppressDepth_ = 0;
    static inline std::vector<IBindableProperty*> set_;
    static inline std::unordered_set<IBindableProperty*> members_;
    // The batch being released (an observable destroyed by a listener is nulled here).
    static inline std::vector<IBindableProperty*> releasing_;
    static inline std::unordered_set<IBindableProperty*> releasingMembers_;
};

inline IBindableProperty::~IBindableProperty() {
    PropertyObserver::Forget(this);
}

}  // namespace Vantor::Observables::Runtime
