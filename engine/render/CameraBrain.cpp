/*
 * Compares the live virtual camera with the one held since the last LateUpdate and, on a change,
 * restarts the blend and calls the incoming camera's listeners. The listeners sit in one list
 * shared by all brains, and an entry stays until RemoveLiveListener is called with its id.
 */
#include "engine/render/CameraBrain.h"

#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

namespace {
struct Listener {
    int32_t id;
    Ref<VirtualCamera> camera;
    CameraBrain::LiveHandler handler;
};
std::vector<Listener>& Listeners() {
    static std::vector<Listener> listeners;
    return listeners;
}
int32_t nextId = 0;

void RaiseLive(VirtualCamera* incoming, VirtualCamera* outgoing) {
    // A copy: handlers may add or remove listeners.
    std::vector<CameraBrain::LiveHandler> due;
    // Since the matching handlers are collected first, one removed by an earlier handler in the
    // same round still runs.
    for (const Listener& l : Listeners())
        if (l.camera.Get() == incoming && l.handler) due.push_back(l.handler);
    for (auto& h : due) h(incoming, outgoing);
}
}  // namespace

int32_t CameraBrain::AddLiveListener(VirtualCamera* camera, LiveHandler handler) {
    const int32_t id = ++nextId;
    Listeners().push_back({id, Ref<VirtualCamera>(camera), std::move(handler)});
    return id;
}

void CameraBrain::RemoveLiveListener(int32_t id) {
    auto& all = Listeners();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->id == id) {
            all.erase(it);
            return;
        }
}

void CameraBrain::LateUpdate() {
    if (blending_) {
        // Time advances before the change check, so a new blend starts at 0 and counts its first
        // frame on the next update.
        elapsed_ += Time::DeltaTime();
        if (elapsed_ >= duration_) blending_ = false;
    }
    VirtualCamera* live = VirtualCamera::Live();
    VirtualCamera* outgoing = active_.Get();
    if (live == outgoing) return;
    // Stored before the handlers run, so they already see the incoming camera as active.
    active_ = Ref<VirtualCamera>(live);
    elapsed_ = 0;
    duration_ = defaultBlend;
    blending_ = live && outgoing && defaultBlend > 0;
    if (live) RaiseLive(live, outgoing);
}

}  // namespace engine
