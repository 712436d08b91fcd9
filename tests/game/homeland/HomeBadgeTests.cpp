// The home screen's element level badge (found by tag, hidden at level 0, the next upgrade's
// conditions as "met/count", live while open) and the head bubble's stars.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "game/homeland/ElementDataExtensions.h"
#include "engine/ui/Text.h"
#include "game/items/ui/ResStars.h"
#include "game/homeland/ui/ElementLvState.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/homeland/HeadTipStars.h"
#include "model/Animal.h"
#include "model/Component.h"

namespace homeland_views_test {
namespace {

using CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts::ElementLvState;
using CoreGamePlay::Peripheral::View::HomeMainUI::HeadBubble::Scripts::HeadTipStars;
using Cond = ::Core::Model::Component::Condition::ConditionCfg;

// Builds a condition that holds once the home element's level is at least lv. With the home at
// level 1, thresholds 1, 2 and 3 give one met out of three, the "1/3" expected further down.
std::shared_ptr<Cond> HomeLevelAtLeast(int32_t lv) {
    auto c = std::make_shared<Cond>();
    c->Key = "ele_lv";
    c->Expr = ">=";
    c->Source = 2;  // the homeland's land type
    c->CheckId = kHome;
    c->Value = lv;
    return c;
}

// SetUp only enters the scene. Each test builds its badge by hand and opens it itself, so tags and
// conditions can be put in place before Init reads them.
class HomeBadgeTest : public HomelandSceneTest {
protected:
    void SetUp() override { Enter(); }
    ElementLvState* Badge(const std::string& tag) {
        auto* go = engine::GameObject::Create("Badge");
        auto* badge = go->AddComponent<ElementLvState>();
        badge->levelText = engine::Ref<engine::ui::Text>(go->AddComponent<engine::ui::Text>());
        // A preset no level could produce, so a badge that never wrote its label can be told from
        // one that did.
        badge->levelText->text = "untouched";
        badge->matchTag = tag;
        return badge;
    }
    // As the home screen opens it.
    static void Open(ElementLvState* badge) { static_cast<LifecycleBehaviour*>(badge)->Init(); }
    // The barn's step from level 1 asks for these conditions.
    void BarnNeeds(std::vector<std::shared_ptr<Cond>> conditions) {
        // Entry 1 of levelV2 is the step from level 1 to 2. The warehouse profile must already be
        // in the land, with at least two entries, because the lookup is dereferenced directly.
        Land().ElementProfiles.Find(kWarehouse)->get()->attr->level->levelV2[1]->condList = std::move(conditions);
    }
};

// The badge the player meets: the homeland's home screen shows the main home's level as it opens.
TEST_F(HomeBadgeTest, TheHomeScreenShowsTheMainHomesLevel) {
    ASSERT_TRUE(game->gameCanvas);
    ElementLvState* badge = nullptr;
    // Entities of other types, and empty references, fail the cast and are skipped.
    for (auto& e : game->gameCanvas->uiEntities)
        if (auto* b = dynamic_cast<ElementLvState*>(e.Get())) badge = b;
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->matchTag, "main_home");
    ASSERT_TRUE(badge->levelText && badge->wrappedSlider);
    EXPECT_TRUE(badge->Initialized()) << "opened with the screen";
    EXPECT_EQ(badge->ElementId(), kHome);
    EXPECT_TRUE(badge->GetGameObject()->ActiveSelf());
    EXPECT_EQ(badge->levelText->text, "1");
}

TEST_F(HomeBadgeTest, TheBadgeShowsTheLevelAndFollowsTheNextUpgradesConditionsWhileOpen) {
    // Set before the badge opens, while the home is still at level 1, so only the first of the
    // three holds.
    BarnNeeds({HomeLevelAtLeast(1), HomeLevelAtLeast(2), HomeLevelAtLeast(3)});
    ElementLvState* badge = Badge("barn");
    Open(badge);
    EXPECT_EQ(badge->ElementId(), kWarehouse);
    EXPECT_TRUE(badge->GetGameObject()->ActiveSelf());
    EXPECT_EQ(badge->levelText->text, "1");
    EXPECT_EQ(badge->shownProgressText, "1/3");
    EXPECT_FLOAT_EQ(badge->shownProgress, 1.f / 3);

    // It is the home's level that changes, not the barn's: the badge must follow the element its
    // conditions name. At level 2 the first two thresholds hold, hence "2/3".
    ElementDataExtensions::FindElementData(kHome)->levelStage->lv.SetValue(2);
    Frames(1);
    EXPECT_EQ(badge->shownProgressText, "2/3");

    badge->Release();
    // Level 3 meets all three conditions, so a badge still listening would read "3/3".
    ElementDataExtensions::FindElementData(kHome)->levelStage->lv.SetValue(3);
    Frames(1);
    EXPECT_EQ(badge->shownProgressText, "2/3");  // closed: no longer followed
}

TEST_F(HomeBadgeTest, UnmatchedLevelZeroAndConditionlessBadges) {
    struct Case {
        const char* name;
        std::string tag;
        bool active;
        std::string text, progress;
    };
    // The level 0 badge still writes its "0" although its object is hidden. The barn row relies on
    // BarnNeeds not being called here, and expects an empty progress text rather than "0/0".
    const Case cases[] = {
        {"no element has the tag: untouched", "no_such_tag", true, "untouched", ""},
        {"level 0: hidden", "site", false, "0", ""},
        {"no conditions: an empty bar", "barn", true, "1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementLvState* badge = Badge(c.tag);
        Open(badge);
        EXPECT_EQ(badge->GetGameObject()->ActiveSelf(), c.active);
        EXPECT_EQ(badge->levelText->text, c.text);
        EXPECT_EQ(badge->shownProgressText, c.progress);
        EXPECT_EQ(badge->shownProgress, 0.f);
        // Closes this round's badge before the next one is made.
        badge->Release();
    }
}

TEST_F(HomeBadgeTest, TheStarsShowAnOwnedAnimalsCountAndIgnoreOthers) {
    auto animal = std::make_shared<::Core::Model::Animal::AnimalData>();
    animal->star = 3;
    // Only animal 55 is put in the user's map; 56 stays unowned.
    user->animal->animalMap.SetItem(55, animal);
    auto* go = engine::GameObject::Create("HeadTip");
    auto* stars = go->AddComponent<HeadTipStars>();
    stars->starDisplay = engine::Ref<ResStars>(go->AddComponent<ResStars>());
    stars->SetAnimal(55);
    EXPECT_EQ(stars->starDisplay->ShownCount(), 3);
    stars->SetAnimal(56);
    // An unowned id leaves the earlier three stars standing instead of clearing them to zero.
    EXPECT_EQ(stars->starDisplay->ShownCount(), 3);
    // With the reference emptied, the last call has no expectation after it; the test passes if it
    // simply returns.
    stars->starDisplay = {};
    stars->SetAnimal(55);  // no display: nothing to show on
}

}  // namespace
}  // namespace homeland_views_test
