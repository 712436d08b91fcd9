// Graphics that build their own mesh (once per change, before the cameras render) and graphics that
// filter the interface ray cast.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A triangle of its colour; counts its builds in `built`.
class Triangle : public MeshGraphic {
public:
    int* built = nullptr;

protected:
    void OnPopulateMesh(MeshBuilder& b) override {
        if (built) ++*built;
        UIVertex v;
        v.color = color;
        for (int i = 0; i < 3; ++i) b.AddVert(v);
        b.AddTriangle(0, 1, 2);
    }
};

// Lets rays through its left half (screen pixels below x = 50).
class LeftHalfOpen : public MeshGraphic, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera*) const override { return screenPoint.x >= 50; }
};

class MeshGraphicTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<Player>(std::make_shared<ManualClock>());
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>()->size = {1000, 800};
        canvas_->AddComponent<RectTransform>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    template <class T>
    T* Add(const char* name) {
        auto* go = GameObject::Create(name, canvas_->GetTransform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {100, 100};
        return go->AddComponent<T>();
    }
    std::vector<std::string> Hits(Vector2 p) {
        std::vector<std::string> names;
        for (auto& h : EventSystem::RaycastAll(p)) names.push_back(h.gameObject->Name());
        return names;
    }
    std::unique_ptr<Player> player_;
    GameObject* canvas_ = nullptr;
};

TEST_F(MeshGraphicTest, TheMeshIsBuiltOnceForEachChangeBeforeTheCamerasRender) {
    int built = 0;
    auto* g = Add<Triangle>("Triangle");
    g->built = &built;
    player_->Tick(0.016f);
    EXPECT_EQ(built, 1);  // dirty from its enabling
    player_->Tick(0.016f);
    EXPECT_EQ(built, 1);  // nothing changed
    g->color = {1, 0, 0, 1};
    g->SetVerticesDirty();
    g->SetAllDirty();  // one build however often it is dirtied
    player_->Tick(0.016f);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(g->Mesh().TriangleCount(), 1);
    EXPECT_FLOAT_EQ(g->Mesh().vertices[0].color.g, 0.0f);
    EXPECT_EQ(built, 2);  // read without a change: not rebuilt
    // Read while dirty: built at once, not again at the frame.
    g->SetVerticesDirty();
    g->Mesh();
    player_->Tick(0.016f);
    EXPECT_EQ(built, 3);
    // Switched off it waits; switched on it is dirty again. Destroyed while queued: skipped.
    g->SetEnabled(false);
    g->SetVerticesDirty();
    player_->Tick(0.016f);
    EXPECT_EQ(built, 3);
    g->SetEnabled(true);
    player_->Tick(0.016f);
    EXPECT_EQ(built, 4);
    g->SetVerticesDirty();
    DestroyImmediate(g->GetGameObject());
    player_->Tick(0.016f);
    EXPECT_EQ(built, 4);
}

TEST_F(MeshGraphicTest, TheDefaultMeshIsTheRectangle) {
    auto* g = Add<LeftHalfOpen>("Plain");
    const MeshBuilder& m = g->Mesh();
    ASSERT_EQ(m.VertexCount(), 4);
    EXPECT_EQ(m.TriangleCount(), 2);
    EXPECT_FLOAT_EQ(m.vertices[2].position.x, 100);
    EXPECT_FLOAT_EQ(m.vertices[2].position.y, 100);
}

TEST_F(MeshGraphicTest, AFilterLetsRaysThroughToWhatLiesBeneath) {
    Add<Triangle>("Below");
    Add<LeftHalfOpen>("Mask");
    const struct {
        Vector2 at;
        std::vector<std::string> hits;
    } cases[] = {{{20, 50}, {"Below"}}, {{80, 50}, {"Mask", "Below"}}, {{150, 50}, {}}};
    for (const auto& c : cases) EXPECT_EQ(Hits(c.at), c.hits) << c.at.x;
}

}  // namespace
