/*
 * Moves the phone object and its mask, and turns presses into events or a closing. PhoneViewHolder
 * makes both objects from templates and hands them the service's pose; Phone then flies up while
 * PhoneMask fades in. While the phone is up, bus events switch closeOnTapEnabled, and a tap on the
 * world goes to PhoneService::HidePhone. On closing, phone and mask run separate tweens and
 * destroy their own objects, so code that holds a Ref to them must test it.
 */
#include "game/phone/ui/Phone.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "foundation/kit/EngineKit.h"
#include "game/phone/ui/PhoneTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace {

EngineEventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    return obj && obj->MyEventBus ? obj->MyEventBus.Get() : nullptr;
}

// Turns a transform's local rotation from where it is at the start to `end` by the shortest way.
engine::tween::TweenPtr LocalRotateTo(engine::Transform* t, std::function<engine::Quaternion()> end, float duration) {
    auto from = std::make_shared<engine::Quaternion>();
    auto to = std::make_shared<engine::Quaternion>();
    auto progress = std::make_shared<float>(0.0f);
    engine::Ref<engine::Transform> ref(t);
    // Tweens a plain number from 0 to 1 and slerps between the two rotations with it. The start
    // getter reads both ends, so a move queued behind another, as in Tilt, starts from where that
    // one left the transform. The shared pointers let the copied lambdas work on the same values.
    return engine::tween::ToFloat(
        [=] {
            if (ref) {
                *from = ref->LocalRotation();
                *to = end();
            }
            return *progress = 0.0f;
        },
        [=](const float& p) {
            *progress = p;
            if (ref) ref->SetLocalRotation(engine::Quaternion::Slerp(*from, *to, p));
        },
        1.0f, duration);
}

}  // namespace

void Phone::OnEnable() {
    if (EngineEventBus* bus = Bus()) {
        bus->Subscribe<PhoneUiGuideEvt>(EventHandler<PhoneUiGuideEvt>(this, &Phone::OnGuideEvt));
        bus->Subscribe<PhoneOperateEvt>(EventHandler<PhoneOperateEvt>(this, &Phone::OnOperateEvt));
    }
}

void Phone::OnDisable() {
    if (EngineEventBus* bus = Bus()) {
        bus->Unsubscribe<PhoneUiGuideEvt>(EventHandler<PhoneUiGuideEvt>(this, &Phone::OnGuideEvt), true);
        bus->Unsubscribe<PhoneOperateEvt>(EventHandler<PhoneOperateEvt>(this, &Phone::OnOperateEvt), true);
    }
}

// The two events read opposite ways: guide state true means a guide is showing, operate state true
// means the phone may be used. An unlock sends operate false, then guide true, and both leave
// tap-closing off; the click on the icon sends guide false and turns it on.
void Phone::OnGuideEvt(const PhoneUiGuideEvt& evt) { closeOnTapEnabled = !evt.state; }
void Phone::OnOperateEvt(const PhoneOperateEvt& evt) { closeOnTapEnabled = evt.state; }

void Phone::Open(const PhonePose& pose) {
    if (phoneUIManager) phoneUIManager->ShowHome();
    holdPoseProvider = pose.placed.recompute;
    engine::Transform* t = GetGameObject()->GetTransform();
    engine::Quaternion start = pose.placed.rotation;
    // Four zero parts are no rotation at all, so identity takes their place.
    if (start.x == 0 && start.y == 0 && start.z == 0 && start.w == 0) start = engine::Quaternion::identity;
    t->SetPositionAndRotation(pose.placed.startPosition, start);
    t->SetLocalScale(endScale);
    if (openSequence) openSequence->Kill();
    openSequence = engine::tween::NewSequence();
    engine::Ref<engine::Transform> ref(t);
    const engine::Vector3 hold = pose.placed.openPosition;
    openSequence->Append(engine::tween::ToVector3(
        [ref] { return ref ? ref->Position() : engine::Vector3{}; },
        [ref](const engine::Vector3& v) {
            if (ref) ref->SetPosition(v);
        },
        hold, openDuration));
    // A quarter turn about the phone's own vertical axis undoes the start's extra 270 degrees.
    const engine::Quaternion turned = t->LocalRotation() * engine::Quaternion::Euler(0, 90, 0);
    // turned builds on the start rotation, so it is computed after that is set. Join runs the turn
    // alongside the flight, and both end after openDuration.
    openSequence->Join(LocalRotateTo(t, [turned] { return turned; }, openDuration));
    openSequence->SetEase(engine::tween::Ease::Linear);
    engine::Ref<Phone> self(this);
    auto onOpened = pose.onOpened;
    openSequence->OnComplete([self, onOpened] {
        // Set before onOpened, so that a hold published from inside it, such as PhoneOperateEvt
        // with false, has the last word.
        if (self) self->closeOnTapEnabled = true;
        if (onOpened) onOpened();
    });
}

void Phone::Close(std::function<void()> onHalfClosed) {
    if (openSequence) openSequence->Kill();
    closeOnTapEnabled = false;
    engine::Transform* t = GetGameObject()->GetTransform();
    engine::Ref<engine::Transform> ref(t);
    engine::Ref<engine::GameObject> go(GetGameObject());
    const engine::Vector3 end = t->Position() - t->Up() * 8.0f;
    engine::tween::ToVector3(
        [ref] { return ref ? ref->Position() : engine::Vector3{}; },
        [ref](const engine::Vector3& v) {
            if (ref) ref->SetPosition(v);
        },
        end, closeDuration)
        ->OnComplete([go] {
            if (go) engine::Destroy(go.Get());
        });
    // With the default 0.3 seconds the callback runs at 0.15, while the phone is still dropping;
    // the object is destroyed at 0.3.
    engine::tween::DelayedCall(closeDuration / 2, std::move(onHalfClosed), true);
    if (phoneUIManager) phoneUIManager->FadeOutScreen();
}

void Phone::Tilt(int corner) {
    const auto it = tiltAngles.find(corner);
    if (it == tiltAngles.end() || !phoneObject) return;
    // A press during a tilt cuts it short, and the new tilt adds its degrees to the rotation
    // reached. The leans don't add up over time, as the second leg returns to identity: corner 0
    // turns by -1 and 1 degrees about x and y in 0.1 seconds, then comes back in 0.1.
    if (tiltSequence) tiltSequence->Kill();
    tiltSequence = engine::tween::NewSequence();
    engine::Transform* body = phoneObject.Get();
    engine::Ref<engine::Transform> ref(body);
    const engine::Vector3 add = it->second;
    tiltSequence->Append(LocalRotateTo(
        body, [ref, add] { return ref ? ref->LocalRotation() * engine::Quaternion::Euler(add) : engine::Quaternion::identity; }, 0.1f));
    tiltSequence->Append(LocalRotateTo(body, [] { return engine::Quaternion::identity; }, 0.1f));
}

void Phone::Update() {
    if (!closeOnTapEnabled || !engine::Input::GetMouseButtonDown(0) || EngineKit::IsPointerOverInterface()) return;
    PhoneService::Instance().HidePhone(nullptr, true);
}

void PhoneMask::Init(float open, float close, const PhonePose& pose) {
    openDuration = open;
    closeDuration = close;
    GetGameObject()->GetTransform()->SetPosition(pose.placed.maskPosition);
    if (!mask) return;
    mask->color.a = 0.0f;
    engine::Ref<engine::SpriteRenderer> r = mask;
    fade_ = engine::tween::ToFloat([r] { return r ? r->color.a : 0.0f; },
                                   [r](const float& a) {
                                       if (r) r->color.a = a;
                                   },
                                   kAlpha, openDuration);
}

void PhoneMask::FadeOut() {
    // Both fades write the same alpha, so the first is stopped; this one starts from the value
    // reached, say 0.3, without a jump. With no renderer it still runs, from 0 to 0, and ends by
    // destroying the object.
    if (fade_) fade_->Kill();
    engine::Ref<engine::SpriteRenderer> r = mask;
    engine::Ref<engine::GameObject> go(GetGameObject());
    fade_ = engine::tween::ToFloat([r] { return r ? r->color.a : 0.0f; },
                                   [r](const float& a) {
                                       if (r) r->color.a = a;
                                   },
                                   0.0f, closeDuration);
    fade_->OnComplete([go] {
        if (go) engine::Destroy(go.Get());
    });
}

void PhoneRotateTween::Awake() {
    if (!btn) btn = engine::Ref<engine::ui::Button>(GetGameObject()->GetComponent<engine::ui::Button>());
    if (!btn) return;
    listening_ = true;
    btn->onClick += engine::Delegate<void()>(this, &PhoneRotateTween::OnClick);
}

void PhoneRotateTween::OnDestroy() {
    if (listening_ && btn) btn->onClick -= engine::Delegate<void()>(this, &PhoneRotateTween::OnClick);
}

void PhoneRotateTween::OnClick() {
    rotateEvt.Position = GetGameObject()->GetTransform()->Position();
    if (EngineEventBus* bus = Bus()) bus->Publish(rotateEvt);
}

void PhoneViewHolder::Open(const PhonePose& pose) {
    // The home screen and its icons are read before the phone's screen asks for them.
    for (const char* name : {"AppItem", "Dialog/PhoneMainDialog"}) PhoneTemplates::Load(name);
    engine::GameObject* go = PhoneTemplates::Load("Phone") ? engine::Instantiate("Phone") : nullptr;
    phone = engine::Ref<Phone>(go ? go->GetComponent<Phone>() : nullptr);
    // An object without a Phone component could be neither moved nor closed later, so it goes at
    // once; the mask below still comes up.
    if (!phone) {
        engine::Log::Error("phone: the template Phone has no Phone");
        if (go) engine::Destroy(go);
    } else {
        phone->Open(pose);
    }
    engine::GameObject* maskObject = PhoneTemplates::Load("PhoneMask") ? engine::Instantiate("PhoneMask") : nullptr;
    mask = engine::Ref<PhoneMask>(maskObject ? maskObject->GetComponent<PhoneMask>() : nullptr);
    if (mask) mask->Init(0.5f, 0.5f, pose);
}

void PhoneViewHolder::Close(std::function<void()> onHalfClosed) {
    if (mask) mask->FadeOut();
    // The phone takes over the callback and runs it halfway through its drop; with no phone it
    // runs at once, so the caller's closing still goes on.
    if (phone)
        phone->Close(std::move(onHalfClosed));
    else if (onHalfClosed)
        onHalfClosed();
}
