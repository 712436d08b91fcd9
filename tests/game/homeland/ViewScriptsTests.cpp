// The homeland's small view scripts on the frame clock: look switching, the workshop animation,
// the interaction ring, bobbing arrows and the level bubble.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/kit/AnimationKit.h"
#include "game/homeland/HomelandFixture.h"
#include "game/homeland/ui/StateSwitcher.h"

namespace homeland_test {
namespace {

// Logs each index handed to the OnSwitched hook, so a test can tell a refused or repeated switch
// from one that was carried out; the meshes alone can look the same in both cases.
class RecordingSwitcher : public StateSwitcher {
public:
    std::vector<int> switched;

protected:
    void OnSwitched(int index) override { switched.push_back(index); }
};

class ViewScriptsTest : public HomelandFixture {
protected:
    // The tests parent the objects they create directly to one of these roots, so the roots are
    // the handles to clean up, and they go before the base fixture takes down what it set up.
    void TearDown() override {
        for (auto* go : roots) engine::DestroyImmediate(go);
        HomelandFixture::TearDown();
    }
    engine::GameObject* Root(const char* name) {
        roots.push_back(engine::GameObject::Create(name));
        return roots.back();
    }
    // Builds the state before any switch: look 0 active with its effect playing, the others
    // inactive. No SwitchTo has been made at this point, which the first-switch test relies on.
    // Needs at least one look, since entry 0 is read after the loop.
    RecordingSwitcher* Switcher(int looks) {
        auto* root = Root("Switcher");
        auto* s = root->AddComponent<RecordingSwitcher>();
        for (int i = 0; i < looks; ++i) {
            StateSwitcherVM vm;
            vm.mesh = engine::GameObject::Create("Mesh" + std::to_string(i), root->GetTransform());
            vm.mesh->SetActive(i == 0);
            vm.effects.push_back(vm.mesh->AddComponent<engine::ParticleSystem>());
            s->stateSwitcherVMs.push_back(vm);
        }
        s->stateSwitcherVMs[0].effects[0]->Play();
        return s;
    }
    bool Shown(RecordingSwitcher* s, int i) { return s->stateSwitcherVMs[static_cast<size_t>(i)].mesh->ActiveSelf(); }
    bool Playing(RecordingSwitcher* s, int i) { return s->stateSwitcherVMs[static_cast<size_t>(i)].effects[0]->isPlaying; }
    std::vector<engine::GameObject*> roots;
};

TEST_F(ViewScriptsTest, SwitchingLooks) {
    auto* s = Switcher(3);
    // With three looks the valid indices are 0 to 2, so -1 and 3 are the nearest values outside on
    // each side. Neither may reach the hook or hide look 0.
    for (int outside : {-1, 3}) s->SwitchTo(outside);
    EXPECT_TRUE(s->switched.empty());
    EXPECT_TRUE(Shown(s, 0));

    // The new look and its effect start at once and the old effect stops at once, but the old mesh
    // outlives the call: it is still active after 0.2 s and gone by 0.5 s.
    s->SwitchTo(2);
    EXPECT_TRUE(Shown(s, 2));
    EXPECT_TRUE(Playing(s, 2));
    EXPECT_FALSE(Playing(s, 0));
    Run(0.2f, 0.05f);
    EXPECT_TRUE(Shown(s, 0));  // still popping out
    Run(0.3f, 0.05f);
    EXPECT_FALSE(Shown(s, 0));
    // Compared exactly, so the pop-in has to land on a scale of 1 and not merely close to it.
    EXPECT_EQ(s->stateSwitcherVMs[2].mesh->GetTransform()->LocalScale(), (engine::Vector3{1, 1, 1}));

    // The look already shown stays shown.
    s->SwitchTo(2);
    // One second is well past the 0.5 s in which a hide was seen to finish, so a hide wrongly
    // started by the repeated switch would show here.
    Run(1.0f, 0.05f);
    EXPECT_TRUE(Shown(s, 2));
    EXPECT_EQ(s->switched, std::vector<int>{2});

    // Back and forth before the hide ends: the look switched back to stays.
    s->SwitchTo(1);
    // At 0.1 s the hide of look 2, begun by the switch to look 1, is still under way. Unless
    // switching back cancels it, it ends during the next second and deactivates the look that is
    // now current.
    Run(0.1f, 0.05f);
    s->SwitchTo(2);
    Run(1.0f, 0.05f);
    EXPECT_TRUE(Shown(s, 2));
    EXPECT_FALSE(Shown(s, 1));
    EXPECT_EQ(s->Current(), 2);
}

TEST_F(ViewScriptsTest, FirstSwitchToTheStartingLookKeepsItShown) {
    auto* s = Switcher(2);
    // Look 0 is visible already but was not chosen through SwitchTo, so this call counts as a
    // switch and is reported. The incoming look is also the one on screen, and must not be hidden
    // as the outgoing one.
    s->SwitchTo(0);
    Run(1.0f, 0.05f);
    EXPECT_TRUE(Shown(s, 0));
    EXPECT_EQ(s->switched, std::vector<int>{0});
}

TEST_F(ViewScriptsTest, WorkshopPlaysAndIdles) {
    auto* root = Root("Workshop");
    auto* w = root->AddComponent<WorkShopAnimatorController>();
    w->animator = root->AddComponent<engine::Animator>();
    w->eventParticle = engine::GameObject::Create("Event", root->GetTransform())->AddComponent<engine::ParticleSystem>();
    w->loopParticle = engine::GameObject::Create("Loop", root->GetTransform())->AddComponent<engine::ParticleSystem>();
    w->animEventHelper = root->AddComponent<AnimEventHelper>();
    w->onPlayShowGo = engine::GameObject::Create("Show", root->GetTransform());
    w->onPlayNoShowGo = engine::GameObject::Create("NoShow", root->GetTransform());
    // The fields are set before the first frame, so anything the controller does on starting finds
    // them in place.
    Run(0.05f, 0.05f);  // started

    w->Play();
    EXPECT_EQ(w->animator->playedState(), "Play");
    EXPECT_TRUE(w->loopParticle->isPlaying);
    EXPECT_TRUE(w->onPlayShowGo->ActiveSelf());
    EXPECT_FALSE(w->onPlayNoShowGo->ActiveSelf());
    // Seven leftover particles make the clearing visible: the animation event has to empty the
    // system and then play it, not just let it go on.
    w->eventParticle->particleCount = 7;
    w->animEventHelper->InvokeEvent("OnPlayParticle");
    EXPECT_EQ(w->eventParticle->particleCount, 0);
    EXPECT_TRUE(w->eventParticle->isPlaying);

    w->Idle();
    EXPECT_EQ(w->animator->playedState(), "Idle");
    EXPECT_FALSE(w->loopParticle->isPlaying);
    EXPECT_FALSE(w->eventParticle->isPlaying);
    EXPECT_FALSE(w->onPlayShowGo->ActiveSelf());
    EXPECT_TRUE(w->onPlayNoShowGo->ActiveSelf());
}

TEST_F(ViewScriptsTest, RingGrowsAndFadesWhileThePlayerStandsOnIt) {
    auto* root = Root("Ring");
    // A starting scale other than 1 shows that the growth is relative to the ring's own size: 2 ×
    // 1.2 = 2.4 at the end, and back to 2 on hiding.
    root->GetTransform()->SetLocalScale({2, 2, 2});
    auto* sprite = root->AddComponent<engine::SpriteRenderer>();
    auto* ring = root->AddComponent<TriggerPointView>();
    ring->Show();
    // Stops 0.1 s into a growth that takes up to 0.25 s. If Hide left it running, both animations
    // would write the scale and the colour, and the values below would not settle at 2 and 1.
    Run(0.1f, 0.05f);
    ring->Hide();  // replaces the running growth
    Run(0.25f, 0.05f);
    EXPECT_NEAR(root->GetTransform()->LocalScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(sprite->color.a, 1.0f, 1e-4f);
    ring->Show();
    Run(0.25f, 0.05f);
    EXPECT_NEAR(root->GetTransform()->LocalScale().x, 2.4f, 1e-4f);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-4f);
}

TEST_F(ViewScriptsTest, ArrowsEnabledApartBobInPhase) {
    auto* a = Root("A");
    auto* b = Root("B");
    b->SetActive(false);
    a->AddComponent<ArrowUpAnim>();
    b->AddComponent<ArrowUpAnim>();
    Run(0.45f, 0.05f);
    // B is enabled 0.45 s after A, yet both heights must agree on each of the next 20 steps. The
    // phase therefore has to come from a common clock and not from the moment an arrow is enabled.
    b->SetActive(true);
    for (int i = 0; i < 20; ++i) {
        Run(0.05f, 0.05f);
        EXPECT_NEAR(a->GetTransform()->LocalPosition().y, b->GetTransform()->LocalPosition().y, 1e-3f) << i;
    }
    // Guards against two arrows that agree merely because neither moves. Disabling then puts the
    // height back to exactly 0.
    EXPECT_LT(a->GetTransform()->LocalPosition().y, 0.0f);
    a->SetActive(false);
    EXPECT_EQ(a->GetTransform()->LocalPosition().y, 0.0f);
}

TEST_F(ViewScriptsTest, BubbleShownDuringItsCloseStillCloses) {
    auto* root = Root("Bubble");
    auto* bubble = root->AddComponent<InteractLimitBubble>();
    bubble->canvasGroup = root->AddComponent<engine::ui::CanvasGroup>();
    bubble->limitText = root->AddComponent<engine::ui::Text>();
    bubble->ShowBubble(12);
    EXPECT_EQ(bubble->limitText->text, "12");
    EXPECT_EQ(bubble->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(bubble->canvasGroup->blocksRaycasts);
    Run(0.25f, 0.05f);
    EXPECT_NEAR(bubble->canvasGroup->alpha, 1.0f, 1e-4f);

    int closed = 0;
    // The close is due at 1 + 0.2 + 0.2 = 1.4 s. The checks fall at 0.5 + 0.85 = 1.35 s and at
    // 1.45 s, either side of it. Showing 13 at 0.5 s must not restart the wait, which would move
    // the end to 1.9 s, nor drop the callback.
    bubble->CloseAfter(1.0f, [&] { ++closed; });
    Run(0.5f, 0.05f);
    bubble->ShowBubble(13);
    Run(0.85f, 0.05f);
    EXPECT_EQ(closed, 0);  // 1 s, then 0.2 s fading and 0.2 s more
    Run(0.1f, 0.05f);
    EXPECT_EQ(closed, 1);
    EXPECT_NEAR(bubble->canvasGroup->alpha, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace homeland_test
