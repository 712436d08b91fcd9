/*
 * Runs the bubble over a character or object, which carries a message, an item notice or stars,
 * and a separate emoji that pops up and fades. The bubble's state picks the visible child, while
 * one canvas group's alpha decides whether the bubble counts as visible at all. Showing and hiding
 * go through a single sequence field; whether the old sequence is completed or merely killed
 * matters, since completing it runs its closing callback. A second timer hides timed notices.
 * While visible, the bubble follows its target on screen and is scaled by camera distance in
 * LateUpdate.
 */
#include "game/survival/ui/HeadTipBubble.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Transform.h"
#include "game/kit/SceneCameras.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Random.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/items/ItemIcons.h"
#include "game/survival/SceneCameraManager.h"
#include "game/items/ui/ResStars.h"
#include "game/homeland/HeadTipStars.h"

namespace tw = engine::tween;
using CoreGamePlay::Peripheral::View::HomeMainUI::HeadBubble::Scripts::HeadTipStars;

namespace {
void SetActive(engine::GameObject* go, bool active) {
    // Does nothing for null or when the object already has the wanted state, so repeated calls
    // cause no needless switching.
    if (go && go->ActiveSelf() != active) go->SetActive(active);
}
}  // namespace

void HeadTipNoCollectInfo::SetItem(int32_t key) {
    itemKey = key;
    ItemIcons::SetIcon(itemIcon.Get(), key, 0);
}

HeadTipBubble* HeadTipBubble::Build(engine::GameObject& root) {
    auto* bubble = root.AddComponent<HeadTipBubble>();
    auto* anim = engine::GameObject::Create("AnimRoot", root.GetTransform());
    bubble->scaleRoot = engine::Ref<engine::Transform>(anim->GetTransform());
    bubble->animRootCanvasGroup = engine::Ref<engine::ui::CanvasGroup>(anim->AddComponent<engine::ui::CanvasGroup>());
    // Alpha 0 is what hides a new bubble; the objects themselves stay active.
    bubble->animRootCanvasGroup.Get()->alpha = 0;
    auto* textGo = engine::GameObject::Create("Text", anim->GetTransform());
    bubble->textRoot = engine::Ref<engine::GameObject>(textGo);
    bubble->text = engine::Ref<engine::ui::Text>(textGo->AddComponent<engine::ui::Text>());
    auto* noCollect = engine::GameObject::Create("NoCollect", anim->GetTransform());
    bubble->bubbleNoCollectInfo = engine::Ref<HeadTipNoCollectInfo>(noCollect->AddComponent<HeadTipNoCollectInfo>());
    auto* full = engine::GameObject::Create("StorageFull", anim->GetTransform());
    bubble->storageFull = engine::Ref<HeadTipStorageFull>(full->AddComponent<HeadTipStorageFull>());
    auto* stars = engine::GameObject::Create("Stars", anim->GetTransform());
    auto* tipStars = stars->AddComponent<HeadTipStars>();
    tipStars->starDisplay = engine::Ref<ResStars>(stars->AddComponent<ResStars>());
    bubble->tipStars = engine::Ref<HeadTipStars>(tipStars);
    // The stars are switched off separately because SetState does not cover them.
    stars->SetActive(false);
    bubble->SetState(HeadTipState::None);
    return bubble;
}

// Falls by 0.026 per unit of distance. At the reference distance the scale is 0.997, 10 units
// farther 0.737 and 10 units nearer 1.257. From about 38.3 units beyond the reference it would be
// negative, and is held at 0.
float HeadTipBubble::DistanceScale(float d, float reference) { return std::max(0.0f, (d - reference) * -0.026f + 0.997f); }

bool HeadTipBubble::Visible() const {
    const auto* g = animRootCanvasGroup.Get();
    return g && std::fabs(g->alpha) > 1e-6f;
}

void HeadTipBubble::KillSequence(bool complete) {
    if (!sequence_) return;
    // The field is emptied before Kill, because a completing kill runs the sequence's callback. A
    // call that comes back here from that callback then finds nothing to kill, and a sequence it
    // stored would not be overwritten.
    auto s = std::move(sequence_);
    s->Kill(complete);
}

void HeadTipBubble::Init(engine::Transform* follow) {
    follow_ = engine::Ref<engine::Transform>(follow);
    if (auto* g = animRootCanvasGroup.Get()) g->alpha = 0;
}

void HeadTipBubble::Release() {
    follow_ = {};
    showing_ = false;
    if (auto* g = animRootCanvasGroup.Get()) g->alpha = 0;
    if (hideTimer_) std::exchange(hideTimer_, nullptr)->Kill(false);
    KillSequence(true);
}

void HeadTipBubble::SetState(HeadTipState state) {
    state_ = state;
    // At most one of the three children is on, and None or any state without a child of its own
    // turns all of them off. The stars are left alone.
    SetActive(textRoot.Get(), state == HeadTipState::Message);
    if (auto* n = bubbleNoCollectInfo.Get()) SetActive(n->GetGameObject(), state == HeadTipState::NoCollect);
    if (auto* f = storageFull.Get()) SetActive(f->GetGameObject(), state == HeadTipState::StorageFull);
}

void HeadTipBubble::SetText(const std::string& message) {
    auto* t = text.Get();
    if (!t) return;
    t->text = message;
    // One line centred, more left-aligned on the middle line.
    const bool multiline = message.find('\n') != std::string::npos;
    t->alignment = multiline ? engine::ui::TextAnchor::MiddleLeft : engine::ui::TextAnchor::MiddleCenter;
}

namespace {
// Alpha and scale set to 0, then both to 1 over `seconds`.
void AppendAppear(tw::Sequence& s, engine::ui::CanvasGroup* g, float seconds) {
    if (!g) return;
    // Written at once instead of by the tween, so that no frame shows the old alpha or size before
    // the sequence starts.
    g->alpha = 0;
    engine::Transform* t = g->GetTransform();
    t->SetLocalScale({0, 0, 0});
    s.Append(tw::DOFade(g, 1, seconds));
    s.Join(tw::DOScale(t, {1, 1, 1}, seconds));
}
// From the present alpha and scale to 0 over `seconds`.
void AppendDisappear(tw::Sequence& s, engine::ui::CanvasGroup* g, float seconds) {
    // Without a group nothing is appended, yet the caller's completion callback stays attached to
    // the sequence.
    if (!g) return;
    s.Append(tw::DOFade(g, 0, seconds));
    s.Join(tw::DOScale(g->GetTransform(), {0, 0, 0}, seconds));
}
}  // namespace

void HeadTipBubble::Show(const std::string& message) {
    // An empty message or an inactive bubble changes nothing; what was shown before stays.
    if (message.empty() || !GetGameObject()->ActiveInHierarchy()) return;
    SetState(HeadTipState::Message);
    // Placed before the fade starts, because LateUpdate skips an invisible bubble and the first
    // visible frame could otherwise appear at the old spot.
    FollowTarget();
    // Killed without completing: the callback of an earlier message would set the state back to
    // None, right after it was set to Message above.
    KillSequence(false);
    message_ = message;
    showing_ = true;
    SetText(message);
    auto s = tw::NewSequence();
    AppendAppear(*s, animRootCanvasGroup.Get(), kFade);
    s->AppendInterval(kMessageHold);
    AppendDisappear(*s, animRootCanvasGroup.Get(), kFade);
    // Comes after two fades and the hold, and clears the state only when the bubble has faded out
    // completely.
    s->OnComplete([this] {
        showing_ = false;
        SetState(HeadTipState::None);
    });
    s->SetLink(GetGameObject());
    sequence_ = s;
}

void HeadTipBubble::Show(int32_t itemId, HeadTipState state, float displayTime) {
    KillSequence(false);  // a fade-out under way must not clear the new state at its end
    SetState(state);
    displayTime_ = displayTime;
    // The sequence field is already empty here, so the completing kill inside Appear has no
    // callback to run against the new state.
    Appear();
    if (state == HeadTipState::StorageFull) {
        if (auto* f = storageFull.Get()) f->itemId = itemId;
    } else if (state == HeadTipState::NoCollect) {
        if (auto* n = bubbleNoCollectInfo.Get()) n->SetItem(itemId);
    }
    // A timer from an earlier call would cut the new notice short: with 3 s set first and 5 s set
    // 2 s later, the old one would fire after only 1 s of the new.
    if (hideTimer_) std::exchange(hideTimer_, nullptr)->Kill(false);
    // A time of 0 or less sets no timer, so the notice stays until something else hides or
    // replaces it.
    if (displayTime > 0) {
        hideTimer_ = tw::DelayedCall(displayTime, [this] {
            // The timer is firing, so the field is cleared first and nobody later kills a finished
            // timer.
            hideTimer_ = nullptr;
            Disappear();
        }, true);
        hideTimer_->SetLink(GetGameObject());
    }
}

void HeadTipBubble::Hide() { Disappear(); }

void HeadTipBubble::ShowStars(int32_t animalId) {
    // Must come before the stars are switched on: it completes a fade-out still under way, whose
    // callback switches the stars off.
    Appear();
    auto* stars = tipStars.Get();
    if (!stars) return;
    SetActive(stars->GetGameObject(), true);
    stars->SetAnimal(animalId);
}

void HeadTipBubble::Appear() {
    showing_ = true;
    // Completing, not just killing, lets a fade-out in progress finish its clean-up before the
    // bubble comes back.
    KillSequence(true);
    auto s = tw::NewSequence();
    AppendAppear(*s, animRootCanvasGroup.Get(), kFade);
    s->SetLink(GetGameObject());
    sequence_ = s;
}

void HeadTipBubble::Disappear() {
    showing_ = false;
    // An appearance still in progress is brought to its end first, so the fade-out starts from
    // full alpha and scale.
    KillSequence(true);
    auto s = tw::NewSequence();
    AppendDisappear(*s, animRootCanvasGroup.Get(), kFade);
    // The content is switched off at the end only, so that it stays visible while the bubble
    // fades.
    s->OnComplete([this] {
        SetState(HeadTipState::None);
        if (auto* stars = tipStars.Get()) SetActive(stars->GetGameObject(), false);
    });
    s->SetLink(GetGameObject());
    sequence_ = s;
}

void HeadTipBubble::FollowTarget() {
    auto* target = follow_.Get();
    auto* cameras = SceneCameraManager::Instance();
    if (!target || !cameras || !cameras->worldCamera || !cameras->uiCamera) return;
    GetTransform()->SetPosition(cameras->WorldToUi(target->Position()));
    engine::Vector3 local = GetTransform()->LocalPosition();
    // The projected position may carry a depth; zeroing the local z keeps the bubble in its
    // parent's plane.
    local.z = 0;
    GetTransform()->SetLocalPosition(local);
}

void HeadTipBubble::ScaleByDistance() {
    auto* target = follow_.Get();
    auto* cameras = SceneCameraManager::Instance();
    auto* root = scaleRoot.Get();
    if (!target || !root || !cameras || !cameras->worldCamera) return;
    const float d = engine::Vector3::Distance(cameras->worldCamera->GetTransform()->Position(), target->Position());
    // The camera rig's own player distance is the reference, so a target as far away as the player
    // is drawn at almost full size.
    const float s = DistanceScale(d, cameras->PlayerDistance);
    root->SetLocalScale({s, s, s});
}

void HeadTipBubble::LateUpdate() {
    // Testing alpha covers fades too: the bubble keeps following until it has vanished, and a
    // hidden one costs no projection.
    if (!Visible()) return;
    FollowTarget();
    ScaleByDistance();
}

void HeadTipBubble::OnDestroy() {
    if (hideTimer_) std::exchange(hideTimer_, nullptr)->Kill(false);
    // Not completed, because the callbacks hold a bare this and would act on a bubble being
    // destroyed.
    KillSequence(false);
}

// ---- the emoji

namespace {
std::shared_ptr<engine::ui::Sprite> Pick(const HeadTipEmoji::Sprites& sprites) {
    if (sprites.empty()) return nullptr;
    // The upper bound is exclusive, so the index stays inside the list; the empty list was handled
    // above.
    return sprites[size_t(engine::Random::Range(0, int32_t(sprites.size())))];
}
}  // namespace

void HeadTipEmoji::Show(EmojiType type) {
    std::shared_ptr<engine::ui::Sprite> sprite;
    if (type == EmojiType::Win || type == EmojiType::Fail) {
        // Failures draw from faces 0 and 1, successes from 3 and 4; a face past the list is face 0.
        size_t index = size_t(engine::Random::Range(0, 2)) + (type == EmojiType::Win ? 3 : 0);
        // A success that rolls 1 asks for face 4; with only four faces that is past the end, so
        // face 0 is shown. An empty list also ends at 0, which is why the next line tests for it.
        if (index >= fishResultEmojis.size()) index = 0;
        if (!fishResultEmojis.empty()) sprite = fishResultEmojis[index];
        holdTime = 1;
    } else if (type == EmojiType::Random) {
        sprite = Pick(workEmojis);
        holdTime = 3;
    } else {
        sprite = Pick(emojis);
        if (type == EmojiType::SayHi) holdTime = 3;
    }
    // The picture is set even while an emoji is up. Play then returns early, so the face changes
    // without restarting the animation.
    if (auto* image = showEmoji.Get()) image->sprite = std::move(sprite);
    Play();
}

void HeadTipEmoji::Play() {
    if (showing) return;
    auto* image = showEmoji.Get();
    if (!image) return;
    showing = true;
    image->GetGameObject()->SetActive(true);
    image->color.a = 0;
    // A fade-out may still be running, as FadeOut clears the flag at its start. Its last callback
    // would switch the image off in the middle of the new showing.
    if (sequence) sequence->Kill(false);
    auto* rect = image->GetComponent<engine::ui::RectTransform>();
    image->GetTransform()->SetLocalPosition(emojiStartPosition);
    engine::Ref<engine::ui::Image> ref(image);
    auto alpha = [ref](float to, float duration) {
        return tw::ToFloat([ref] { return ref ? ref->color.a : 0.0f; },
                           [ref](const float& a) {
                               if (ref) ref->color.a = a;
                           },
                           to, duration);
    };
    sequence = tw::NewSequence();
    sequence->Append(alpha(1, fadeDuration));
    // Joined to the fade, so the image rises while it becomes opaque; the hold begins when the
    // longer of the two is over.
    if (rect) sequence->Join(tw::DOAnchorPos(rect, {0, 100}, moveDuration));
    sequence->AppendInterval(holdTime);
    // Runs as the sequence's last step, and FadeOut then puts its own sequence in the field.
    sequence->AppendCallback([this] { FadeOut(); });
    sequence->SetLink(GetGameObject());
}

void HeadTipEmoji::FadeOut() {
    // Cleared at the start of the fade, so that a new Show can interrupt it.
    showing = false;
    auto* image = showEmoji.Get();
    if (!image) return;
    image->color.a = 1;
    engine::Ref<engine::ui::Image> ref(image);
    auto out = tw::NewSequence();
    // Leaving takes 0.6 of the entry times: an entry fade of 0.5 s would give 0.3 s here.
    out->Append(tw::ToFloat([ref] { return ref ? ref->color.a : 0.0f; },
                            [ref](const float& a) {
                                if (ref) ref->color.a = a;
                            },
                            0, 0.6f * fadeDuration));
    if (auto* rect = image->GetComponent<engine::ui::RectTransform>()) out->Join(tw::DOAnchorPos(rect, {0, 0}, 0.6f * moveDuration));
    // Switching the image off also stops the turning in Update, which skips an inactive image.
    out->AppendCallback([ref] {
        if (ref) ref->GetGameObject()->SetActive(false);
    });
    out->SetLink(GetGameObject());
    sequence = out;
}

void HeadTipEmoji::Update() {
    auto* image = showEmoji.Get();
    if (!image || !image->IsActiveAndEnabled()) return;
    ISceneCameras* cameras = SceneCameras::Current();
    engine::Camera* world = cameras ? cameras->WorldCamera() : nullptr;
    if (!world) return;
    // Looking against the camera's forward direction keeps the image parallel to the view; it is
    // repeated each frame because the camera may turn.
    image->GetTransform()->SetRotation(engine::Quaternion::LookRotation(-world->GetTransform()->Forward()));
}

void HeadTipEmoji::OnDestroy() {
    // Killed without completing, since the hold's callback would call FadeOut on an object being
    // destroyed.
    if (sequence) sequence->Kill(false);
}
