// The tools in a character's hands on the manual clock: each made once under its bind point, the
// detector point shown with the field tools, hidden tools keeping the last one current, and the
// attack events reaching the tool's controller (for the player) and its trail.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/TrailRenderer.h"
#include "game/kit/EffectPool.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CharacterToolControllerBase.h"
#include "game/survival/CharacterToolHolder.h"

namespace {

class RecordingTool : public CharacterToolControllerBase {
public:
    static inline std::vector<std::string> calls;
    void OnAttackStart(Character*) override { calls.push_back("start"); }
    void OnAttackEnd(Character*) override { calls.push_back("end"); }
};

class CharacterToolHolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        loop_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        RecordingTool::calls.clear();
        for (int32_t key : {103, 203, 503, 803})
            engine::Template::Register("Tool_" + std::to_string(key), [key](engine::GameObject& root) {
                if (key == 103) {
                    root.AddComponent<RecordingTool>();
                    engine::GameObject::Create("Trail", root.GetTransform())->AddComponent<engine::TrailRenderer>()->emitting = false;
                }
            });
    }
    void TearDown() override {
        loop_.reset();
        engine::Log::SetConsole(true);
    }
    // A character of type T with both hands and a detector point.
    template <class T>
    CharacterToolHolder* Holder() {
        auto* go = engine::GameObject::Create("Character");
        go->SetActive(false);
        auto* holder = go->AddComponent<CharacterToolHolder>();
        holder->handLeft = engine::GameObject::Create("HandLeft", go->GetTransform())->GetTransform();
        holder->handRight = engine::GameObject::Create("HandRight", go->GetTransform())->GetTransform();
        holder->detectorPoint = engine::GameObject::Create("Detector", go->GetTransform());
        go->AddComponent<T>();
        go->SetActive(true);
        return holder;
    }
    static std::string ParentOf(engine::GameObject* tool) { return tool->GetTransform()->Parent()->GetGameObject()->Name(); }
    std::unique_ptr<engine::Player> loop_;
};

TEST_F(CharacterToolHolderTest, EachToolIsMadeOnceUnderItsHandAndTheFieldToolsShowTheDetector) {
    CharacterToolHolder* h = Holder<CharacterPlayer>();
    struct Case {
        int32_t tool;
        const char* hand;
        bool detector;
    };
    const Case cases[] = {{203, "HandRight", false}, {803, "HandLeft", true}, {503, "HandRight", true}, {103, "HandRight", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        h->HideAllTools();
        h->ShowTool(c.tool);
        engine::GameObject* tool = h->CurrentToolObject();
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(h->CurrentTool(), c.tool);
        EXPECT_EQ(ParentOf(tool), c.hand);
        EXPECT_TRUE(tool->ActiveSelf());
        EXPECT_EQ(h->detectorPoint->ActiveSelf(), c.detector);
    }
    // Twice: the same object; another tool leaves it shown.
    h->HideAllTools();
    h->ShowTool(203);
    engine::GameObject* rod = h->CurrentToolObject();
    h->ShowTool(203);
    EXPECT_EQ(h->CurrentToolObject(), rod);
    h->ShowTool(503);
    EXPECT_TRUE(rod->ActiveSelf());
    h->HideTool(203);
    EXPECT_FALSE(rod->ActiveSelf());
    EXPECT_EQ(h->CurrentTool(), 503);
    // Hiding everything keeps the last tool current and hides the detector.
    h->HideAllTools();
    EXPECT_EQ(h->CurrentTool(), 503);
    EXPECT_FALSE(h->CurrentToolObject()->ActiveSelf());
    EXPECT_FALSE(h->detectorPoint->ActiveSelf());
    // A tool without a template is not shown.
    h->ShowTool(9903);
    EXPECT_EQ(h->CurrentTool(), 503);

    // Effects at a tool: under it at its origin, or at its place in the world; none for a tool
    // never made.
    EffectPool::played.clear();
    EXPECT_EQ(h->PlayToolEffect(903, "Water", true), nullptr);
    EXPECT_TRUE(EffectPool::played.empty());
    engine::Transform* sickle = h->CurrentToolObject()->GetTransform();
    sickle->SetPosition({1, 2, 3});
    h->PlayToolEffect(503, "Sparks", true);
    h->PlayToolEffect(503, "Dust", false);
    ASSERT_EQ(EffectPool::played.size(), 2u);
    EXPECT_EQ(EffectPool::played[0].parent, sickle);
    EXPECT_FLOAT_EQ(EffectPool::played[0].position.x, 0);
    EXPECT_EQ(EffectPool::played[1].parent, nullptr);
    EXPECT_FLOAT_EQ(EffectPool::played[1].position.z, 3);
}

TEST_F(CharacterToolHolderTest, TheAttackEventsReachThePlayersToolControllerAndTheTrail) {
    CharacterToolHolder* h = Holder<CharacterPlayer>();
    h->OnAnimationEvent("beforeattack");  // no tool yet: nothing
    h->ShowTool(103);
    auto* trail = h->CurrentToolObject()->GetComponentInChildren<engine::TrailRenderer>(true);
    ASSERT_NE(trail, nullptr);
    h->OnAnimationEvent("beforeattack");
    EXPECT_TRUE(trail->emitting);
    h->HideAllTools();  // the axe is still current: its events go on
    h->OnAnimationEvent("afterattack");
    EXPECT_FALSE(trail->emitting);
    h->OnAnimationEvent("afterliftrod");
    EXPECT_EQ(RecordingTool::calls, (std::vector<std::string>{"start", "end"}));

    // Another character's tool: the trail follows, the controller hears nothing.
    RecordingTool::calls.clear();
    CharacterToolHolder* npc = Holder<CharacterNPC>();
    npc->ShowTool(103);
    auto* npcTrail = npc->CurrentToolObject()->GetComponentInChildren<engine::TrailRenderer>(true);
    npc->OnAnimationEvent("beforeattack");
    EXPECT_TRUE(npcTrail->emitting);
    EXPECT_TRUE(RecordingTool::calls.empty());
}

}  // namespace
