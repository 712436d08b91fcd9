// The player level slider's level, fill and label from an experience.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/app/ConfigTables.h"
#include "game/account/ui/PlayerLevelSlider.h"
#include "model/SocialMail.h"

namespace {

// A level holds experience from start up to, but not including, end: 100 belongs to level 2, not
// level 1. An end of -1 marks the last level, which has no upper bound.
std::shared_ptr<Core::Model::Account::AccountLevelCfg> Level(int32_t lv, int32_t start, int32_t end) {
    auto c = std::make_shared<Core::Model::Account::AccountLevelCfg>();
    c->lv = lv;
    c->start = start;
    c->end = end;
    return c;
}

class PlayerLevelSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigTables::Account = std::make_shared<Core::Model::Account::AccountCfgBundle>();
        // The list is optional and has to be created before levels can be pushed into it.
        ConfigTables::Account->accountLevelCfg.emplace();
        for (auto l : {Level(1, 0, 100), Level(2, 100, 300), Level(3, 300, -1)}) ConfigTables::Account->accountLevelCfg->push_back(l);
        go = engine::GameObject::Create("Level");
        go->AddComponent<engine::ui::RectTransform>();
        view = go->AddComponent<PlayerLevelSlider>();
        view->slider = go->AddComponent<WrappedSlider>();
        view->slider->progressText = engine::GameObject::Create("Progress", go->GetTransform())->AddComponent<engine::ui::Text>();
        view->levelText = engine::GameObject::Create("Lv", go->GetTransform())->AddComponent<engine::ui::Text>();
    }
    void TearDown() override {
        engine::DestroyImmediate(go);
        ConfigTables::Reset();
    }
    engine::GameObject* go = nullptr;
    PlayerLevelSlider* view = nullptr;
};

// The fill is the share of the level already covered: 250 lies in 100 to 300, so 250 - 100 = 150
// of 200 gives 0.75. In the last level there is no span to divide by, so 5000 shows "Max" with an
// empty bar.
TEST_F(PlayerLevelSliderTest, ShowsTheLevelHoldingTheExperience) {
    struct Case {
        int64_t exp;
        const char* level;
        float fill;
        const char* label;
    } cases[] = {
        {100, "2", 0.0f, "0/200"}, {250, "2", 0.75f, "150/200"}, {50, "1", 0.5f, "50/100"}, {5000, "3", 0.0f, "Max"},
    };
    for (const auto& c : cases) {
        view->ShowExp(c.exp);
        EXPECT_EQ(view->levelText->text, c.level) << c.exp;
        EXPECT_FLOAT_EQ(view->slider->value(), c.fill) << c.exp;
        EXPECT_EQ(view->slider->progressText->text, c.label) << c.exp;
    }
}

TEST_F(PlayerLevelSliderTest, KeepsItsLevelWhileTheExperienceStaysInsideAndIgnoresOneNoLevelHolds) {
    view->ShowExp(150);
    auto kept = view->levelCfg;
    ConfigTables::Account->accountLevelCfg->clear();  // a new lookup would find nothing
    view->ShowExp(200);
    // 200 is still inside level 2, so the view reuses the entry it holds and only the progress
    // moves, to 200 - 100 = 100 of 200.
    EXPECT_EQ(view->levelCfg, kept);
    EXPECT_EQ(view->slider->progressText->text, "100/200");
    engine::LogCapture log;
    // -5 lies below the start of the held level, which forces a lookup, and that finds nothing.
    // The view then logs the value and leaves label and level as they were.
    view->ShowExp(-5);
    EXPECT_EQ(view->slider->progressText->text, "100/200") << "unchanged";
    EXPECT_EQ(view->levelText->text, "2");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "-5"));
}

}  // namespace
