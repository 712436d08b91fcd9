/*
 * Turns the brain's live notifications into a count of waits that Update drains once blending
 * stops. Without a virtual camera on the same object, Awake registers no listener and no wait
 * starts.
 */
#include "game/kit/CameraBlendListener.h"

#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"

void CameraBlendListener::Awake() {
    auto* camera = GetGameObject()->GetComponent<engine::VirtualCamera>();
    virtualCamera_ = engine::Ref<engine::VirtualCamera>(camera);
    if (!camera) return;
    engine::Ref<CameraBlendListener> self(this);
    // The lambda holds a Ref instead of `this`, so a notification that comes after the component
    // is gone does nothing.
    listener_ = engine::CameraBrain::AddLiveListener(camera, [self](engine::VirtualCamera*, engine::VirtualCamera*) {
        if (CameraBlendListener* l = self.Get()) l->OnCameraLive();
    });
}

void CameraBlendListener::OnDestroy() {
    if (listener_) engine::CameraBrain::RemoveLiveListener(listener_);
    listener_ = 0;
    waiting_ = 0;
}

void CameraBlendListener::OnCameraLive() {
    if (!WaitBlendComplete()) ++waiting_;
}

void CameraBlendListener::Update() {
    if (waiting_ == 0) return;
    const auto* brain = cameraBrain.Get();
    if (brain && brain->IsBlending()) return;
    // Every running wait ends at this check; each fires once.
    for (int32_t n = waiting_; n > 0; --n) {
        // Lowered before the event is raised, so a handler reading Waiting() no longer counts this
        // wait.
        --waiting_;
        WaitBlendComplete();
    }
}

bool CameraBlendListener::WaitBlendComplete() {
    const auto* brain = cameraBrain.Get();
    if (brain && brain->IsBlending()) return false;
    // Without a brain the wait still ends, but nothing fires.
    if (brain && brain->ActiveVirtualCamera() == virtualCamera_.Get()) onBlendComplete.Invoke();
    return true;
}
