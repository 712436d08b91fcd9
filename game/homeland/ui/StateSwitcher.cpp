/*
 * Runs the small visual changes of homeland elements, mostly as tweens whose callbacks hold engine
 * references and check them, because an object can be gone before its tween ends. SwitchTo hides
 * the current look, shows the next, plays its effects and then tells the subclass through
 * OnSwitched. The ring, arrow and level bubble keep running tweens in fields, which Kill empties
 * when a tween is replaced or its owner goes away. The workshop controller uses no tweens and
 * leaves its one-shot particle to an event from the animation helper.
 */
#include "game/homeland/ui/StateSwitcher.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/PictureLoader.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEffects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/AnimationKit.h"
#include "foundation/kit/EngineKit.h"
#include "game/homeland/InteractBubbleManager.h"
#include "game/kit/ViewFx.h"

namespace tw = engine::tween;

namespace {
// Takes the field by reference so the caller's pointer is emptied too; an empty field is accepted,
// so callers need not check first.
void Kill(std::shared_ptr<tw::Tween>& t) {
    if (t) t->Kill();
    t.reset();
}
}  // namespace

// --- looks

void StateSwitcher::SwitchTo(int index) {
    if (index < 0 || index >= static_cast<int>(stateSwitcherVMs.size())) return;
    // Hiding and showing the same look would end with its mesh hidden.
    if (switched_ && index == current_) return;
    // The old look goes first, so a particle system listed in both looks is stopped, then played,
    // and ends up playing. OnSwitched runs before current_ changes: going from 0 to 2, Current()
    // still gives 0 inside it.
    HideState(index);
    ShowState(index);
    PlayEffects(index);
    OnSwitched(index);
    current_ = index;
    switched_ = true;
}

void StateSwitcher::HideState(int) {
    if (current_ < 0 || current_ >= static_cast<int>(stateSwitcherVMs.size())) return;
    // Copied because current_ normally moves on before the callback runs. Switching 0, 1, 0 within
    // 0.35 s leaves a callback for look 0 that finds current_ back at 0 and does nothing.
    const int hidden = current_;
    const StateSwitcherVM& vm = stateSwitcherVMs[static_cast<size_t>(hidden)];
    if (vm.mesh) {
        engine::Ref<engine::GameObject> mesh(vm.mesh);
        engine::Ref<StateSwitcher> self(this);
        ViewFx::PopIn(vm.mesh, kHideDuration, 0, [mesh, self, hidden] {
            engine::GameObject* m = mesh.Get();
            StateSwitcher* s = self.Get();
            // A look shown again while it was being hidden stays shown.
            if (!m || (s && s->current_ == hidden)) return;
            m->SetActive(false);
            // ShowState sets no scale before its punch, so the mesh has to be left at full size
            // here for its next showing.
            m->GetTransform()->SetLocalScale({1, 1, 1});
        });
    }
    for (auto* p : vm.effects)
        if (p) p->Stop();
}

void StateSwitcher::ShowState(int index) {
    engine::GameObject* mesh = stateSwitcherVMs[static_cast<size_t>(index)].mesh;
    if (!mesh) return;
    mesh->SetActive(true);
    engine::Ref<engine::GameObject> ref(mesh);
    tw::DOPunchScale(mesh->GetTransform(), {0.1f, 0.1f, 0}, kPunchDuration, 6, 1)->OnComplete([ref] {
        if (engine::GameObject* m = ref.Get()) m->GetTransform()->SetLocalScale({1, 1, 1});
    });
}

void StateSwitcher::PlayEffects(int index) {
    for (auto* p : stateSwitcherVMs[static_cast<size_t>(index)].effects)
        if (p) p->Play();
}

// --- workshop

void WorkShopAnimatorController::Start() {
    if (!eventParticle || !animEventHelper) return;
    engine::Ref<engine::ParticleSystem> p(eventParticle);
    animEventHelper->RegisterEvent("OnPlayParticle", [p] {
        engine::ParticleSystem* ps = p.Get();
        if (!ps) return;
        // Stopped and cleared first, so an event that comes while the last burst is still visible
        // starts a fresh one.
        ps->Stop(true);
        ps->Clear(true);
        ps->Play(true);
    });
}

// eventParticle is not started here: it waits for the "OnPlayParticle" event, though Idle does
// stop it.
void WorkShopAnimatorController::Play() {
    if (animator) animator->Play("Play");
    if (loopParticle) loopParticle->Play(true);
    if (onPlayShowGo) onPlayShowGo->SetActive(true);
    if (onPlayNoShowGo) onPlayNoShowGo->SetActive(false);
}

void WorkShopAnimatorController::Idle() {
    if (animator) animator->Play("Idle");
    if (eventParticle) eventParticle->Stop(true);
    if (loopParticle) loopParticle->Stop(true);
    if (onPlayShowGo) onPlayShowGo->SetActive(false);
    if (onPlayNoShowGo) onPlayNoShowGo->SetActive(true);
}

// --- interaction point

void TriggerPointView::Awake() {
    // Animate multiplies this stored scale, not the current one, so growth cannot add up. With a
    // rest scale of 2, Show goes to 2.4 and Hide back to 2, however often they alternate.
    restScale_ = GetTransform()->LocalScale();
    renderer_ = GetGameObject()->GetComponent<engine::SpriteRenderer>();
}

void TriggerPointView::OnEnable() {
    if (!renderer_ || renderer_->sprite) return;
    engine::Ref<engine::SpriteRenderer> r(renderer_);
    engine::PictureLoader::LoadAsync("Panel_Ring", [r](std::shared_ptr<engine::PictureAsset> asset) {
        engine::SpriteRenderer* sr = r.Get();
        // The sprite is tested again because one may have been set while the picture was loading;
        // that one is kept.
        if (sr && asset && !sr->sprite) sr->sprite = asset->sprite;
    });
}

void TriggerPointView::OnDestroy() { Kill(sequence_); }

void TriggerPointView::Show() {
    shown_ = true;
    Animate(1.2f, 0.5f);
}
void TriggerPointView::Hide() {
    shown_ = false;
    Animate(1.0f, 1.0f);
}

void TriggerPointView::Animate(float scale, float alpha) {
    // Hide can arrive halfway through Show. The old sequence is dropped where it stands, and the
    // alpha getter reads the renderer's present colour, so the fade goes on without a jump.
    Kill(sequence_);
    auto seq = tw::NewSequence();
    seq->Append(tw::DOScale(GetTransform(), restScale_ * scale, kDuration));
    if (renderer_) {
        engine::Ref<engine::SpriteRenderer> r(renderer_);
        seq->Join(tw::ToFloat([r] { return r.Get() ? r.Get()->color.a : 0.0f; },
                              [r](const float& a) {
                                  if (auto* sr = r.Get()) sr->color.a = a;
                              },
                              alpha, kDuration));
    }
    seq->SetLink(GetGameObject());
    sequence_ = seq;
}

// --- arrow

void ArrowUpAnim::OnEnable() {
    engine::Transform* t = GetTransform();
    // The rest height is read on each enabling and put back by OnDisable. Otherwise an arrow
    // disabled in mid-bob would take its lowered height as the new rest and sink a little each
    // time.
    startY_ = t->LocalPosition().y;
    engine::Ref<engine::Transform> ref(t);
    tween_ = tw::ToFloat([ref] { return ref.Get() ? ref.Get()->LocalPosition().y : 0.0f; },
                         [ref](const float& y) {
                             if (auto* tr = ref.Get()) {
                                 engine::Vector3 p = tr->LocalPosition();
                                 p.y = y;
                                 tr->SetLocalPosition(p);
                             }
                         },
                         startY_ - moveDistance, moveDuration);
    tween_->SetEase(tw::Ease::OutSine).SetLoops(-1, tw::LoopType::Yoyo).SetLink(GetGameObject());
    // Every arrow at the same phase of the engine clock.
    const float period = 2 * moveDuration;
    // With moveDuration 0.3 a full bob down and up takes 0.6 s. At game time 10 the remainder is
    // 0.4, so the arrow starts 0.1 s into its way back up.
    if (period > 0) tween_->Step(static_cast<float>(std::fmod(engine::Time::GameTime(), static_cast<double>(period))));
}

void ArrowUpAnim::OnDisable() {
    Kill(tween_);
    engine::Vector3 p = GetTransform()->LocalPosition();
    p.y = startY_;
    GetTransform()->SetLocalPosition(p);
}

// --- level bubble

void InteractLimitBubble::RegisterTemplate() {
    if (engine::Template::IsRegistered(InteractBubbleManager::kBubbleResource)) return;
    engine::Template::Register(InteractBubbleManager::kBubbleResource, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>()->sizeDelta = {160, 80};
        auto* bubble = root.AddComponent<InteractLimitBubble>();
        bubble->canvasGroup = root.AddComponent<engine::ui::CanvasGroup>();
        bubble->canvasGroup->alpha = 0;
        engine::GameObject* bg = engine::GameObject::Create("Bg", root.GetTransform());
        bg->AddComponent<engine::ui::RectTransform>()->sizeDelta = {160, 80};
        bg->AddComponent<engine::ui::Image>()->raycastTarget = false;
        engine::GameObject* lock = engine::GameObject::Create("LockIcon", root.GetTransform());
        lock->AddComponent<engine::ui::RectTransform>()->sizeDelta = {48, 48};
        lock->AddComponent<engine::ui::Image>()->raycastTarget = false;
        engine::GameObject* text = engine::GameObject::Create("LimitText", root.GetTransform());
        text->AddComponent<engine::ui::RectTransform>()->sizeDelta = {100, 60};
        bubble->limitText = text->AddComponent<engine::ui::Text>();
        bubble->limitText->raycastTarget = false;
    });
}

void InteractLimitBubble::ShowBubble(int level) {
    if (limitText) limitText->text = std::to_string(level);
    // This also ends a fade-out begun by CloseAfter, which is kept in the same field.
    Kill(fade_);
    if (!canvasGroup) return;
    EngineKit::SetCanvasGroupActive(canvasGroup, false);
    fade_ = tw::DOFade(canvasGroup, 1, animTime);
    fade_->SetEase(tw::Ease::Linear);
}

void InteractLimitBubble::CloseAfter(float delay, std::function<void()> onClosed) {
    Kill(close_);
    auto seq = tw::NewSequence();
    seq->AppendInterval(delay);
    engine::Ref<InteractLimitBubble> self(this);
    seq->AppendCallback([self] {
        InteractLimitBubble* b = self.Get();
        if (!b || !b->canvasGroup) return;
        Kill(b->fade_);
        b->fade_ = tw::DOFade(b->canvasGroup, 0, b->animTime);
        b->fade_->SetEase(tw::Ease::Linear);
    });
    // The fade-out takes only animTime, so the callback comes a little after it. With a delay of 2
    // and animTime 0.2, the fade runs from 2.0 to 2.2 s and onClosed is called at 2.4 s.
    seq->AppendInterval(animTime * 2);
    seq->OnComplete([onClosed = std::move(onClosed)] {
        if (onClosed) onClosed();
    });
    seq->SetLink(GetGameObject());
    close_ = seq;
}

void InteractLimitBubble::OnDestroy() {
    // Unlike close_, fade_ is not linked to the game object, so it has to be ended here.
    Kill(fade_);
    Kill(close_);
}
