/*
 * Exercises engine-side helpers against real scene objects: switching objects on and off, canvas
 * groups, tinting, sizing images, labels, integer lists in stored settings, and pointer hits on
 * the interface. The fixture runs each test under its own player with a manual clock and puts the
 * previous clock back afterwards. The settings test also redirects the shared store to a temporary
 * directory, so its order of setup and cleanup matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "foundation/kit/EngineKit.h"
#include "foundation/kit/WrappedEngineBehaviour.h"

namespace {

// The engine clock is global, so it is saved before the player is made and restored afterwards,
// keeping one test from changing time for the next.
class EngineKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
    }
    void TearDown() override {
        // The player is destroyed before the clock is restored, so nothing its destruction does
        // can replace the saved clock afterwards.
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

// Counts OnEnable calls, which reveals whether a call really switched the object or only left it
// as it was.
struct Counter : engine::Behaviour {
    int enables = 0;
    void OnEnable() override { ++enables; }
};

TEST_F(EngineKitTest, SetActiveVirtualOnlyOnARealChange) {
    auto* go = engine::GameObject::Create("Obj");
    auto* c = go->AddComponent<Counter>();
    EXPECT_FALSE(EngineKit::SetActiveVirtual(go, true));
    // The one enable dates from AddComponent on an active object. Setting the same state again
    // returned false and did not add a second.
    EXPECT_EQ(c->enables, 1);
    EXPECT_TRUE(EngineKit::SetActiveVirtual(go, false));
    EXPECT_FALSE(EngineKit::SetActiveVirtual(go, false));
    EXPECT_TRUE(EngineKit::SetActiveVirtual(go, true));
    EXPECT_EQ(c->enables, 2);
    EXPECT_FALSE(EngineKit::SetActiveVirtual(nullptr, true));
    // The reference is taken while the object is alive. After the destruction the raw pointer must
    // not be used, so the later checks go through the reference.
    engine::Ref<engine::GameObject> ref(go);
    engine::DestroyImmediate(go);
    EXPECT_FALSE(EngineKit::SetActiveVirtual(ref.Get(), false));
    EXPECT_TRUE(EngineKit::IsNull(ref));
}

TEST_F(EngineKitTest, CanvasGroupsAlphaLabelsAndNativeSize) {
    engine::ui::CanvasGroup group;
    // Raycasts are blocked only when the group is active and blocking was asked for, so {false,
    // true} ends as not blocking. Otherwise an invisible group would still swallow input.
    struct Case {
        bool active, blocks;
        float alpha;
        bool blocksAfter;
    } cases[] = {{true, true, 1, true}, {true, false, 1, false}, {false, true, 0, false}};
    for (const auto& k : cases) {
        EngineKit::SetCanvasGroupActive(&group, k.active, k.blocks);
        EXPECT_EQ(group.alpha, k.alpha);
        EXPECT_EQ(group.blocksRaycasts, k.blocksAfter);
    }
    // The active test allows a small tolerance below 1, so a fade that stops at 0.995 counts as
    // shown, while 0.98 does not.
    group.alpha = 0.995f;
    EXPECT_TRUE(EngineKit::IsCanvasGroupActive(&group));
    group.alpha = 0.98f;
    EXPECT_FALSE(EngineKit::IsCanvasGroupActive(&group));

    auto* go = engine::GameObject::Create("Img");
    auto* image = go->AddComponent<engine::ui::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1.0f};
    EngineKit::SetAlpha(image, 0.5f);
    EXPECT_EQ(image->color.r, 0.2f);
    EXPECT_EQ(image->color.a, 0.5f);
    // SetAlpha needs no engine type, only a color member with an alpha, and it leaves the other
    // channels alone.
    struct Tinted {
        engine::Color color{1, 1, 1, 1};
    } sprite;
    EngineKit::SetAlpha(&sprite, 0.25f);
    EXPECT_EQ(sprite.color.a, 0.25f);

    image->sprite = std::make_shared<engine::ui::Sprite>(engine::ui::Sprite{"icon", {200, 100}, nullptr, {0.5f, 0.5f}, {}});
    // A negative limit leaves that axis free. The sprite of 200 by 100 is shrunk by one factor for
    // both axes and is not enlarged: limits of 400 by 20 give min(1, 2, 0.2) = 0.2, hence 40 by
    // 20.
    struct Size {
        engine::Vector2 limits, size;
    } sizes[] = {{{-1, 100}, {200, 100}}, {{300, 300}, {200, 100}}, {{100, 100}, {100, 50}}, {{400, 20}, {40, 20}}};
    for (const auto& s : sizes) {
        EngineKit::SetNativeSize(image, s.limits);
        EXPECT_EQ(image->GetRectTransform()->sizeDelta.x, s.size.x);
        EXPECT_EQ(image->GetRectTransform()->sizeDelta.y, s.size.y);
    }

    auto* label = go->AddComponent<engine::ui::Text>();
    EXPECT_TRUE(EngineKit::SafeValue(label, "hi"));
    EXPECT_EQ(label->text, "hi");
    EXPECT_FALSE(EngineKit::SafeValue(static_cast<engine::ui::Text*>(nullptr), "x"));
    // The existing label is returned instead of a second component being added.
    EXPECT_EQ(EngineKit::GetOrAddComponent<engine::ui::Text>(go), label);
}

TEST_F(EngineKitTest, IntListsInStoredSettings) {
    // The process id in the name keeps test runs in parallel from sharing a directory.
    auto dir = std::filesystem::temp_directory_path() / ("kit_prefs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Paths::SetPersistentDataPath(dir.string());
    // The shared store is reset after the path is set, so that the test does not go on with one
    // opened on the earlier path.
    engine::Prefs::ResetShared();
    std::vector<int32_t> list = {3, 10, -2};
    EngineKit::SetPrefsIntList("ids", &list);
    EXPECT_EQ(engine::Prefs::Shared().GetString("ids"), "3,10,-2");
    EXPECT_EQ(EngineKit::GetPrefsIntList("ids"), list);
    std::vector<int32_t> empty;
    // An empty list removes the key rather than storing an empty text, and reading a missing key
    // gives an empty list, so the round trip still holds.
    EngineKit::SetPrefsIntList("ids", &empty);
    EXPECT_FALSE(engine::Prefs::Shared().HasKey("ids"));
    EXPECT_TRUE(EngineKit::GetPrefsIntList("ids").empty());
    // Written again first, so that the removal by a null list has something to remove.
    EngineKit::SetPrefsIntList("ids", &list);
    EngineKit::SetPrefsIntList("ids", nullptr);
    EXPECT_FALSE(engine::Prefs::Shared().HasKey("ids"));
    engine::Prefs::Shared().SetString("bad", "1,x");
    EXPECT_THROW(EngineKit::GetPrefsIntList("bad"), engine::FormatException);
    // A failed parse throws and leaves the stored text as it was, instead of deleting or repairing
    // it.
    EXPECT_EQ(engine::Prefs::Shared().GetString("bad"), "1,x");
    // The store is dropped before its directory is deleted, and later users get a fresh one.
    engine::Prefs::ResetShared();
    std::filesystem::remove_all(dir);
}

TEST_F(EngineKitTest, PointerOverInterfaceAndWrappedCaches) {
    EXPECT_FALSE(EngineKit::IsPointerOverInterface());  // no event system
    auto* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::ui::Canvas>()->size = {1000, 1000};
    auto* panel = engine::GameObject::Create("Panel", canvasGo->GetTransform());
    auto* rt = panel->AddComponent<engine::ui::RectTransform>();
    rt->sizeDelta = {200, 100};  // centred: x 400..600, y 450..550
    panel->AddComponent<engine::ui::Image>();
    auto* es = engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    es->pointerPosition = {500, 500};
    EXPECT_TRUE(EngineKit::IsPointerOverInterface());
    // This point is on the canvas but off the panel, so the canvas area alone does not count as
    // interface.
    es->pointerPosition = {100, 100};
    EXPECT_FALSE(EngineKit::IsPointerOverInterface());

    // An empty subclass is enough to reach the accessors. They must give the owner's object and
    // transform, and the same pointer again on a repeated call.
    struct Wrapped : WrappedEngineBehaviour {};
    auto* w = panel->AddComponent<Wrapped>();
    EXPECT_EQ(w->SceneObject(), panel);
    EXPECT_EQ(w->SceneNode(), panel->GetTransform());
    EXPECT_EQ(w->SceneNode(), w->SceneNode());
}

}  // namespace
