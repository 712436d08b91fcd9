// A photo-mode frame with 40 live birds, 20 of them framed (visibility by two ray casts, the
// selection boxes and the score sheet), against a plain loop making the same screen projections
// and the same two casts per framed bird on the same collision world; allocations per frame once
// the boxes exist (limit 0).
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRendering.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/birds/HomelandBird.h"
#include "game/app/ConfigTables.h"
#include "game/photo/PhotoTargetBoxes.h"
#include "game/survival/SceneCameraManager.h"
#include "game/photo/ui/PhotoDialog.h"
#include "game/birds/ui/BirdView.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "protocol/model/json/DocumentJson.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

#include "BenchSupport.h"

namespace {

constexpr int kBirds = 40, kFramed = 20;

// The collision library allocates through its own hooks, past the global operator new: counted too.
std::atomic<long> gPhysicsAllocations{0};
void* CountedPhysicsAlloc(size_t n) {
    gPhysicsAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void PhysicsFree(void* p) { std::free(p); }
long AllAllocations() { return bench::Allocations() + gPhysicsAllocations.load(std::memory_order_relaxed); }
constexpr const char* kModel = "Bench/PhotoBird";

void RegisterBirdModel() {
    if (engine::Template::IsRegistered(kModel)) return;
    engine::Template::Register(kModel, [](engine::GameObject& root) {
        auto* v = root.AddComponent<BirdView>();
        engine::GameObject* c = engine::GameObject::Create("MeshCenter", root.GetTransform());
        c->GetTransform()->SetLocalPosition({0, 0.3f, 0});
        v->center = c->GetTransform();
        v->meshCenter = c->AddComponent<engine::SphereCollider>();
        v->meshCenter->isTrigger = true;
        v->meshCenter->radius = 0.3f;
        engine::GameObject* mesh = engine::GameObject::Create("Mesh", c->GetTransform());
        auto* box = mesh->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {0.6f, 0.6f, 0.6f};
        v->meshCollider = box;
        mesh->AddComponent<engine::SkinnedMeshRenderer>()->localBounds = {{0, 0, 0}, {0.6f, 0.6f, 0.6f}};
    });
}

// The camera at the origin looking down +z; framed birds on a 5 x 4 grid 5 units ahead (each
// covering about 3 % of the viewfinder), the others behind the camera or beside the frame, a
// wall tagged "Block" far behind the birds and a ground box below.
struct World {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    engine::Camera* camera = nullptr;
    std::vector<std::unique_ptr<HomelandBird>> birds;
    PhotoDialog* dialog = nullptr;

    explicit World(bool open) {
        engine::Log::SetConsole(false);
        engine::Screen::SetResolution(1080, 1920);
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::RectTransform>();
        auto* manager = engine::GameObject::Create("Cameras")->AddComponent<SceneCameraManager>();
        camera = engine::GameObject::Create("WorldCamera")->AddComponent<engine::Camera>();
        camera->GetTransform()->SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
        manager->worldCamera = engine::Ref<engine::Camera>(camera);
        ConfigTables::Res = protocol::LoadDocument<::Core::Model::WorldV2::Resource::ResCfgBundle>(
            "resource_config", R"({"assetsModel": {"9001": {"id": 9001, "nameKey": "bird_name_bench_sparrow_long", "modelPrefab": "Bench/PhotoBird"}}})");
        RegisterBirdModel();
        auto config = std::make_shared<::Core::Model::WorldV2::BirdConfig::BirdCfg>();
        config->id = 9001;
        config->priceCnt = 100;
        config->warningRange = 3;
        for (int i = 0; i < kBirds; ++i) {
            BirdData data;
            data.ElementId = 1000 + i;
            data.Config = config;
            auto bird = std::make_unique<HomelandBird>(std::move(data));
            engine::Vector3 at;
            if (i < kFramed)
                at = {-1.0f + 0.5f * static_cast<float>(i % 5), -1.2f + 0.6f * static_cast<float>(i / 5), 5};
            else if (i % 2 == 0)
                at = {static_cast<float>(i - kFramed), 0, -4};  // behind the camera
            else
                at = {8 + static_cast<float>(i - kFramed), 0, 3};  // beside the frame
            bird->View->GetTransform()->SetPosition(at);
            birds.push_back(std::move(bird));
        }
        auto* wall = engine::GameObject::Create("Wall");
        wall->SetTag("Block");
        wall->GetTransform()->SetPosition({0, 0, 12});
        wall->AddComponent<engine::BoxCollider>()->size = {30, 30, 0.2f};
        auto* ground = engine::GameObject::Create("Ground");
        ground->GetTransform()->SetPosition({0, -3, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {60, 0.2f, 60};
        if (open) dialog = PhotoDialog::Open();
        for (int i = 0; i < 60; ++i) player.Tick(1.0f / 60);  // the frame shrunk, every box made
    }
    ~World() {
        PhotoTargetBoxes::DestroyAll();
        birds.clear();
        DialogUtil::Destroy();
        ConfigTables::Res.reset();
        engine::Log::SetConsole(true);
    }
};

void BM_PhotoFrame(benchmark::State& state) {
    World w(true);
    if (!w.dialog) {
        state.SkipWithError("no photo dialog");
        return;
    }
    auto frame = [&w] {
        w.dialog->LateUpdate();
        engine::RenderPipelineManager::RenderCameras();  // the visibility check
    };
    for (int i = 0; i < 10; ++i) frame();
    const long before = AllAllocations();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(w.dialog->Sheet().totalCoins);
    }
    state.counters["allocs/frame"] = static_cast<double>(AllAllocations() - before) / static_cast<double>(state.iterations());
    state.counters["in shot"] = static_cast<double>(w.dialog->Sheet().entries.size());
}

// The same projections (each bird's centre; the framed birds' box corners and centre again) and
// two casts per framed bird into a 50-hit buffer, in a plain loop.
void BM_PlainProjectionsAndCasts(benchmark::State& state) {
    World w(false);
    const engine::Rect frame = PhotoTargetBoxes::GetViewfinder();
    engine::RaycastHit hits[50];
    for (auto _ : state) {
        const engine::Vector3 eye = w.camera->GetTransform()->Position();
        int framed = 0;
        for (const auto& b : w.birds) {
            BirdView* v = b->View.Get();
            const engine::Vector3 c = v->center->Position();
            const engine::Vector3 s = w.camera->WorldToScreenPoint(c);
            if (!(s.z > 0) || s.x < frame.x || s.x >= frame.x + frame.width || s.y < frame.y || s.y >= frame.y + frame.height)
                continue;
            const engine::Ray ray{eye, (c - eye).normalized()};
            const int n = engine::Physics::RaycastNonAlloc(ray, hits, 50, 20);
            const int m = engine::Physics::RaycastNonAlloc(ray, hits, 50, n > 0 ? hits[0].distance : 20);
            benchmark::DoNotOptimize(m);
            const engine::Vector3 e = w.camera->WorldToScreenPoint(c + engine::Vector3::up * 0.3f);
            const engine::Vector3 again = w.camera->WorldToScreenPoint(c);
            benchmark::DoNotOptimize(e);
            benchmark::DoNotOptimize(again);
            ++framed;
        }
        benchmark::DoNotOptimize(framed);
    }
}

BENCHMARK(BM_PhotoFrame);
BENCHMARK(BM_PlainProjectionsAndCasts);

}  // namespace

int main(int argc, char** argv) {
    btAlignedAllocSetCustom(CountedPhysicsAlloc, PhysicsFree);  // before the collision world exists
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("photo frame / plain projections and casts", "BM_PhotoFrame", "BM_PlainProjectionsAndCasts", 3.0);
        double allocs = 0;
        if (reporter.Counter("BM_PhotoFrame", "allocs/frame", allocs))
            std::printf("allocations per photo frame %.3f  (limit 0) %s\n", allocs, allocs == 0 ? "ok" : "OVER");
    });
}
