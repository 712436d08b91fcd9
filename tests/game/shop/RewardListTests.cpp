// The draw results' list: rarest first, then star, model and id, each row popping in 0.1 s after
// the previous one; from the context at once, or from the server's result; an empty one closes.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/items/ui/ResStars.h"
#include "game/animals/ui/AnimalReveal.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/animals/ui/RewardListDialog.h"
#include "sandbox/game/ShopScenario.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

using sandbox::game::ShopScenario;

// Shows the list dialog from registered templates and checks the rows it builds. The animals
// arrive either in the context or later through OnResult as a serialized response, and both ways
// lead to the same order. Templates must be registered before ShowDialog, since the dialog and its
// rows are created from them by name. The fixture's row carries just a rarity frame, while the
// last test registers fuller templates with titles, roots, stars and item views. Time passes
// through player_->Tick, which drives the animation of the rows.
response::AnimalInfo Animal(int32_t id, int32_t model, int32_t star) {
    response::AnimalInfo a;
    a.set_id(id);
    a.set_modelid(model);
    a.set_star(star);
    return a;
}

class RewardListTest : public ShopTest {
protected:
    // The animals built here carry an id, a model and a star but no rarity, so each model needs an
    // asset record that supplies it.
    void SetUp() override {
        ShopTest::SetUp();
        for (int32_t model : {10102, 10202, 20102, 30102}) {
            auto asset = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
            asset->id = model;
            asset->rarity = ShopScenario::RarityOf(model);
            ConfigTables::Res->assetsModel.Set(model, asset);
        }
        engine::Template::Register("Dialog/RewardListDialog", [](engine::GameObject& r) { r.AddComponent<RewardListDialog>(); });
        engine::Template::Register("RewardListItem", [](engine::GameObject& r) {
            auto* item = r.AddComponent<RewardListItem>();
            auto* frame = engine::GameObject::Create("Rarity", r.GetTransform())->AddComponent<ResCardRarity>();
            frame->image = engine::Ref<engine::ui::Image>(frame->GetGameObject()->AddComponent<engine::ui::Image>());
            // A sprite's position is the rarity it stands for: 1 gives common and 3 gives epic,
            // with none at 0.
            for (const char* name : {"none", "common", "rare", "epic"})
                frame->sprites.push_back(std::make_shared<engine::ui::Sprite>(engine::ui::Sprite{name, {64, 64}, nullptr, {0.5f, 0.5f}, {}}));
            item->rarity = engine::Ref<ResCardRarity>(frame);
        });
    }
    // Reads the ids in row order, so one vector comparison checks both the sorting and the number
    // of rows.
    static std::vector<int32_t> Ids(const RewardListDialog& d) {
        std::vector<int32_t> ids;
        for (auto* item : d.Items()) ids.push_back(item->AnimalId);
        return ids;
    }
    static float Scale(const RewardListItem* item) { return item->GetTransform()->LocalScale().x; }
    // The input order 1 to 5 differs from the expected 2, 4, 3, 5, 1: model 30102 leads, the two
    // of model 20102 are told apart by their stars (3 before 2), and of the two one-star animals
    // left, 10202 comes before 10102.
    const std::vector<response::AnimalInfo> animals = {Animal(1, 10102, 1), Animal(2, 30102, 1), Animal(3, 20102, 2),
                                                       Animal(4, 20102, 3), Animal(5, 10202, 1)};
};

TEST_F(RewardListTest, RarestFirstThenStarModelAndIdEachPoppingInAfterThePrevious) {
    auto context = std::make_shared<AnimalRewardListContext>();
    context->Title = "label_ui_draw_result_title";
    context->Animals = animals;
    auto* dialog = DialogUtil::ShowDialog<RewardListDialog>(context);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Ids(*dialog), (std::vector<int32_t>{2, 4, 3, 5, 1}));  // shown at once
    EXPECT_EQ(dialog->Items()[0]->Rarity, 3);
    EXPECT_EQ(dialog->Items()[0]->rarity->image->sprite->name, "epic");  // its frame
    EXPECT_EQ(dialog->Items()[4]->rarity->image->sprite->name, "common");
    // The rows exist from the first moment but at scale 0, so the delay lies in the animation and
    // not in their creation.
    for (auto* item : dialog->Items()) EXPECT_EQ(Scale(item), 0.0f);
    // Row i starts at i * 0.1 s. After five ticks of 0.05 s rows 0 and 1 have grown, while row 3
    // (0.3 s) and row 4 (0.4 s) are still at 0.
    for (int i = 0; i < 5; ++i) player_->Tick(0.05f);  // 0.25 s in
    const auto& items = dialog->Items();
    EXPECT_GT(Scale(items[0]), 0.0f);
    EXPECT_GT(Scale(items[1]), 0.0f);
    EXPECT_EQ(Scale(items[3]), 0.0f);  // starts at 0.3 s
    EXPECT_EQ(Scale(items[4]), 0.0f);
    // Another second brings the clock to 1.25 s, which is 0.85 s after the last row started, and
    // by then each row must have settled at exactly full size.
    for (int i = 0; i < 20; ++i) player_->Tick(0.05f);
    for (auto* item : items) EXPECT_FLOAT_EQ(Scale(item), 1.0f);
}

TEST_F(RewardListTest, ARarityPastTheFramesListShowsNone) {
    // The image field is left unset, so the frame has to find the Image on its own object.
    auto* frame = engine::GameObject::Create("Frame")->AddComponent<ResCardRarity>();
    auto* image = frame->GetGameObject()->AddComponent<engine::ui::Image>();
    frame->sprites = {nullptr, std::make_shared<engine::ui::Sprite>(engine::ui::Sprite{"common", {1, 1}, nullptr, {0.5f, 0.5f}, {}})};
    frame->SetRarity(1);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name, "common");
    // The list has two entries, so 2 is one past its end. The sprite has to be cleared, not left
    // at common from the call before.
    for (int32_t rarity : {2, -1}) {
        frame->SetRarity(rarity);
        EXPECT_EQ(image->sprite, nullptr) << rarity;
    }
}

TEST_F(RewardListTest, TheServersResultFillsTheListAndAnEmptyOneCloses) {
    // With an event to wait for and no animals yet, the dialog opens with an empty list and stays
    // open.
    auto context = std::make_shared<AnimalRewardListContext>();
    context->ResultEvent = "game.claw.random.animal.reward";
    auto* dialog = DialogUtil::ShowDialog<RewardListDialog>(context);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Items().empty());
    response::AnimalInfoResp resp;
    for (const auto& a : animals) *resp.add_animalinfo() = a;
    ws_proto::GeneralMsgData message;
    message.set_event(context->ResultEvent);
    message.set_data(resp.SerializeAsString());
    dialog->OnResult(message);
    EXPECT_EQ(Ids(*dialog), (std::vector<int32_t>{2, 4, 3, 5, 1}));

    int closed = 0;
    // The dialog shares this context object, so a callback set after the dialog was shown still
    // sees the close.
    context->onCloseAction = [&closed] { ++closed; };
    // Both bytes have the varint continuation bit set, so the first protobuf tag never ends and
    // parsing fails. A failed parse must not be taken for a result without animals, which would
    // close the dialog.
    message.set_data("\xff\xff");  // foreign bytes: logged, nothing changes
    dialog->OnResult(message);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(dialog->Items().size(), 5u);
    // This response parses well and holds no animals, and that is what closes the dialog.
    message.set_data(response::AnimalInfoResp().SerializeAsString());
    dialog->OnResult(message);
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardListTest, TheTitlesRootAndBackgroundFollowTheContextAndTheResult) {
    // Registered again under the names used in SetUp, so that ShowDialog builds these fuller
    // versions in this test.
    engine::Template::Register("Dialog/RewardListDialog", [](engine::GameObject& r) {
        auto* d = r.AddComponent<RewardListDialog>();
        d->uiRoot = engine::Ref<engine::GameObject>(engine::GameObject::Create("UiRoot", r.GetTransform()));
        d->uiBackground = engine::Ref<engine::GameObject>(engine::GameObject::Create("Background", r.GetTransform()));
        // The loop takes pointers to the two fields so that it can assign them in place. Both
        // labels hang below uiRoot, so hiding the root hides the titles with it.
        for (auto* label : {&d->titleText, &d->titleSubText})
            *label = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Title", d->uiRoot->GetTransform())->AddComponent<engine::ui::Text>());
        d->animalView = engine::Ref<Animal3DView>(engine::GameObject::Create("AnimalView", r.GetTransform())->AddComponent<Animal3DView>());
    });
    engine::Template::Register("RewardListItem", [](engine::GameObject& r) {
        // This row has no rarity frame, and the fixture's row has neither item view nor stars; the
        // list has to fill whichever parts a row brings.
        auto* item = r.AddComponent<RewardListItem>();
        item->rewardItem = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(r.GetTransform()));
        item->stars = engine::Ref<ResStars>(engine::GameObject::Create("Stars", r.GetTransform())->AddComponent<ResStars>());
    });
    auto context = std::make_shared<AnimalRewardListContext>();
    context->Title = "Draw result";
    // This is animal 4, model 20102 with three stars, hence the key 20102 and the three shown
    // stars below.
    context->Animals = {animals[3]};
    auto* shown = DialogUtil::ShowDialog<RewardListDialog>(context);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->titleText->text, "Draw result");
    EXPECT_EQ(shown->titleSubText->text, "Draw result");
    EXPECT_TRUE(shown->uiRoot->ActiveSelf());
    EXPECT_TRUE(shown->uiBackground->ActiveSelf());
    ASSERT_EQ(shown->Items().size(), 1u);
    EXPECT_EQ(shown->Items()[0]->rewardItem->Key(), 20102);  // the model as an item of one
    EXPECT_EQ(shown->Items()[0]->rewardItem->Item().count(), 1);
    EXPECT_EQ(shown->Items()[0]->stars->ShownCount(), 3);
    shown->Close();
    // A frame runs between closing this dialog and opening the next one of the same type.
    player_->Tick(0.01f);

    // Waiting for the result: neither root nor background until the animals arrive.
    auto waiting = std::make_shared<AnimalRewardListContext>();
    waiting->ResultEvent = "game.claw.random.animal.reward";
    auto* dialog = DialogUtil::ShowDialog<RewardListDialog>(waiting);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->uiRoot->ActiveSelf());
    EXPECT_FALSE(dialog->uiBackground->ActiveSelf());
    response::AnimalInfoResp resp;
    for (const auto& a : animals) *resp.add_animalinfo() = a;
    ws_proto::GeneralMsgData message;
    message.set_event(waiting->ResultEvent);
    message.set_data(resp.SerializeAsString());
    dialog->OnResult(message);  // no capsule to open: the list at once
    EXPECT_TRUE(dialog->uiRoot->ActiveSelf());
    EXPECT_EQ(dialog->Animals().size(), animals.size());
    EXPECT_EQ(Ids(*dialog), (std::vector<int32_t>{2, 4, 3, 5, 1}));
}

}  // namespace
}  // namespace shop_test
