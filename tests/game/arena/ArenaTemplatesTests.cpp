// The arena's packaged templates: the head label read from the resources, a missing one refused.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/views/arena/ArenaBattleMainUI.h"
#include "game/views/arena/ArenaTemplates.h"

namespace {

TEST(ArenaTemplatesTest, HeadLabelComesFromItsPackagedFile) {
    ASSERT_TRUE(ArenaTemplates::Load(ArenaTemplates::kHeadInfo));
    EXPECT_TRUE(ArenaTemplates::Load(ArenaTemplates::kHeadInfo));  // once registered, kept
    auto* label = engine::Instantiate(ArenaTemplates::kHeadInfo);
    ASSERT_NE(label, nullptr);
    auto* info = label->GetComponent<ArenaNpcHeadInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_NE(label->GetComponent<engine::ui::RectTransform>(), nullptr);
    EXPECT_NE(label->GetComponent<engine::ui::CanvasGroup>(), nullptr);
    info->Init(nullptr, 1);
    info->SetScore(12);
    EXPECT_EQ(info->color, ArenaNpcHeadInfo::kTeamColors[1]);
    EXPECT_EQ(info->scoreText, "12");
    engine::DestroyImmediate(label);
}

TEST(ArenaTemplatesTest, MissingOrEscapingNamesAreRefused) {
    for (const char* name : {"Arena/NoSuchTemplate", "Arena/../../CMakeLists"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ArenaTemplates::Load(name));
        EXPECT_FALSE(engine::Template::IsRegistered(name));
    }
}

}  // namespace
