// The mini-games' small rank views: the podium places, the own weekly row, the dialog's skin by
// game type (also as the packaged ranking dialog wires it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/harvestbattle/ui/RankingListDialog.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/ranks/ui/RankItemViews.h"
#include "game/ranks/ui/WorldRankItemAdapterView.h"

namespace {

// Builds small rank views by hand, feeds them rows and reads back the texts, sprites and active
// flags they end up with. Child, MakePlace and Row supply the parts: child objects, a wired podium
// place, and a row of test data. The podium and weekly tests wire their references in code,
// whereas the skin test loads the packaged ranking dialog, so it also covers the references stored
// there. The views are shown several times in a row to prove that an earlier state is replaced.
// Root objects are destroyed at the end of a test, which takes their children along.
engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    return engine::GameObject::Create(name, parent->GetTransform());
}

// Wires the three references a podium place fills in: head, name and score. Each sits on its own
// child object, so the place itself can be hidden as a whole.
Top3ViewItem* MakePlace(engine::GameObject* parent, const char* name) {
    auto* go = Child(parent, name);
    auto* item = go->AddComponent<Top3ViewItem>();
    item->_playerHeadItem = engine::Ref<PlayerHeadItem>(Child(go, "Head")->AddComponent<PlayerHeadItem>());
    item->_name = engine::Ref<engine::ui::Text>(Child(go, "Name")->AddComponent<engine::ui::Text>());
    item->_score = engine::Ref<engine::ui::Text>(Child(go, "Score")->AddComponent<engine::ui::Text>());
    return item;
}

WorldRankRowData Row(int32_t rank, std::string name, int32_t score) {
    WorldRankRowData row;
    row.Rank = rank;
    row.Nickname = std::move(name);
    row.Score = score;
    // The rank is part of the picture's address, so a check on the head item shows which row
    // reached it.
    row.FaceUrl = "https://example.invalid/" + std::to_string(rank) + ".png";
    return row;
}

}  // namespace

TEST(RankItemViewsTest, PodiumPlacesShowRankROfPageOneWithNamesCutToEight) {
    auto* root = engine::GameObject::Create("Top3");
    auto* podium = root->AddComponent<Top3View>();
    for (const char* n : {"First", "Second", "Third"}) podium->top3ViewItems.emplace_back(MakePlace(root, n));
    // The rows come out of order and rank 3 is absent, so places must be filled by Rank and not by
    // position. An empty nickname becomes "Player", and the nine letters of "Ninechars" are cut to
    // eight plus dots.
    podium->Show({Row(2, "Ninechars", 1200), Row(1, "", 1500), Row(7, "Late", 10)});
    Top3ViewItem* first = podium->top3ViewItems[0].Get();
    Top3ViewItem* second = podium->top3ViewItems[1].Get();
    EXPECT_EQ(first->_name->text, "Player");
    EXPECT_EQ(first->_score->text, "1500pt");
    EXPECT_EQ(first->_playerHeadItem->currentUrl.value_or(""), "https://example.invalid/1.png");
    EXPECT_EQ(second->_name->text, "Ninechar...");
    EXPECT_EQ(second->_score->text, "1200pt");
    EXPECT_FALSE(podium->top3ViewItems[2]->GetGameObject()->ActiveSelf()) << "no rank 3 on the page: its place is hidden";
    EXPECT_TRUE(first->GetGameObject()->ActiveSelf());

    // Exactly eight letters stay uncut. Showing a page with rank 3 alone brings back the third
    // place and hides the first, so no earlier row stays visible.
    podium->Show({Row(3, "Eightchr", 900)});
    EXPECT_EQ(podium->top3ViewItems[2]->_name->text, "Eightchr");
    EXPECT_TRUE(podium->top3ViewItems[2]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf());
    engine::DestroyImmediate(root);
}

TEST(RankItemViewsTest, OwnWeeklyRowBadgesNameAndPoints) {
    auto* go = engine::GameObject::Create("SelfWeekly");
    auto* view = go->AddComponent<SelfWeeklyRankItemView>();
    std::vector<engine::GameObject*> badges;
    for (size_t i = 0; i < view->rankTexts.size(); ++i) {
        // The label sits one level below its badge. The view holds only the label, yet it is the
        // badge object whose active flag is checked, so the view has to switch the label's parent.
        badges.push_back(Child(go, ("Badge" + std::to_string(i)).c_str()));
        view->rankTexts[i] = engine::Ref<engine::ui::Text>(Child(badges.back(), "Label")->AddComponent<engine::ui::Text>());
    }
    view->nameText = engine::Ref<engine::ui::Text>(Child(go, "Name")->AddComponent<engine::ui::Text>());
    view->clubText = engine::Ref<engine::ui::Text>(Child(go, "Points")->AddComponent<engine::ui::Text>());
    view->normalColor = {0.5f, 0.25f, 1, 1};
    struct Case {
        int32_t rank;
        size_t badge;
        const char* number;  // on the number badge
    };
    // Ranks 1 to 3 have a badge of their own at index rank - 1. Other ranks share the badge at
    // index 3, which prints the number, and that includes 0: it must not be taken for a medal.
    const Case cases[] = {{1, 0, ""}, {2, 1, ""}, {3, 2, ""}, {4, 3, "4"}, {57, 3, "57"}, {0, 3, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        WeeklyRankEntry entry;
        entry.Rank = c.rank;
        entry.Name = "A name of twenty-one";
        entry.Points = 340;
        view->Init(entry);
        // Exactly one badge may be on. As the same view is reused, this also proves that the
        // previous case's badge was switched off.
        for (size_t i = 0; i < badges.size(); ++i) EXPECT_EQ(badges[i]->ActiveSelf(), i == c.badge) << i;
        if (c.badge == 3) {
            EXPECT_EQ(view->rankTexts[3]->text, c.number);
            EXPECT_EQ(view->rankTexts[3]->color.b, 1.0f);
        }
        EXPECT_EQ(view->nameText->text, "A name of twenty-one") << "the weekly name is not cut";
        EXPECT_EQ(view->clubText->text, "340pt");
    }
    // The first frame keeps an entry shown before it.
    view->Start();
    EXPECT_EQ(view->clubText->text, "340pt");
    // A view that was never given an entry starts from zero points instead of keeping whatever
    // text its label had.
    auto* fresh = engine::GameObject::Create("Fresh")->AddComponent<SelfWeeklyRankItemView>();
    fresh->clubText = engine::Ref<engine::ui::Text>(Child(fresh->GetGameObject(), "Points")->AddComponent<engine::ui::Text>());
    fresh->Start();
    EXPECT_EQ(fresh->clubText->text, "0pt");
    engine::DestroyImmediate(go);
    engine::DestroyImmediate(fresh->GetGameObject());
}

TEST(RankItemViewsTest, TheSkinFollowsTheGameTypeInThePackagedRankingDialog) {
    ActivityDialogTemplates::Install();
    // The packaged dialog has to be loaded before Instantiate can find it by name.
    ASSERT_TRUE(ActivityDialogTemplates::LoadPackaged("Dialog/RankingListDialog"));
    auto* go = engine::Instantiate("Dialog/RankingListDialog");
    ASSERT_TRUE(go);
    auto* dialog = go->GetComponent<RankingListDialog>();
    ASSERT_TRUE(dialog && dialog->uiAdapter);
    UIAdapter* skin = dialog->uiAdapter.Get();
    // Four separate sprite objects are needed because the checks compare pointers. Sprites left
    // unset would compare equal and hide a wrong choice.
    skin->collectBanner->sprite = std::make_shared<engine::ui::Sprite>();
    skin->raceBanner->sprite = std::make_shared<engine::ui::Sprite>();
    skin->colleccTitleBg->sprite = std::make_shared<engine::ui::Sprite>();
    skin->raceTitleBg->sprite = std::make_shared<engine::ui::Sprite>();
    struct Case {
        int32_t gameType;
        bool collect;
    };
    // Type 2 picks the collecting skin, while 1 and 0 pick the racing one. Going back to 2 at the
    // end shows that Init switches both ways on the same dialog.
    for (const Case& c : {Case{2, true}, Case{1, false}, Case{0, false}, Case{2, true}}) {
        SCOPED_TRACE(c.gameType);
        skin->Init(c.gameType);
        EXPECT_EQ(skin->banner->sprite, c.collect ? skin->collectBanner->sprite : skin->raceBanner->sprite);
        EXPECT_EQ(skin->tieleBg->sprite, c.collect ? skin->colleccTitleBg->sprite : skin->raceTitleBg->sprite);
        EXPECT_EQ(skin->titleText_Colect->GetGameObject()->ActiveSelf(), c.collect);
        EXPECT_EQ(skin->titleText_Race->GetGameObject()->ActiveSelf(), !c.collect);
    }
    engine::DestroyImmediate(go);
}
