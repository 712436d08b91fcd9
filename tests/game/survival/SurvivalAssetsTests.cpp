// The survival scene's data-made assets read again: the templates that went missing come back,
// the ones still registered keep their recipe, and every character shares one controller whose
// layers each animator weighs on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "game/survival/SurvivalAssets.h"

namespace {

// Each test gets a fresh fixture from gtest, so the console log is switched off for that one test
// and on again after it, whatever its result. player_ lives as long as the fixture and so outlasts
// the objects used in the test body.
class SurvivalAssetsTest : public ::testing::Test {
protected:
    SurvivalAssetsTest() { engine::Log::SetConsole(false); }
    ~SurvivalAssetsTest() override { engine::Log::SetConsole(true); }
    engine::Player player_;
};

TEST_F(SurvivalAssetsTest, ATemplateRemovedMeanwhileIsRegisteredAgain) {
    // The number is kept to compare with later calls. It stays the same whether everything is
    // still registered or one template has to be made again, so it is not a count of new
    // registrations.
    const int read = SurvivalAssets::RegisterTemplates();
    ASSERT_GT(read, 0);
    ASSERT_TRUE(engine::Template::IsRegistered("Tool_303"));
    // The entry's address serves as its identity: an equal pointer after another call shows that
    // the existing registration was left alone.
    const auto* bubble = engine::Template::Get("HeadTipBubble").GetEntry();
    EXPECT_EQ(SurvivalAssets::RegisterTemplates(), read);
    EXPECT_EQ(engine::Template::Get("HeadTipBubble").GetEntry(), bubble);  // kept, not made again

    // Only this one template is taken away, so the next call has to mix both cases: make Tool_303
    // again and leave HeadTipBubble as it is.
    ASSERT_TRUE(engine::UnregisterTemplate("Tool_303"));
    EXPECT_EQ(SurvivalAssets::RegisterTemplates(), read);
    ASSERT_TRUE(engine::Template::IsRegistered("Tool_303"));
    EXPECT_EQ(engine::Template::Get("HeadTipBubble").GetEntry(), bubble);
    // A registered name alone would not show that the recipe works, so an object is made from it
    // and must have its "Model" child.
    engine::GameObject* tool = engine::Instantiate("Tool_303");
    EXPECT_NE(tool->GetTransform()->Find("Model"), nullptr);
    engine::DestroyImmediate(tool);
}

TEST_F(SurvivalAssetsTest, CharactersShareTheControllerAndWeighTheirLayersApart) {
    auto* a = engine::GameObject::Create("A")->AddComponent<engine::Animator>();
    auto* b = engine::GameObject::Create("B")->AddComponent<engine::Animator>();
    a->SetController(SurvivalAssets::CharacterController());
    b->SetController(SurvivalAssets::CharacterController());
    ASSERT_NE(a->controller(), nullptr);
    // Compared by address: equal contents in two separate controllers would not be enough.
    EXPECT_EQ(a->controller(), b->controller());
    // The actions' clips first, then the board's, each with its bool.
    const engine::AnimatorController& controller = *a->controller();
    ASSERT_FALSE(controller.actionClips.empty());
    EXPECT_EQ(controller.actionClips.front().first, "Seeding");
    EXPECT_EQ(controller.actionClips.back().first, "Skate_Up");
    const engine::AnimationClip* skate = controller.ClipFor("Skate_Up");
    ASSERT_NE(skate, nullptr);
    EXPECT_FLOAT_EQ(skate->length, 0.4f);
    ASSERT_EQ(skate->events.size(), 1u);
    EXPECT_FLOAT_EQ(skate->events[0].time, 0.35f);
    EXPECT_EQ(skate->events[0].name, "Skate_Up");
    // Looks up a parameter of the same name for each clip; a clip without one fails with its name
    // in the message.
    for (const auto& action : controller.actionClips) {
        const std::string& name = action.first;
        EXPECT_NE(std::find_if(controller.parameters.begin(), controller.parameters.end(), [&](const auto& p) { return p.first == name; }),
                  controller.parameters.end())
            << name;
    }
    // A negative index means the layer was not found. The index taken from a also serves for b,
    // because both have the same controller.
    const int layer = a->GetLayerIndex("VehicleLayer");
    ASSERT_GE(layer, 0);
    a->SetLayerWeight(layer, 1);
    EXPECT_EQ(b->GetLayerWeight(layer), 0.0f);
    // Setting the shared controller on b once more must not reset the weight that a has already
    // given its layer.
    b->SetController(SurvivalAssets::CharacterController());  // a new character's start
    EXPECT_EQ(a->GetLayerWeight(layer), 1.0f);
}

}  // namespace
