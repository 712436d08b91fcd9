/*
 * Builds tweens of a camera's lens values. Both factories pass a pointer to the field to one
 * helper, which makes a float tween on it, links it to the camera and registers it.
 */
#include "engine/tween/LensTween.h"

#include "engine/render/VirtualCamera.h"

namespace engine::tween {

namespace {
TweenPtr Lens(VirtualCamera* camera, float VirtualCamera::*field, float end, float duration) {
    // The accessors hold this reference, not the raw pointer, and test it on each call, as the
    // camera can be destroyed before the tween ends.
    Ref<VirtualCamera> ref(camera);
    auto t = std::make_shared<ValueTween<float>>(
        [ref, field] { return ref ? ref.Get()->*field : 0.0f; },
        [ref, field](const float& v) {
            if (VirtualCamera* c = ref.Get()) c->*field = v;
        },
        end, duration);
    t->SetLink(camera);
    detail::Register(t);
    return t;
}
}  // namespace

TweenPtr DOFieldOfView(VirtualCamera* camera, float end, float duration) {
    return Lens(camera, &VirtualCamera::fieldOfView, end, duration);
}

TweenPtr DOOrthoSize(VirtualCamera* camera, float end, float duration) {
    return Lens(camera, &VirtualCamera::orthographicSize, end, duration);
}

}  // namespace engine::tween
