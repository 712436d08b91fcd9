// The animal hub: the draw-count switch and the fall-back of an unaffordable option, what a draw
// opens and sends (nothing without the cost), the new-animal tip after a draw reached a new
// pool stage, and the grid of the player's animals.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemKeys.h"
#include "game/app/GameMessageRouter.h"
#include "game/gacha/ClawMachine.h"
#include "game/animals/AnimalQuery.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/animals/ui/AnimalDetailDialog.h"
#include "game/kit/NamedTemplatePool.h"
#include "game/app/ConditionService.h"
#include "game/app/ConfigTables.h"
#include "game/guide/GuideManager.h"
#include "engine/ui/Button.h"
#include "game/guide/ui/GuideTargets.h"
#include "model/Component.h"
#include "game/animals/AnimalBase.h"
#include "game/kit/BaseEffect.h"
#include "game/animals/ResRender.h"
#include "game/kit/UIShinyScale.h"
#include "game/animals/ui/AnimalReveal.h"
#include "game/items/ui/ResStars.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/OneStarInfo.h"
#include "game/kit/ui/ResRenderDragEvent.h"
#include "model/Resource.h"
#include "game/animals/AnimalViewData.h"
#include "game/animals/ui/AnimalListDialog.h"
#include "game/animals/ui/AnimalListEntry.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "game/animals/ui/NewAnimalTipDialog.h"
#include "game/animals/ui/RewardListDialog.h"
#include "model/Animal.h"
#include "model/DrawArena.h"
#include "model/RoleBird.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "tests/game/homeland/HomelandFixture.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace homeland_test {
namespace {

using Core::Model::DrawCard::DrawCardInfo;

// The ticket's id and type together identify the item that draws cost. kRule ties a draw option to
// its reward pool, so Options and SetUp must use the same value.
constexpr int32_t kTicketId = 5, kTicketType = 1, kRule = 7;

// Keeps what it was opened with.
class TipProbe : public Dialog<NewAnimalTipContext> {};

public_::Item Item(int32_t id, int32_t type, int64_t count) {
    public_::Item item;
    item.set_id(id);
    item.set_type(type);
    item.set_count(count);
    return item;
}

// Runs the real hub dialog over reset game data. Options and Hold set what is offered and what the
// player can pay, Open shows the hub, and Claws and tips tell what it sent and which new-animal
// tips it opened.
class AnimalListDialogTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        GameData::Reset();
        GameMessageRouter::Instance().Init();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        AnimalListDialog::RegisterTemplates();
        // The hub opens the tip by this template path, so registering a probe here lets tests read
        // the context it was given. Tests of the real tip call
        // NewAnimalTipDialog::RegisterTemplate, which takes the path over.
        engine::Template::Register("Dialog/NewAnimalTipDialog", [this](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            // These are plain pointers, so a probe may be read only while its dialog is still
            // open.
            tips.emplace_back(root.AddComponent<TipProbe>());
        });
        // The reward pool: stage [0, 10) holds 801, stage [10, 20) adds 803.
        auto config = std::make_shared<Core::Model::DrawCard::DrawCardInfoBundle>();
        auto show = std::make_shared<Core::Model::DrawCard::DrawShowCfg>();
        // The end of a stage is exclusive: 9 draws still belong to the first stage and the tenth
        // moves the player to the second. Since 801 is in both, 803 is the one new animal there.
        for (auto [start, end, models] : {std::tuple{0, 10, std::vector<int>{801}}, std::tuple{10, 20, std::vector<int>{801, 803}}}) {
            auto stage = std::make_shared<Core::Model::DrawCard::DrawReward>();
            stage->start = start;
            stage->end = end;
            for (int m : models) stage->reward.push_back(Item(m, 2, 1));
            show->rewardPool.push_back(stage);
        }
        config->drawShowCfg.Set(kRule, show);
        ClawMachine::SetDrawConfig(config);
    }
    void TearDown() override {
        ClawMachine::SetDrawConfig(nullptr);
        // Queued requests outlive a dialog, so the sender is emptied here; otherwise Claws in the
        // next test would also report the draws of this one.
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        // Dialogs are torn down while the game data they read is still in place, and the base
        // fixture goes last, the reverse of SetUp.
        DialogUtil::Destroy();
        GameData::Reset();
        HomelandFixture::TearDown();
    }
    // Draw options of type 2, each drawing `count` animals for `cost` tickets.
    static void Options(const std::vector<std::pair<int32_t, int64_t>>& countAndCost) {
        std::vector<std::shared_ptr<DrawCardInfo>> draws;
        for (auto [count, cost] : countAndCost) {
            auto d = std::make_shared<DrawCardInfo>();
            d->drawCnt = count;
            // The id is derived from the count so that a sent request tells which option was used:
            // one draw gives 101 and ten give 110.
            d->drawId = 100 + count;
            d->drawShowRule = kRule;
            d->costs.push_back(Item(kTicketId, kTicketType, cost));
            draws.push_back(d);
        }
        // The list is replaced as a whole, so a second call stands for the server changing its
        // offer while the hub is open.
        ClawMachine::DrawData().drawInfoDic.Set(2, draws);
    }
    // Sets the number of tickets held rather than adding to it, so Hold(5) after Hold(100) leaves
    // 5. A failed ASSERT in here ends just this helper, and the test itself runs on.
    static void Hold(int64_t tickets) {
        const int32_t key = ItemKeys::KeyOf(Item(kTicketId, kTicketType, 0));
        ItemStorageAccess::SetCount(key, tickets);
        ASSERT_EQ(ItemStorageAccess::GetCount(key), tickets);
    }
    AnimalListDialog* Open() { return DialogUtil::ShowDialog<AnimalListDialog>(nullptr); }
    // The draws asked of the server (sent or waiting), by draw id.
    static std::vector<int32_t> Claws() {
        std::vector<int32_t> out;
        // Reads the queue without emptying it, so the ids of a test add up in the order of
        // sending. The event name is checked before parsing because other requests carry other
        // messages in the same data bytes.
        for (const auto& req : RequestSender::Instance().queue()) {
            request::ClawRandomRewardReq claw;
            if (req.sendmsgreq().event() == "claw.random.reward" && claw.ParseFromString(req.sendmsgreq().data())) out.push_back(claw.clawid());
        }
        return out;
    }

    std::vector<TipProbe*> tips;
};

TEST_F(AnimalListDialogTest, TheCountSwitchShowsForTwoAffordableOptionsAndFallsBackBelow) {
    struct Case {
        int64_t held;
        int32_t shownIndex;
        bool switchShown;
        int32_t selected;
    };
    // Options: 1 draw for 10, 10 draws for 90, 20 draws for 170.
    const Case cases[] = {
        {10, 0, false, 0},   // one affordable
        {0, 0, false, 0},    // none
        {100, 1, true, 1},   // two affordable
        {100, 2, true, 1},   // the shown one is not affordable: the nearest below
        {5, 2, false, 0},    // nothing below: option 0
    };
    // With 100 tickets the options at 10 and 90 are within reach and the one at 170 is not, so
    // index 2 steps down to 1. With 5 tickets 170, 90 and 10 all fail, and the search ends at 0.
    for (const Case& c : cases) {
        Options({{1, 10}, {10, 90}, {20, 170}});
        Hold(c.held);
        AnimalListDialog* d = Open();
        ASSERT_NE(d, nullptr);
        // The index is set by hand after opening, so that the refresh starts from the chosen
        // option and not from the one the hub picked while opening.
        d->drawOptionIndex = c.shownIndex;
        d->RefreshDrawCountSwitch();
        EXPECT_EQ(d->drawTimesRoot->ActiveSelf(), c.switchShown) << c.held << " " << c.shownIndex;
        EXPECT_EQ(d->drawOptionIndex, c.selected) << c.held << " " << c.shownIndex;
        d->Close();
    }
}

TEST_F(AnimalListDialogTest, ADrawOpensItsResultAndSendsOnlyWhenTheCostIsHeld) {
    Options({{1, 10}, {10, 90}});
    // 5 tickets are less than the 10 of the cheapest option, so even a single draw is short.
    Hold(5);
    AnimalListDialog* d = Open();
    ASSERT_NE(d, nullptr);
    d->OnButtonDrawCardClick();  // short: the shortage flow, nothing sent
    EXPECT_TRUE(Claws().empty());
    EXPECT_EQ(DialogUtil::GetTopMostDialog(), d);

    Hold(100);
    d->OnButtonDrawCardClick();
    // The number of draws picks the dialog: a single draw opens DrawCardResultDialog, while ten
    // draws open RewardListDialog further down.
    EXPECT_NE(dynamic_cast<DrawCardResultDialog*>(DialogUtil::GetTopMostDialog()), nullptr);
    EXPECT_EQ(Claws(), std::vector<int32_t>{101});
    // The result has to close first, so that the next top-most dialog checked is one opened by the
    // second draw.
    DialogUtil::GetTopMostDialog()->Close();

    // Moves from the single draw to the option of ten. Its 90 tickets are within the 100 held, and
    // would be even if the 10 of the first draw were already taken.
    d->OnButtonChangeDrawCount();
    EXPECT_EQ(d->canDrawTimes->text, "x10");
    d->OnButtonDrawCardClick();
    EXPECT_NE(dynamic_cast<RewardListDialog*>(DialogUtil::GetTopMostDialog()), nullptr);
    // The first request is still in the queue, so both ids are listed, in the order of the clicks.
    EXPECT_EQ(Claws(), (std::vector<int32_t>{101, 110}));
}

TEST_F(AnimalListDialogTest, AShrunkOrEmptyOptionListIsClampedAndDrawsNothing) {
    Options({{1, 10}, {10, 90}});
    Hold(100);
    AnimalListDialog* d = Open();
    ASSERT_NE(d, nullptr);
    // Index 1 is valid for the two options now offered, but points past the end once the list
    // shrinks to one.
    d->drawOptionIndex = 1;
    Options({{1, 10}});  // the server now offers one
    // The click itself has to bring the index back into range before reading the option: 1 becomes
    // 0, and the request carries id 101 of the one option left.
    d->OnButtonDrawCardClick();
    EXPECT_EQ(d->drawOptionIndex, 0);
    EXPECT_EQ(Claws(), std::vector<int32_t>{101});
    DialogUtil::GetTopMostDialog()->Close();
    // With no options there is no index to fall back to, so both buttons must do nothing and
    // drawOption must end up null instead of keeping the option from before.
    ClawMachine::DrawData().drawInfoDic.Set(2, {});
    d->OnButtonDrawCardClick();
    d->OnButtonChangeDrawCount();
    EXPECT_EQ(Claws(), std::vector<int32_t>{101});
    EXPECT_EQ(d->drawOption, nullptr);
}

TEST_F(AnimalListDialogTest, TheDrawButtonShinesWhileADrawIsAffordable) {
    Options({{1, 10}});
    // Holding exactly the cost counts as affordable: 10 tickets for a draw of 10 make the button
    // shine.
    Hold(10);
    AnimalListDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->uiShinyScale && d->rarityUIShinyScale);
    d->RefreshAll();
    EXPECT_TRUE(d->uiShinyScale->IsPlaying());
    EXPECT_FALSE(d->rarityUIShinyScale->IsPlaying());  // no rarity draw offered
    // The number of starts is compared because IsPlaying alone could not tell a loop that kept
    // running from one that was started again at each refresh.
    const int plays = d->uiShinyScale->Plays();
    d->RefreshAll();
    EXPECT_EQ(d->uiShinyScale->Plays(), plays);  // a running loop is not restarted

    // Falling below the cost has to stop the loop, and reaching it again has to start it anew, so
    // the effect follows the tickets in both directions.
    Hold(5);
    d->RefreshAll();
    EXPECT_FALSE(d->uiShinyScale->IsPlaying());
    Hold(10);
    d->RefreshAll();
    EXPECT_TRUE(d->uiShinyScale->IsPlaying());
}

TEST_F(AnimalListDialogTest, ANewPoolStageShowsItsNewAnimalsOnce) {
    Options({{1, 10}});
    Hold(100);
    // Set before opening, so the hub starts from the last draw of the first stage and has a stage
    // to compare with later.
    GameData::User().animal->animalDrawTimes.SetValue(9);
    AnimalListDialog* d = Open();
    ASSERT_NE(d, nullptr);
    // Called directly to stand for the moment the hub comes back on top, which is when it compares
    // the pool stage.
    d->OnRestore();  // same stage: nothing new
    EXPECT_TRUE(tips.empty());
    // 10 is the end of the first stage and the start of the second, so this one draw more changes
    // the pool.
    GameData::User().animal->animalDrawTimes.SetValue(10);
    d->OnRestore();
    ASSERT_EQ(tips.size(), 1u);
    ASSERT_NE(tips[0]->dialogContext, nullptr);
    // The tip lists the difference between the stages and not the whole new pool: 801 was already
    // in the first one, which leaves 803.
    ASSERT_EQ(tips[0]->dialogContext->Items.size(), 1u);
    EXPECT_EQ(tips[0]->dialogContext->Items[0].id(), 803);
    EXPECT_EQ(tips[0]->dialogContext->FlyTarget.Get(), d->DrawCardBtnTrans.Get());
    // The hub now has to remember the second stage, or each return to it would open the same tip
    // again.
    d->OnRestore();
    EXPECT_EQ(tips.size(), 1u);
}

TEST_F(AnimalListDialogTest, TheGridListsTheAnimalsInTheStandardOrder) {
    ConfigTables::Res = std::make_shared<Core::Model::WorldV2::Resource::ResCfgBundle>();
    for (int32_t model : {801, 803}) {  // one rarity: the order below is by star, model and id
        auto asset = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
        asset->id = model;
        asset->rarity = 2;
        ConfigTables::Res->assetsModel.Set(model, asset);
    }
    auto& map = GameData::User().animal->animalMap;
    // Animal 2 leads with two stars. Animals 1 and 3 tie at one star, so the higher model comes
    // first, 803 before 801, which gives 2, 3, 1.
    for (auto [id, model, star] : {std::tuple{1, 801, 1}, std::tuple{2, 801, 2}, std::tuple{3, 803, 1}}) {
        auto a = std::make_shared<::Core::Model::Animal::AnimalData>();
        a->id = id;
        a->modelId = model;
        a->star = star;
        map.Set(id, a);
    }
    AnimalQuery::MarkNew(3);
    Options({{1, 10}});
    AnimalListDialog* d = Open();
    ASSERT_NE(d, nullptr);
    // The list needs some frames to lay out its cells; the holder lookups below find a cell only
    // for an animal that is on show.
    Run(1.0f);
    std::vector<int32_t> ids;
    for (const auto& item : d->animalListPanel->items) ids.push_back(item.AnimalId);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 1}));  // star, then model, then id
    // The text is merely searched for the number of animals, so its wording and language may
    // change without breaking the test.
    EXPECT_NE(d->animalListPanel->topText->text.find("3"), std::string::npos);
    auto* cell = d->animalListPanel->GetVisibleHolderByCond<AnimalListItem>([](const AnimalListItemVm& m) { return m.AnimalId == 3; });
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->redDotNew->ActiveSelf());
    // The cell shows its animal: the model as an item of one, its stars and its rarity's frame.
    EXPECT_EQ(cell->rewardItem->Key(), 803);
    EXPECT_EQ(cell->rewardItem->Item().count(), 1);
    EXPECT_EQ(cell->stars->ShownCount(), 1);
    EXPECT_EQ(cell->rarity->Rarity(), 2);
    EXPECT_EQ(cell->rarity->GetGameObject()->GetComponent<engine::ui::Image>()->sprite->name, "rarity_2");
    auto* two = d->animalListPanel->GetVisibleHolderByCond<AnimalListItem>([](const AnimalListItemVm& m) { return m.AnimalId == 2; });
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->stars->ShownCount(), 2);
    d->Close();
    EXPECT_FALSE(AnimalQuery::IsNew(3));  // closing clears the marks
}

TEST_F(AnimalListDialogTest, ATappedAnimalsDetailPagesWithWrapAroundAndClearsNewMarks) {
    auto& map = GameData::User().animal->animalMap;
    // Stars equal ids, so the grid order is 3, 2, 1, and this is also the order in which the
    // detail dialog pages.
    for (auto [id, star] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 3}}) {
        auto a = std::make_shared<::Core::Model::Animal::AnimalData>();
        a->id = id;
        a->modelId = 801;
        a->star = star;
        map.Set(id, a);
        AnimalQuery::MarkNew(id);
    }
    Options({{1, 10}});
    AnimalListDialog* hub = Open();
    ASSERT_NE(hub, nullptr);
    Run(1.0f);
    auto* cell = hub->animalListPanel->GetVisibleHolderByCond<AnimalListItem>([](const AnimalListItemVm& m) { return m.AnimalId == 3; });
    ASSERT_NE(cell, nullptr);
    cell->OnClick();  // the first of the grid (three stars)
    auto* detail = dynamic_cast<AnimalDetailDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->current, 3);
    int lit = 0;
    // Adding up the active flags counts the lit stars, however many slots the display holds.
    for (const auto& slot : detail->starDisplay->startList) lit += slot->star->GetGameObject()->ActiveSelf();
    EXPECT_EQ(lit, 3);
    // Showing a page clears the mark of that animal alone; animal 1 keeps its mark until the
    // paging below reaches it.
    EXPECT_FALSE(AnimalQuery::IsNew(3));
    EXPECT_TRUE(AnimalQuery::IsNew(1));
    struct Step {
        bool left;
        int32_t index, animal;
    };
    // Paging starts at index 0. Left wraps to 2, the last one, and right from there wraps to 0;
    // two more steps right pass 1 and 2, and a third wraps to 0 again.
    for (const Step& s : {Step{true, 2, 1}, Step{false, 0, 3}, Step{false, 1, 2}, Step{false, 2, 1}, Step{false, 0, 3}}) {
        if (s.left)
            detail->LeftNextClick();
        else
            detail->RightNextClick();
        EXPECT_EQ(detail->index, s.index);
        EXPECT_EQ(detail->current, s.animal);
    }
    EXPECT_FALSE(AnimalQuery::IsNew(1));
    EXPECT_FALSE(AnimalQuery::IsNew(2));
    // An empty list pages nowhere.
    auto empty = std::make_shared<AnimalDetailContext>();
    // The context names an animal but carries no entries, so wrapping the index would mean
    // dividing by or reading from a list of size zero. Both clicks must leave animal 2 shown.
    empty->AnimalId = 2;
    auto* lone = DialogUtil::ShowDialog<AnimalDetailDialog>(empty);
    ASSERT_NE(lone, nullptr);
    lone->RightNextClick();
    lone->LeftNextClick();
    EXPECT_EQ(lone->current, 2);
}

TEST_F(AnimalListDialogTest, TheEntrysDotFollowsDrawsAndPairsAndATapOpensTheHub) {
    Options({{1, 10}});
    // With no tickets a draw cannot light the dot, so the checks up to Hold(10) depend on the pair
    // alone.
    Hold(0);
    AnimalQuery::RoleConfig = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
    AnimalQuery::RoleConfig->animalStarCfg->AnimalMaxStar = 3;
    auto* go = engine::GameObject::Create("AnimalEntry");
    auto* dot = engine::GameObject::Create("RedDot", go->GetTransform());
    // The object is inactive while the component is added and wired, so that redDot is already set
    // when the entry becomes active and first refreshes it.
    go->SetActive(false);
    auto* entry = go->AddComponent<AnimalListEntry>();
    entry->redDot = engine::Ref<engine::GameObject>(dot);
    go->SetActive(true);
    EXPECT_FALSE(dot->ActiveSelf());
    // A pair of one model and star joins: the dot lights without a refresh call.
    for (int32_t id : {1, 2}) {
        auto a = std::make_shared<::Core::Model::Animal::AnimalData>();
        a->id = id;
        a->modelId = 801;
        a->star = 1;
        // SetItem and the later Remove are the whole trigger here: the entry follows changes of
        // the map by itself, and one animal left over no longer makes a pair.
        GameData::User().animal->animalMap.SetItem(id, a);
    }
    EXPECT_TRUE(dot->ActiveSelf());
    GameData::User().animal->animalMap.Remove(2);
    EXPECT_FALSE(dot->ActiveSelf());
    Hold(10);
    // The pair is gone at this point, so an affordable draw is now the one reason for the dot to
    // light. The ticket change is followed by an explicit refresh.
    entry->RefreshRedDot();
    EXPECT_TRUE(dot->ActiveSelf());
    entry->OnClick();
    EXPECT_NE(dynamic_cast<AnimalListDialog*>(DialogUtil::GetTopMostDialog()), nullptr);
    // The entry listens to the animal map, so it is destroyed by hand before the config is dropped
    // and before TearDown resets the game data.
    engine::DestroyImmediate(go);
    AnimalQuery::RoleConfig = nullptr;
}

TEST_F(AnimalListDialogTest, TheNewAnimalTipPopsItsCardsAndFliesThemIntoTheDrawButton) {
    NewAnimalTipDialog::RegisterTemplate();
    auto* target = engine::GameObject::Create("DrawButton");
    target->AddComponent<engine::ui::RectTransform>();
    auto context = std::make_shared<NewAnimalTipContext>();
    context->Items = {Item(801, 2, 1), Item(803, 2, 1)};
    context->FlyTarget = engine::Ref<engine::Transform>(target->GetTransform());
    // Shown with ignoreQueue, so the dialog exists at once and can be looked at before its fade
    // has run.
    auto* tip = DialogUtil::ShowDialog<NewAnimalTipDialog>(context, DialogShowOption::ignoreQueue);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->TipItems.empty());  // the mask fades in first
    EXPECT_FALSE(tip->confirmBtn->ActiveSelf());
    ASSERT_TRUE(tip->scrollRect && tip->scrollRect->content);
    // The list is scrolled away on purpose, so that the 0 expected afterwards proves the dialog
    // resets the position when it makes the cards.
    tip->scrollRect->content->anchoredPosition = {0, 300};
    // Runs in small steps so that the fade and the pops advance gradually. At half a second both
    // cards exist but the second is still growing; the next half second completes it and brings up
    // the confirm button.
    Run(0.5f, 0.05f);
    ASSERT_EQ(tip->TipItems.size(), 2u);
    EXPECT_EQ(tip->scrollRect->content->anchoredPosition.y, 0.0f);  // the cards show from the top
    EXPECT_EQ(tip->TipItems[0]->GetTransform()->Parent(), tip->scrollRect->content->GetTransform());
    EXPECT_FALSE(tip->confirmBtn->ActiveSelf());  // the second card still pops
    Run(0.5f, 0.05f);
    EXPECT_TRUE(tip->confirmBtn->ActiveSelf());
    EXPECT_EQ(tip->TipItems[1]->GetTransform()->LocalScale().x, 1.0f);
    // The reference turns empty once the dialog is destroyed, while the plain pointer would
    // dangle, so the closing is checked through it.
    engine::Ref<NewAnimalTipDialog> alive(tip);
    tip->OnConfirmClick();
    // The flying copies are made at once as children of the button, one per card, so its child
    // count shows both the start and the end of the flight.
    EXPECT_EQ(target->GetTransform()->ChildCount(), 2);
    Run(1.5f, 0.05f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(target->GetTransform()->ChildCount(), 0);  // the copies arrived and went
    EXPECT_EQ(target->GetTransform()->LocalScale().x, 1.0f);

    auto none = std::make_shared<NewAnimalTipContext>();
    // With nothing to show there is no button to wait for, so the dialog has to close by itself
    // after the fade.
    engine::Ref<NewAnimalTipDialog> empty(DialogUtil::ShowDialog<NewAnimalTipDialog>(none, DialogShowOption::ignoreQueue));
    ASSERT_TRUE(empty);
    Run(0.5f, 0.05f);
    EXPECT_FALSE(empty);  // closed after the fade
    engine::DestroyImmediate(target);
}

// Rarity frames and glows of the new animals, and the sparkle of each arrival.
TEST_F(AnimalListDialogTest, TheTipsCardsWearTheirRaritysFrameAndGlowAndEachArrivalSparkles) {
    ConfigTables::Res = std::make_shared<Core::Model::WorldV2::Resource::ResCfgBundle>();
    // The asset table is keyed by item key, not by the bare animal id: id 801 with type 2 becomes
    // 801 * 100 + 2 = 80102. Rarity 7 is past the four frames and glows set up below.
    for (auto [key, rarity] : {std::pair{80102, 1}, std::pair{80302, 3}, std::pair{80502, 7}}) {
        auto asset = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
        asset->rarity = rarity;
        ConfigTables::Res->assetsModel.Set(key, asset);
    }
    // An effect left in the pool by an earlier test could be reused without running the template
    // registered next, and the sparkle counter would then miss it.
    NamedTemplatePool<BaseEffect>::Clear(true);
    int sparkles = 0;
    engine::Template::Register(NewAnimalTipDialog::kArrivalEffect, [&sparkles](engine::GameObject& root) {
        ++sparkles;
        // A duration of 10 outlasts the one-second run below, so no effect ends and becomes free
        // for reuse in between, and each arrival has to build a new one that is counted.
        root.AddComponent<BaseEffect>()->duration = 10;
    });
    for (const char* glow : {"Glow1", "Glow3"}) engine::Template::Register(glow, [](engine::GameObject&) {});
    NewAnimalTipDialog::RegisterTemplate();
    engine::Template::Register("GlowingTipCard", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* card = root.AddComponent<NewAnimalTipItem>();
        // The list is indexed by rarity: 1 picks Glow1, 3 picks Glow3, and 7 is past the end and
        // must give no glow instead of reading outside the list.
        card->bgEffects = {"", "Glow1", "", "Glow3"};
        auto* frame = engine::GameObject::Create("Rarity", root.GetTransform());
        frame->AddComponent<engine::ui::Image>();
        card->rarity = engine::Ref<ResCardRarity>(frame->AddComponent<ResCardRarity>());
        for (int r = 0; r < 4; ++r) card->rarity->spriteNames.push_back("frame_" + std::to_string(r));
    });
    auto* target = engine::GameObject::Create("DrawButton");
    target->AddComponent<engine::ui::RectTransform>();
    target->GetTransform()->SetPosition({5, 6, 0});
    auto context = std::make_shared<NewAnimalTipContext>();
    context->Items = {Item(801, 2, 1), Item(803, 2, 1), Item(805, 2, 1)};
    context->FlyTarget = engine::Ref<engine::Transform>(target->GetTransform());
    auto* tip = DialogUtil::ShowDialog<NewAnimalTipDialog>(context, DialogShowOption::ignoreQueue);
    ASSERT_NE(tip, nullptr);
    tip->animalTipItem = "GlowingTipCard";  // the cards are made after the fade
    Run(1.2f, 0.05f);
    ASSERT_EQ(tip->TipItems.size(), 3u);
    struct Expect {
        int32_t rarity;
        const char* frame;
        const char* glow;  // none past the list
    };
    const Expect expected[] = {{1, "frame_1", "Glow1(Clone)"}, {3, "frame_3", "Glow3(Clone)"}, {7, nullptr, nullptr}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        NewAnimalTipItem* card = tip->TipItems[i].Get();
        EXPECT_EQ(card->rarity->Rarity(), expected[i].rarity);
        auto* image = card->rarity->GetGameObject()->GetComponent<engine::ui::Image>();
        // A rarity past the frames leaves the sprite null, so both sides are turned into strings;
        // a std::string must not be built from a null pointer.
        EXPECT_EQ(image->sprite ? image->sprite->name : std::string(), expected[i].frame ? expected[i].frame : "");
        // Made objects carry the template's name with "(Clone)" added. For the card that expects
        // no glow, Glow1 is looked up and must not be found.
        engine::Transform* glow = card->GetTransform()->Find(expected[i].glow ? expected[i].glow : "Glow1(Clone)");
        EXPECT_EQ(glow != nullptr, expected[i].glow != nullptr);
    }
    tip->OnConfirmClick();
    // Confirming only starts the flights. The sparkles belong to the arrivals, so none may exist
    // until time has run.
    EXPECT_EQ(sparkles, 0);
    Run(1.0f, 0.05f);
    EXPECT_EQ(sparkles, 3);  // one per arrival, at the button
    // The pooled effects were built by this test's template, so they are dropped and later tests
    // do not pick them up.
    NamedTemplatePool<BaseEffect>::Clear(true);
}

// The detail's stage: the model shown and parked per page, dragging bound to the stage's content,
// the production rows and the rarity; the stage goes with the dialog.
TEST_F(AnimalListDialogTest, TheDetailShowsEachPagesModelOnItsOwnStageWithItsProduction) {
    ConfigTables::Res = std::make_shared<Core::Model::WorldV2::Resource::ResCfgBundle>();
    // Two models with different prefabs let the checks tell the pages apart by object name, and
    // rarity 0 on the second gives the page without a badge.
    for (auto [model, prefab, rarity] : {std::tuple{801, "Fox", 2}, std::tuple{803, "Owl", 0}}) {
        auto asset = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
        asset->modelPrefab = prefab;
        asset->rarity = rarity;
        ConfigTables::Res->assetsModel.Set(model, asset);
        engine::Template::Register(prefab, [](engine::GameObject& root) { root.AddComponent<AnimalBase>(); });
    }
    AnimalQuery::RoleConfig = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
    AnimalQuery::RoleConfig->animalStarCfg->AnimalMaxStar = 5;
    // The order of this list is the order of the rows. Animal 1 has a value of 30 for career 2 and
    // nothing for career 3, yet both get a row.
    AnimalQuery::RoleConfig->animalStarCfg->ShowStatSort = {2, 3};
    auto& map = GameData::User().animal->animalMap;
    for (auto [id, model] : {std::pair{1, 801}, std::pair{2, 803}}) {
        auto a = std::make_shared<::Core::Model::Animal::AnimalData>();
        a->id = id;
        a->modelId = model;
        a->star = 2;
        map.Set(id, a);
    }
    map.Item(1)->careerStatMap.SetItem(2, 30);
    auto context = std::make_shared<AnimalDetailContext>();
    context->AnimalId = 1;
    context->Entries = {{1, 0}, {2, 1}};
    auto* detail = DialogUtil::ShowDialog<AnimalDetailDialog>(context);
    ASSERT_NE(detail, nullptr);
    Res3DRender* stage = detail->render.Get();
    ASSERT_NE(stage, nullptr);
    // The pointer is kept across the paging below: the model is moved between parents and not
    // destroyed, which is what the last comparison relies on.
    auto* shown = stage->currentAnimal.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetGameObject()->Name(), "Fox(Clone)");
    EXPECT_EQ(shown->GetTransform()->Parent(), stage->ResContent());
    // Dragging turns the node that the model hangs under, so the drag keeps working when another
    // page puts a different model there.
    EXPECT_EQ(detail->dragEvent->rotateTransform.Get(), stage->ResContent());
    auto rows = detail->attrPanel->ActiveRows();
    ASSERT_EQ(rows.size(), 2u);  // one per shown career, 0 where the animal has none
    EXPECT_EQ(rows[0]->CareerType, 2);
    EXPECT_TRUE(detail->rarity->GetGameObject()->ActiveSelf());

    detail->RightNextClick();
    EXPECT_EQ(stage->currentAnimal->GetGameObject()->Name(), "Owl(Clone)");
    EXPECT_EQ(shown->GetTransform()->Parent(), stage->animalCacheRoot.Get());  // parked, not dropped
    EXPECT_FALSE(detail->rarity->GetGameObject()->ActiveSelf());  // rarity 0: no badge
    // With two entries a second step right wraps to the first. Getting the same pointer back shows
    // that the parked fox was taken out again instead of a second one being created.
    detail->RightNextClick();
    EXPECT_EQ(stage->currentAnimal.Get(), shown);  // loaded once

    // The stage is held through a reference because it must be gone after the dialog has closed,
    // and the short run gives the closing time to finish.
    engine::Ref<Res3DRender> alive(stage);
    detail->Close();
    Run(0.5f);
    EXPECT_FALSE(alive);
    AnimalQuery::RoleConfig = nullptr;
}

// The hub's guides: the draw guide at every showing until it is finished, the merge guide only
// with two animals of the merge guide's model, also when the second one arrives while the hub
// waits under another dialog.
// The hub's two guides find their controls: the draw-card guide the draw button, the evolution
// guide the button of the merge panel; both are gone with the hub.
TEST_F(AnimalListDialogTest, TheDrawAndMergeButtonsAreTheTargetsOfTheirGuides) {
    Options({{1, 10}});
    AnimalListDialog* hub = Open();
    ASSERT_NE(hub, nullptr);
    struct Case {
        GuideType type;
        const char* button;
    };
    for (const Case& c : {Case{GuideType::DrawCard, "Draw"}, Case{GuideType::Evolution, "Upgrade"}}) {
        SCOPED_TRACE(c.button);
        // Both guides are looked up at step 1, the step under which the hub registers its buttons.
        GuideClickTarget* target = GuideClickRegistry::Find(c.type, 1);
        ASSERT_NE(target, nullptr);
        engine::Transform* node = target->TargetTransform();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetGameObject()->Name(), c.button);
        // Other objects could carry the same plain name, so the found node must also lie inside
        // this hub.
        EXPECT_TRUE(node->IsChildOf(hub->GetTransform()));
        EXPECT_EQ(target->TargetButton(), node->GetGameObject()->GetComponent<engine::ui::Button>());
    }
    // The name check above would accept another node called Draw in the hub; this one pins the
    // target to the very transform that the new-animal tip flies its cards to.
    EXPECT_EQ(GuideClickRegistry::Find(GuideType::DrawCard, 1)->TargetTransform(), hub->DrawCardBtnTrans.Get());
    hub->Close();
    Run(0.5f);
    EXPECT_EQ(GuideClickRegistry::Find(GuideType::DrawCard, 1), nullptr);
    EXPECT_EQ(GuideClickRegistry::Find(GuideType::Evolution, 1), nullptr);
}

TEST_F(AnimalListDialogTest, TheDrawGuideStartsOnShowingAndTheMergeGuideWithTwoOfItsModel) {
    // Notes the step and calls both callbacks right away, so a guide starts and finishes within
    // the call that triggers it, and the tests can read the result straight after Open.
    struct Recorder : IGuideRunner {
        std::vector<int32_t>* steps;
        explicit Recorder(std::vector<int32_t>* s) : steps(s) {}
        void RunStep(int32_t step, const GuideAction& done, const GuideAction& finished) override {
            steps->push_back(step);
            if (done) done();
            if (finished) finished();
        }
    };
    // The recorders are handed over to GuideManager, so they write through pointers into these
    // vectors, which the test keeps and can clear between cases.
    std::vector<int32_t> draw, evolution;
    auto config = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
    std::vector<std::unique_ptr<GuideDefinition>> rows;
    // A guide needs both parts under one type: the config row, stored by guide id, and the
    // definition that runs the recorder.
    for (auto [type, steps] : {std::pair{GuideType::DrawCard, &draw}, std::pair{GuideType::Evolution, &evolution}}) {
        auto row = std::make_shared<::Core::Model::ModuleGuide::GuideConfig>();
        row->guideId = int32_t(type);
        config->guideCfg.Set(row->guideId, row);
        rows.push_back(std::make_unique<FixedGuideDefinition>(type, GuideLayer::UI, std::make_unique<Recorder>(steps)));
    }
    ModuleUnlock::ModuleGuideConfig = config;
    GuideManager::SetDefinitions(std::move(rows));
    Options({{1, 10}});
    auto& map = GameData::User().animal->animalMap;
    auto add = [&map](int32_t id, int32_t model) {
        auto a = std::make_shared<::Core::Model::Animal::AnimalData>();
        a->id = id;
        a->modelId = model;
        a->star = 1;
        map.Set(id, a);
    };
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> animals;  // id, model
        bool evolution;
    };
    // The draw guide is expected in all three cases. The merge guide needs two animals of model
    // 802: one 802 beside an 801 is not enough, two are.
    for (const Case& c : std::vector<Case>{{{}, false}, {{{1, 802}, {2, 801}}, false}, {{{1, 802}, {2, 802}}, true}}) {
        SCOPED_TRACE(c.animals.size());
        map.Clear();
        for (auto [id, model] : c.animals) add(id, model);
        GameData::User().moduleGuide->guideState.Clear();  // a guide started once is done
        draw.clear();
        evolution.clear();
        AnimalListDialog* hub = Open();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(draw, std::vector<int32_t>{1});
        EXPECT_EQ(evolution, c.evolution ? std::vector<int32_t>{1} : std::vector<int32_t>{});
        hub->Close();
        Run(0.5f);
    }
    // The second one arrives while the hub is covered: the guide starts when the hub is on top again.
    map.Clear();
    add(1, 802);
    GameData::User().moduleGuide->guideState.Clear();
    evolution.clear();
    AnimalListDialog* hub = Open();
    EXPECT_TRUE(evolution.empty());
    // Adding the animal alone is not expected to start anything; the check follows OnRestore,
    // which stands for the covering dialog having closed.
    add(2, 802);
    hub->OnRestore();
    EXPECT_EQ(evolution, std::vector<int32_t>{1});
    draw.clear();
    hub->Close();
    Run(0.5f);
    // The guide state is not cleared this time, so the draw guide that ran at the previous opening
    // counts as finished and must stay silent.
    Open();
    EXPECT_TRUE(draw.empty());  // done once it ran
    // The recorders point into vectors local to this test, so the definitions are removed before
    // those vectors go out of scope.
    GuideManager::SetDefinitions({});
    ModuleUnlock::ModuleGuideConfig.reset();
}

}  // namespace
}  // namespace homeland_test
