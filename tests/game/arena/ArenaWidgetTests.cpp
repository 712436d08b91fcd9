// The rank list's recycling rows and slide-in, and the player head and gender widgets.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/PictureLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/webimage/WebImage.h"
#include "game/arena/ui/ArenaRankPlayerItem.h"
#include "game/account/ui/GenderSelectItem.h"
#include "game/kit/AssetShortcuts.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/StageDisplayItem.h"
#include "model/Component.h"
#include "game/ranks/ui/RankOsaPanel.h"
#include "proto/game/response.pb.h"

namespace {

using RankList = RankOsaPanel<response::RankUserInfo>;

class ArenaWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is read before the Player is made and put back after it is gone, so that later
        // tests find Time as it was.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // No reference is set on the row here: it has to find its texts and icon among its
        // children, so their names must match the row's fields.
        engine::Template::Register("ArenaRankPlayerItem", [](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            root.AddComponent<ArenaRankPlayerItem>();
            for (const char* name : {"rankText", "playerName", "scoreText"}) {
                auto* go = engine::GameObject::Create(name, root.GetTransform());
                go->AddComponent<engine::ui::RectTransform>();
                go->AddComponent<engine::ui::Text>();
            }
            auto* icon = engine::GameObject::Create("rankIcon", root.GetTransform());
            icon->AddComponent<engine::ui::RectTransform>();
            icon->AddComponent<engine::ui::Image>();
        });
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::RectTransform>();
    }
    void TearDown() override {
        engine::DestroyImmediate(canvas);
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    RankList* MakeList() {
        auto* go = engine::GameObject::Create("List", canvas->GetTransform());
        go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {500, 1000};
        auto* vp = engine::GameObject::Create("Viewport", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
        // Anchors from 0 to 1 with no extra size stretch the viewport over its parent, so it is
        // 1000 high, and that decides how many rows are visible.
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        vp->sizeDelta = {0, 0};
        auto* list = go->AddComponent<RankList>();
        list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        list->_Params.ItemPrefab = engine::Template::Get("ArenaRankPlayerItem");
        // The list starts up in this tick, so viewport and prefab have to be set before it.
        player_->Tick(0.016f);
        return list;
    }
    static std::vector<response::RankUserInfo> Rows(int n) {
        std::vector<response::RankUserInfo> rows(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            rows[size_t(i)].set_rank(i + 1);
            rows[size_t(i)].set_nickname("p<" + std::to_string(i) + ">");
            rows[size_t(i)].set_score(900 - i);
        }
        return rows;
    }
    // Gives null for an item without a visible holder, so a test may use the result unchecked only
    // for rows it knows are in view. The static_cast relies on the list making holders of this one
    // type.
    static ArenaRankPlayerItem* Row(RankList* list, int item) {
        auto* h = static_cast<RankRowHolder<response::RankUserInfo>*>(list->GetBaseItemViewsHolderIfVisible(item));
        return h ? dynamic_cast<ArenaRankPlayerItem*>(h->cell) : nullptr;
    }
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    engine::GameObject* canvas = nullptr;
};

TEST_F(ArenaWidgetTest, FirstRowsSlideInOneAfterAnotherThenRowsAppearInPlace) {
    auto* list = MakeList();
    list->useListAnim = true;
    list->ListAnimDuration = 0.2f;
    list->everyDelayDuration = 0.05f;
    // The slide-in is set up before SetItems, because the rows take their start position as they
    // are built; 600 is the distance to the right.
    list->SetupListAnim(600);
    list->SetItems(Rows(30));
    // A tick of no length builds the rows without moving them, so they still stand at 600.
    player_->Tick(0.0f);
    const int visible = list->VisibleItemsCount();
    ASSERT_GT(visible, 3);
    // Every first row starts off to the right; each starts moving 0.05 s after the one before.
    for (int i = 0; i < visible; ++i) EXPECT_FLOAT_EQ(Row(list, i)->GetTransform()->LocalPosition().x, 600.f) << i;
    for (int i = 0; i < 6; ++i) player_->Tick(0.01f);  // 0.06 s: row 0 and row 1 under way
    EXPECT_LT(Row(list, 0)->GetTransform()->LocalPosition().x, 600.f);
    // Row 0 starts at 0 s, row 1 at 0.05 s and row 2 at 0.10 s, so at 0.06 s two are under way.
    // Settled is already true for a row that has started, though its slide of 0.2 s is not over.
    EXPECT_TRUE(Row(list, 0)->Settled && Row(list, 1)->Settled);
    EXPECT_FALSE(Row(list, 2)->Settled);
    // Two more seconds are enough even if all 30 rows were in view: the last would start at 29 *
    // 0.05 = 1.45 s and arrive at 1.65 s.
    for (int i = 0; i < 200; ++i) player_->Tick(0.01f);
    for (int i = 0; i < visible; ++i) EXPECT_FLOAT_EQ(Row(list, i)->GetTransform()->LocalPosition().x, 0.f) << i;
    EXPECT_FALSE(list->useListAnim);  // the last first row started: off for good
    EXPECT_NEAR(list->pendingDelay, 0.f, 1e-4f);
    // Rows scrolled into view and back appear in place.
    list->SetScrollOffset(list->ContentSize() - list->ViewportSize());
    list->SetScrollOffset(0);
    for (int i = 0; i < list->VisibleItemsCount(); ++i) {
        // Holders are recycled, so position i among the visible ones need not be item i; the
        // holder's ItemIndex tells which row it carries now.
        auto* row = Row(list, list->GetBaseItemViewsHolder(i)->ItemIndex);
        if (row) { EXPECT_FLOAT_EQ(row->GetTransform()->LocalPosition().x, 0.f); }
    }
    EXPECT_EQ(engine::tween::ActiveCount(), 0);
}

TEST_F(ArenaWidgetTest, RowsShowMedalsNumbersEscapedNamesAndScores) {
    auto* list = MakeList();
    auto rows = Rows(6);
    rows[4].set_rank(0);
    list->SetItems(rows);
    player_->Tick(0.001f);
    // The medal is rank - 1 for the first three ranks and -1 otherwise. Icon and number exclude
    // each other, and the number's text is checked only where it is shown. Entry 4 had its rank
    // set to 0 above and so reads as unranked.
    struct Case {
        int item, medal;
        const char* rank;
    } cases[] = {{0, 0, ""}, {2, 2, ""}, {3, -1, "4"}, {4, -1, "label_ui_unranked"}};
    for (const auto& c : cases) {
        auto* row = Row(list, c.item);
        ASSERT_TRUE(row) << c.item;
        EXPECT_EQ(row->medal, c.medal) << c.item;
        EXPECT_EQ(row->rankText->Enabled(), c.medal < 0) << c.item;
        if (c.medal < 0) { EXPECT_EQ(row->rankText->text, c.rank) << c.item; }
        EXPECT_EQ(row->rankIcon->Enabled(), c.medal >= 0);
    }
    EXPECT_EQ(Row(list, 1)->playerName->text, "p&lt;1&gt;");
    EXPECT_EQ(Row(list, 1)->scoreText->text, "899");
    // The row points into the list's own vector and holds no copy, so the pointer is good only as
    // long as that vector's elements stay where they are.
    EXPECT_EQ(Row(list, 1)->Data, &(*list->Data)[1]);
}

TEST_F(ArenaWidgetTest, HeadTintsGenderMarksAndChoices) {
    auto* go = engine::GameObject::Create("Head", canvas->GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    auto* head = go->AddComponent<PlayerHeadItem>();
    head->headIcon = engine::Ref<Com::Vantor::EngineBase::WebImage>(go->AddComponent<Com::Vantor::EngineBase::WebImage>());
    head->defaultSprite = std::make_shared<engine::ui::Sprite>();
    const engine::Color loading{0.5f, 0.5f, 0.5f, 1}, loaded{1, 1, 1, 1};
    // Black is in neither tint list, so a red of 0 shows that nothing was tinted and 0.5 that the
    // loading tint was.
    head->headIcon->color = {0, 0, 0, 1};
    head->spriteColor = {};
    head->SetHeadUrl("");
    EXPECT_EQ(head->headIcon->color.r, 0.f);  // an empty list never tints
    head->spriteColor = {loading};
    head->SetHeadUrl("x");  // a changed address: the first tint
    EXPECT_EQ(head->headIcon->color.r, 0.5f);
    // With two tints the first stands for not loaded and the second for loaded; an empty address
    // loads nothing, so the first applies. As lastLoaded is an optional, false is told apart from
    // no result yet.
    head->spriteColor = {loading, loaded};
    head->SetHeadUrl("");  // empty: the default picture, not loaded
    EXPECT_EQ(head->headIcon->sprite, head->defaultSprite);
    EXPECT_EQ(head->lastLoaded, std::optional<bool>(false));
    EXPECT_EQ(head->headIcon->color.r, 0.5f);

    auto* markGo = engine::GameObject::Create("Mark", canvas->GetTransform());
    markGo->AddComponent<engine::ui::RectTransform>();
    auto* mark = markGo->AddComponent<PlayerGenderMark>();
    mark->markImage = engine::Ref<engine::ui::Image>(markGo->AddComponent<engine::ui::Image>());
    auto male = std::make_shared<engine::ui::Sprite>();
    mark->markSprites.sprites[Gender::Male] = male;
    mark->SetGender(Gender::Male);
    EXPECT_EQ(mark->markImage->sprite, male);
    mark->SetGender(Gender::Female);  // not in the table: no picture
    EXPECT_EQ(mark->markImage->sprite, nullptr);

    auto* choiceGo = engine::GameObject::Create("Choice", canvas->GetTransform());
    auto* choice = choiceGo->AddComponent<GenderSelectItem>();
    choice->genderMark = engine::Ref<PlayerGenderMark>(mark);
    choice->selectMark = engine::Ref<engine::GameObject>(engine::GameObject::Create("Selected", choiceGo->GetTransform()));
    int clicks = 0;
    GenderOptionData data;
    data.Option.Value = Gender::Male;
    // The option is male and the selection female, so the selected mark goes off.
    data.Option.IsSelected = [](Gender g) { return g == Gender::Female; };
    data.Option.OnClick = [&](const GenderItemData&) { ++clicks; };
    choice->InitSelf(&data);
    EXPECT_FALSE(choice->selectMark->ActiveSelf());
    EXPECT_EQ(mark->markImage->sprite, male);
    choice->OnItemClick();
    EXPECT_EQ(clicks, 1);
    // Data of another type takes the earlier option away, or the second click would bring the
    // count to 2. The gender mark is left as it was.
    IRankData other;
    choice->InitSelf(&other);  // other data: the click does nothing
    choice->OnItemClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(mark->markImage->sprite, male);
}

}  // namespace

namespace {

TEST_F(ArenaWidgetTest, StageItemsNameTheirIconAndShowTheMarkOnlyWithOne) {
    auto stage = [](const char* icon, std::optional<std::string> mark, std::optional<std::string> color) {
        auto s = std::make_shared<Core::Model::Component::Stage::StageCfg>();
        s->iconAsset = icon;
        s->iconMarkTxt = std::move(mark);
        s->iconMarkColor = std::move(color);
        return s;
    };
    auto* go = engine::GameObject::Create("Stage", canvas->GetTransform());
    auto* item = go->AddComponent<StageDisplayItem>();
    item->stageIcon = engine::Ref<engine::ui::Image>(go->AddComponent<engine::ui::Image>());
    // The loader holds the gold pictures and the default one only.
    engine::PictureLoader::SetBackend(
        [](const std::string& address, engine::PictureLoader::Done done) {
            auto asset = std::make_shared<engine::PictureAsset>();
            asset->sprite = std::make_shared<engine::ui::Sprite>();
            asset->sprite->name = address;
            // The callback runs inside the load call, so the sprite is there as soon as SetStage
            // returns. Its name is the address, which shows what was asked for.
            done(asset);
        },
        [](std::string_view address) { return address.rfind("gold_", 0) == 0 || address == "icon_quest"; });
    // The default sprite is kept once loaded, so it is forgotten here to be loaded from this
    // backend, and again at the end to leave no sprite of this backend behind.
    AssetShortcuts::ResetDefaultSprite();
    auto* markGo = engine::GameObject::Create("Mark", go->GetTransform());
    item->stageMarkText = engine::Ref<engine::ui::Text>(markGo->AddComponent<engine::ui::Text>());
    // The cases share one item and their order counts: the second has no mark and keeps the first
    // one's III and red while hidden, the third keeps that red because its colour cannot be read.
    // The silver icon is not in the loader, so its picture falls back to icon_quest while IconName
    // still gives silver_normal.
    struct Case {
        std::shared_ptr<Core::Model::Component::Stage::StageCfg> s;
        StageDisplayMode mode;
        const char* icon;
        const char* picture;
        bool markShown;
        const char* text;
        float red;
    } cases[] = {
        {stage("gold", "III", "#FF0000"), StageDisplayMode::normal, "gold_normal", "gold_normal", true, "III", 1.f},
        {stage("gold", std::nullopt, std::nullopt), StageDisplayMode::outline, "gold_outline", "gold_outline", false, "III", 1.f},
        {stage("silver", "II", "not a colour"), StageDisplayMode::normal, "silver_normal", "icon_quest", true, "II", 1.f},
    };
    for (const auto& c : cases) {
        // The mode goes first because SetStage picks the picture for it.
        item->displayMode = c.mode;
        item->SetStage(c.s);
        EXPECT_EQ(item->IconName(), c.icon);
        ASSERT_TRUE(item->stageIcon->sprite);
        EXPECT_EQ(item->stageIcon->sprite->name, c.picture);
        EXPECT_EQ(markGo->ActiveSelf(), c.markShown) << c.icon;
        EXPECT_EQ(item->stageMarkText->text, c.text);  // a hidden mark keeps its last text
        EXPECT_FLOAT_EQ(item->stageMarkText->color.r, c.red);  // an unreadable colour keeps the last one
    }
    EXPECT_EQ(item->Stage(), cases[2].s);
    item->SetStage(nullptr);
    EXPECT_EQ(item->IconName(), "");
    EXPECT_EQ(item->stageIcon->sprite->name, "icon_quest");
    EXPECT_FALSE(markGo->ActiveSelf());
    engine::PictureLoader::SetBackend({}, {});
    AssetShortcuts::ResetDefaultSprite();
}

}  // namespace
