// A home-screen frame: ten resource counters and the chat strip at rest, the guide arrow pointing
// from the moving player, the gain tip following the player's head and a tips bubble open, against
// a plain loop doing the same transform updates on the same objects, in the same run. The home
// screen's frame allocates nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/homeland/RegisteredEntity.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ui/ResGetTip.h"
#include "game/items/ui/ResourceGroup.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/ui/RoleManager.h"
#include "game/chat/ui/WorldChatView.h"
#include "game/survival/CharacterPlayer.h"
#include "game/guide/GuideArrowManager.h"
#include "ui/widgets/TipsBubble.h"

#include "BenchSupport.h"

namespace {

// The counters are built in both runs, so their idle cost is part of the baseline as well.
constexpr int kCounters = 10;

// Walks the player round a circle (both runs).
class Walker : public engine::Behaviour {
public:
    void Update() override {
        t += engine::Time::DeltaTime();
        // Radius 10 at one radian per second: at 0.016 s a frame the player moves about 0.16
        // units, and a full circle takes about 393 frames. The player therefore never rests while
        // frames are measured.
        GetTransform()->SetPosition({10 * std::cos(t), 0, 10 * std::sin(t)});
    }
    float t = 0;
};

class Target : public RegisteredEntity {
public:
    // Must equal the id given to ShowArrow in Scene, which is how the arrow is tied to this
    // object.
    int32_t Id() const override { return 9001; }
};

// The baseline: the arrow placed and turned towards the target, the tip glided to the head and the
// bubble's timer, written directly.
class PlainHud : public engine::Behaviour {
public:
    // The pointers are borrowed from objects that Scene creates, and Scene sets them all before
    // the first Tick.
    engine::Transform* player = nullptr;
    engine::Transform* head = nullptr;
    engine::Transform* arrow = nullptr;
    engine::ui::RectTransform* tip = nullptr;
    engine::Vector3 target;
    // The ends of the current glide, written by LateUpdate and read by the next frame's Update.
    engine::Vector2 from, to;
    float elapsed = 0, timer = 0;
    void Update() override {
        const engine::Vector3 p = player->Position();
        const engine::Vector3 d = target - p;
        const float length = d.magnitude();
        // A player standing on the target would divide by zero, so the direction becomes the zero
        // vector there. From (10, 0, 0) to (200, 0, 50) the length is about 196.5 and the arrow
        // lands near (13.48, 0, 0.92), 3.6 units from the player.
        const engine::Vector3 dir = length > 1e-5f ? d * (1 / length) : engine::Vector3{};
        arrow->SetPosition({p.x + 3.6f * dir.x, 0, p.z + 3.6f * dir.z});
        // The target's height is dropped and the arrow lies at height 0, so the arrow turns about
        // the vertical axis only.
        const engine::Vector3 look = engine::Vector3{target.x, 0, target.z} - arrow->Position();
        arrow->SetRotation(engine::Quaternion::LookRotation(look));
        elapsed += engine::Time::DeltaTime();
        // LateUpdate zeroes the elapsed time every frame, so at 0.016 s a frame k is 0.16 and the
        // tip keeps chasing the head without reaching it. The cap matters for frames longer than
        // 0.1 s.
        const float k = std::min(elapsed / 0.1f, 1.f);
        tip->anchoredPosition = from + (to - from) * engine::tween::Evaluate(engine::tween::kDefaultEase, k);
        timer += engine::Time::DeltaTime();
    }
    // Runs after the Update calls, so the head has already moved with the player this frame. A new
    // glide starts from where the tip is now.
    void LateUpdate() override {
        const engine::Vector3 h = head->Position();
        from = tip->anchoredPosition;
        to = {h.x, h.y};
        elapsed = 0;
    }
};

// Builds the same player, target, counters, chat strip, tip and bubble objects for both runs. The
// flag then chooses whether the game's own components or PlainHud drive the arrow, tip and bubble.
struct Scene {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    HomelandGame game;
    engine::Transform* character = nullptr;
    engine::Transform* head = nullptr;

    explicit Scene(bool ours) {
        engine::Log::SetConsole(false);
        engine::Template::Register(GuideArrowManager::kArrowTemplate,
                                   [](engine::GameObject& root) { engine::GameObject::Create("Arrow", root.GetTransform()); });
        auto* playerObject = engine::GameObject::Create("Player");
        auto* cp = playerObject->AddComponent<CharacterPlayer>();
        cp->SetEnabled(false);  // only its place is read
        playerObject->AddComponent<Walker>();
        character = playerObject->GetTransform();
        head = engine::GameObject::Create("Head", character)->GetTransform();
        // As a child of the player the head moves with the circle, staying 2 units above it.
        head->SetLocalPosition({0, 2, 0});
        auto* roles = engine::GameObject::Create("Roles")->AddComponent<RoleManager>();
        roles->player = cp;
        game.roleManager = roles;
        // Completes the chain from the context through the game and the role manager to the player
        // before ShowArrow is called. The context holds a bare pointer to a member, so the
        // destructor has to clear it.
        HomelandContext::Game = &game;
        auto* targetObject = engine::GameObject::Create("Target");
        // The same point is given to PlainHud as its target. It lies about 196 units or more from
        // any place on the circle, so the zero-length case does not occur in either run.
        targetObject->GetTransform()->SetPosition({200, 0, 50});
        // Init is called by hand, after the object is placed and before ShowArrow asks for its id.
        static_cast<LifecycleBehaviour*>(targetObject->AddComponent<Target>())->Init();

        auto* hud = engine::GameObject::Create("Hud");
        hud->AddComponent<engine::ui::RectTransform>()->sizeDelta = {1000, 1000};
        hud->AddComponent<engine::ui::Canvas>();
        for (int i = 0; i < kCounters; ++i) {
            auto* go = engine::GameObject::Create("Counter", hud->GetTransform());
            go->AddComponent<engine::ui::RectTransform>();
            auto* counter = go->AddComponent<CurrencyUpdater>();
            counter->currencyText = engine::GameObject::Create("Count", go->GetTransform())->AddComponent<engine::ui::Text>();
            counter->SetResourceType(101 + i);
        }
        auto* strip = engine::GameObject::Create("Chat", hud->GetTransform());
        strip->AddComponent<engine::ui::RectTransform>();
        auto* chat = strip->AddComponent<CoreGamePlay::Peripheral::View::HomeMainUI::Main::Script::WorldChatView>();
        for (int i = 0; i < 4; ++i)
            chat->textList.emplace_back(engine::GameObject::Create("Line", strip->GetTransform())->AddComponent<engine::ui::RichText>());
        // Five positions for four lines, 40 apart.
        chat->contentPosY = {0, 40, 80, 120, 160};

        auto* tipObject = engine::GameObject::Create("Tip", hud->GetTransform());
        auto* tipRect = tipObject->AddComponent<engine::ui::RectTransform>();
        auto* group = tipObject->AddComponent<engine::ui::CanvasGroup>();
        group->alpha = 1;
        auto* bubbleObject = engine::GameObject::Create("Bubble", hud->GetTransform());
        bubbleObject->AddComponent<engine::ui::RectTransform>()->sizeDelta = {400, 200};
        bubbleObject->AddComponent<engine::ui::CanvasGroup>();

        if (ours) {
            GuideArrowManager::ShowArrow(9001, 0, 4);
            // The object is inactive while the component is added and wired, so its references are
            // in place by the time it is switched on. The bubble below is handled the same way.
            tipObject->SetActive(false);
            auto* tip = tipObject->AddComponent<ResGetTip>();
            tip->rectTransform = engine::Ref<engine::ui::RectTransform>(tipRect);
            tip->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(group);
            tip->head = engine::Ref<engine::Transform>(head);
            tip->isUpdatePos = true;
            tipObject->SetActive(true);
            bubbleObject->SetActive(false);
            auto* bubble = bubbleObject->AddComponent<Vantor::UI::Bubbles::TipsBubbleBase>();
            bubble->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(bubbleObject->GetComponent<engine::ui::CanvasGroup>());
            bubble->container = engine::Ref<engine::ui::RectTransform>(bubbleObject->GetComponent<engine::ui::RectTransform>());
            // Far longer than any run, so the bubble stays open and its timer is still counting in
            // every measured frame.
            bubble->showTime = 1e9f;
            bubble->FollowTarget = false;
            bubbleObject->SetActive(true);
            bubble->ShowTips(engine::Vector3{0, 0, 0});
        } else {
            auto* plain = hud->AddComponent<PlainHud>();
            plain->player = character;
            plain->head = head;
            plain->arrow = engine::GameObject::Create("Arrow")->GetTransform();
            // Gives the plain arrow one child, as the template's root has, so both runs move a
            // hierarchy of the same size.
            engine::GameObject::Create("Child", plain->arrow);
            plain->tip = tipRect;
            plain->target = {200, 0, 50};
        }
        for (int i = 0; i < 60; ++i) player.Tick(0.016f);  // past every show animation
    }
    // This body runs before the members are destroyed, so the arrow manager and the context let go
    // while the game and the player still exist.
    ~Scene() {
        GuideArrowManager::Reset();
        HomelandContext::Game = nullptr;
        engine::Log::SetConsole(true);
    }
};

// Each call builds its own Scene, so the library's repeated calls to settle the iteration count do
// not pass state to one another.
void Frame(benchmark::State& state, bool ours) {
    Scene scene(ours);
    if (ours) {
        GuideArrowManager* arrows = GuideArrowManager::Instance();
        const engine::Vector3 a = arrows && arrows->arrow ? arrows->arrow->GetTransform()->Position() : engine::Vector3{};
        const engine::Vector3 p = scene.character->Position();
        // Checks that the run really drives the arrow: it should lie 3.6 units from the player on
        // the ground, and 0.5 allows for the 0.16 the player moves in a frame. A missing arrow
        // reads as the origin, 10 units away, and is reported as well. The run continues either
        // way.
        if (std::fabs((a - engine::Vector3{p.x, 0, p.z}).magnitude() - 3.6f) > 0.5f)
            std::fprintf(stderr, "the guide arrow does not point from the player\n");
    }
    // Read after the scene has been built and warmed up, so the counter holds the allocations of
    // the measured frames.
    const long before = bench::Allocations();
    for (auto _ : state) {
        scene.player.Tick(0.016f);
        benchmark::ClobberMemory();
    }
    bench::SetAllocationCounter(state, "allocs/frame", before);
}

void BM_HomeFramePlain(benchmark::State& state) { Frame(state, false); }
void BM_HomeFrame(benchmark::State& state) { Frame(state, true); }
BENCHMARK(BM_HomeFramePlain);
BENCHMARK(BM_HomeFrame);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("home-screen frame", "BM_HomeFrame", "BM_HomeFramePlain", 2.0);
        double allocs = 0;
        // Counter finds nothing when that bench was not run, for instance under a filter, and then
        // no line is printed. The limit is exactly zero, so even one allocation spread over the
        // frames prints OVER.
        if (reporter.Counter("BM_HomeFrame", "allocs/frame", allocs))
            std::printf("allocations per home-screen frame %.3f  (limit 0) %s\n", allocs, allocs == 0 ? "ok" : "OVER");
    });
}
