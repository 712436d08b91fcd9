// One drawn or upgraded animal revealed: the capsule opens, the model comes in, the name, rarity
// and stars follow (only the new star of an upgrade pops), the production rows in the configured
// order, counted up from the old values after an upgrade.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RecordedEffects.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/kit/AnimationKit.h"
#include "game/app/GameMessageRouter.h"
#include "game/animals/AnimalQuery.h"
#include "game/animals/AnimalBase.h"
#include "game/animals/ResRender.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/animals/ui/AnimalReveal.h"
#include "game/animals/ui/AnimalUpgradePanel.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/gacha/GachaWrapping.h"
#include "model/RoleBird.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

// Plays the reveal dialogs from the server's message to the last star and number, in simulated
// time. Message packs animals into the form the router takes, the router passes it to the dialog
// listening on that route, and Run ticks the player while capsule, model, stars and rows follow
// each other. SetUp fills the shared config tables, model templates and router before a dialog is
// shown, and TearDown clears the role config. Times add up within a test, so changing one Run
// shifts the checks after it.
constexpr int32_t kCat = 10102, kFox = 20102, kUnloadable = 30102;
constexpr const char* kDrawRoute = "game.claw.random.animal.reward";

response::AnimalInfo Animal(int32_t id, int32_t model, int32_t star, std::map<int32_t, int64_t> oldStats = {},
                            std::map<int32_t, int64_t> newStats = {}) {
    response::AnimalInfo a;
    a.set_id(id);
    a.set_modelid(model);
    a.set_star(star);
    // The two maps go from career to value. With the default empty maps nothing is written, so the
    // message carries no production at all.
    for (auto [k, v] : oldStats) (*a.mutable_oldcareerstatmap())[k] = v;
    for (auto [k, v] : newStats) (*a.mutable_newcareerstatmap())[k] = v;
    return a;
}

// An empty list still gives a well-formed response with no animals, which the dialogs treat
// differently from data that can't be parsed.
ws_proto::GeneralMsgData Message(const std::string& route, const std::vector<response::AnimalInfo>& animals) {
    response::AnimalInfoResp resp;
    for (const auto& a : animals) *resp.add_animalinfo() = a;
    ws_proto::GeneralMsgData m;
    m.set_event(route);
    m.set_data(resp.SerializeAsString());
    return m;
}

class RevealTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        for (const char* clip : {"SFX_Gacha_Open", "SFX_UI_Notification_Popup_2", "SFX_UI_Fillup_Generic_Soft_3",
                                 "SFX_Chest_Open_Plain_1"})
            engine::audio::AudioClips::Register(clip, 0.1f);
        // All three models get a config entry, but "model_missing" gets no template below, so for
        // kUnloadable the lookup works and the loading fails.
        for (auto [model, rarity, prefab] : {std::tuple{kCat, 1, "model_cat"}, std::tuple{kFox, 2, "model_fox"},
                                             std::tuple{kUnloadable, 3, "model_missing"}}) {
            auto asset = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
            asset->id = model;
            asset->rarity = rarity;
            asset->modelPrefab = prefab;
            asset->nameKey = std::string("name_") + prefab;
            ConfigTables::Res->assetsModel.Set(model, asset);
        }
        engine::Localization::SetText(engine::Localization::CurrentLanguage(), "name_model_fox", "Fox");
        for (const char* prefab : {"model_cat", "model_fox"})
            engine::Template::Register(prefab, [](engine::GameObject& r) { r.AddComponent<AnimalBase>(); });
        AnimalQuery::RoleConfig = std::make_shared<Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        // Caps the stars at 4 while the view has five slots, so the tests can see the fifth slot
        // stay hidden.
        AnimalQuery::RoleConfig->animalStarCfg->AnimalMaxStar = 4;
        // Deliberately not ascending: rows that followed the order of the map's keys would come
        // out as 1, 2, 3 and fail the checks.
        AnimalQuery::RoleConfig->animalStarCfg->ShowStatSort = {3, 1, 2};
        router.Init();
        DrawCardResultDialog::RegisterTemplate();
        UpgradeSingleDialog::RegisterTemplate();
    }
    void TearDown() override {
        // RoleConfig is static and outlives the fixture, so it is cleared here to keep this config
        // out of later tests.
        AnimalQuery::RoleConfig = nullptr;
        ShopTest::TearDown();
    }
    void Run(float seconds) {
        // The small slack absorbs float rounding, so a time that is a multiple of 0.02 s gives
        // exact ticks: 0.1 s is five, not six.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) player_->Tick(0.02f);
    }
    int Count(const std::string& sound) const {
        int n = 0;
        for (const auto& s : Sounds()) n += s == sound;
        return n;
    }
    static std::vector<std::string> Values(BaseAnimalAttrTab& tab) {
        std::vector<std::string> out;
        // Reads the text on screen rather than the target value, so a row caught while counting
        // shows its number in between.
        for (auto* row : tab.ActiveRows()) out.push_back(std::to_string(row->CareerType) + "=" + row->info->text);
        return out;
    }
    // A star counts as on when both its slot and the star inside it are active, so hidden slots
    // read as false and the result has one entry per slot.
    static std::vector<bool> StarsOn(DrawCardAnimalView& view) {
        std::vector<bool> out;
        for (const auto& slot : view.startList)
            out.push_back(slot->GetGameObject()->ActiveSelf() && slot->star->GetGameObject()->ActiveSelf());
        return out;
    }
    static std::vector<bool> SlotsShown(DrawCardAnimalView& view) {
        std::vector<bool> out;
        for (const auto& slot : view.startList) out.push_back(slot->GetGameObject()->ActiveSelf());
        return out;
    }

    // The one shared router instance; SetUp calls Init on it for each test.
    GameMessageRouter& router = GameMessageRouter::Instance();
};

TEST_F(RevealTest, ADrawnAnimalIsUnwrappedBroughtInAndListedWithItsProduction) {
    auto context = std::make_shared<DrawResultContext>();
    // The rarity comes with the context, before any result, so the matching capsule can already
    // stand there while the dialog waits for the message.
    context->Rarity = AnimalRarity::Rare;
    context->ResultEvent = kDrawRoute;
    int closed = 0;
    context->onCloseAction = [&closed] { ++closed; };
    auto* dialog = DialogUtil::ShowDialog<DrawCardResultDialog>(context);
    ASSERT_NE(dialog, nullptr);
    DrawCardAnimalView& view = *dialog->animalView;
    Animal3DView& view3D = *view.animal3DView;
    ASSERT_NE(view3D.wrapping.Get(), nullptr);  // the capsule of rarity 2, at the model's place
    EXPECT_NE(view3D.wrapping->GetGameObject()->Name().find("GachaWrapping_2"), std::string::npos);
    // A kinematic body isn't moved by gravity or forces, so the capsule keeps its place until it
    // is opened.
    EXPECT_TRUE(view3D.wrapping->wrapperRigidbody->isKinematic);
    EXPECT_EQ(view3D.wrapping->GetTransform()->Parent(), view3D.res2DRender->ResContent());
    EXPECT_FALSE(view.uiRoot->ActiveSelf());
    EXPECT_FALSE(dialog->skipBtn->ActiveSelf());

    // Career 9 is not in ShowStatSort and must get no row, while career 2 is missing from the map
    // and must still get one.
    router.OnMessage(Message(kDrawRoute, {Animal(7, kFox, 3, {}, {{1, 12}, {3, 30}, {9, 90}})}));
    EXPECT_TRUE(AnimalQuery::IsNew(7));
    Run(0.5f);
    EXPECT_EQ(view3D.Model(), nullptr);  // still opening
    EXPECT_EQ(Count("SFX_Gacha_Open"), 1);
    // Now 1.1 s after the message: the capsule, done after about 1 s, has given way to the model,
    // which is still growing.
    Run(0.6f);
    ASSERT_NE(view3D.Model(), nullptr);
    EXPECT_FALSE(view3D.wrapping->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Count("SFX_UI_Notification_Popup_2"), 1);
    EXPECT_LT(view3D.Model()->GetTransform()->LocalScale().x, 1.0f);
    Run(1.2f);  // scale and spin 0.8 s, a 0.3 s pause
    EXPECT_FLOAT_EQ(view3D.Model()->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_EQ(Count("SFX_UI_Fillup_Generic_Soft_3"), 1);
    EXPECT_FALSE(view.uiRoot->ActiveSelf());
    // Stops at the first tick that shows the interface, so the star times below count from that
    // moment. The cap of 100 ticks, or 2 s, ends the loop if it never shows.
    for (int i = 0; i < 100 && !view.uiRoot->ActiveSelf(); ++i) player_->Tick(0.02f);  // 1 s after landing
    ASSERT_TRUE(view.uiRoot->ActiveSelf());
    EXPECT_EQ(view.animalName->text, "Fox");
    EXPECT_EQ(view.rarity->panelImg->sprite->name, "rarity_2");
    // One row per configured career in its order, 0 for the one the map lacks, none for others.
    EXPECT_EQ(Values(*dialog->attrTab), (std::vector<std::string>{"3=30", "1=12", "2=0"}));
    EXPECT_EQ(dialog->attrTab->ActiveRows()[0]->attrIcon->sprite->name, "Icon_Careers_3");
    // A draw pops every star, 0.36 s apart; slots past the highest star stay hidden.
    EXPECT_EQ(SlotsShown(view), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(StarsOn(view), (std::vector<bool>(5, false)));
    // Star n, counted from 0, pops at 0.36 x n + 0.1 s: the first at 0.1 s, just before this
    // check.
    Run(0.12f);
    EXPECT_EQ(StarsOn(view), (std::vector<bool>{true, false, false, false, false}));
    // Brings the total to 0.86 s, past the third star at 0.36 x 2 + 0.1 = 0.82 s.
    Run(0.74f);
    EXPECT_EQ(StarsOn(view), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(Count("SFX_Chest_Open_Plain_1"), 3);

    // Two taps on confirm: one sound, one close.
    dialog->OnConfirmClick();
    dialog->OnConfirmClick();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Count("SFX_Pop_Bubble_Single_1"), 1);
    EXPECT_EQ(view3D.res2DRender->render.Get(), nullptr);  // the stage is released
}

TEST_F(RevealTest, TheSkipButtonShowsOnlyWithASkipActionAndAnEmptyOrForeignResultIsHandled) {
    // Runs the same steps with and without a skip action: OnSkipClick closes the dialog once
    // either way, and the action runs just when there is one.
    for (bool withSkip : {false, true}) {
        auto context = std::make_shared<DrawResultContext>();
        context->WithWrapping = false;
        int skipped = 0, closed = 0;
        if (withSkip) context->OnSkip = [&skipped] { ++skipped; };
        context->onCloseAction = [&closed] { ++closed; };
        auto* dialog = DialogUtil::ShowDialog<DrawCardResultDialog>(context);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->animalView->animal3DView->wrapping.Get(), nullptr);
        // Hands the animals to the dialog directly, without the router. No tick follows, so the
        // model must be there when the call returns.
        dialog->ShowAnimals({Animal(1, kCat, 1), Animal(2, kFox, 1)});
        EXPECT_NE(dialog->animalView->animal3DView->Model(), nullptr) << "no capsule: the model at once";
        EXPECT_EQ(dialog->animalView->Request().Animal.id(), 1);  // the first only
        EXPECT_EQ(dialog->skipBtn->ActiveSelf(), withSkip);
        dialog->OnSkipClick();
        EXPECT_EQ(skipped, withSkip ? 1 : 0);
        EXPECT_EQ(closed, 1);
    }

    auto context = std::make_shared<DrawResultContext>();
    context->ResultEvent = kDrawRoute;
    int closed = 0;
    context->onCloseAction = [&closed] { ++closed; };
    auto* dialog = DialogUtil::ShowDialog<DrawCardResultDialog>(context);
    ASSERT_NE(dialog, nullptr);
    engine::LogCapture log;
    auto foreign = Message(kDrawRoute, {});
    // Data that can't be parsed is logged as an error naming the route and leaves the dialog open;
    // the valid but empty response after it closes the dialog.
    foreign.set_data("\xff\xff\xff");
    router.OnMessage(foreign);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, kDrawRoute));
    router.OnMessage(Message(kDrawRoute, {}));
    EXPECT_EQ(closed, 1);
    router.OnMessage(Message(kDrawRoute, {Animal(3, kCat, 1)}));  // unsubscribed once closed
    EXPECT_FALSE(AnimalQuery::IsNew(3));
}

TEST_F(RevealTest, AnAnimalWhoseModelCannotLoadIsStillNamedAndListed) {
    auto context = std::make_shared<DrawResultContext>();
    context->WithWrapping = false;
    auto* dialog = DialogUtil::ShowDialog<DrawCardResultDialog>(context);
    ASSERT_NE(dialog, nullptr);
    // With neither a capsule nor a model there is no entrance to wait for, so the interface and
    // its rows must be up without a single tick.
    dialog->ShowAnimals({Animal(4, kUnloadable, 1, {}, {{1, 7}})});
    EXPECT_EQ(dialog->animalView->animal3DView->Model(), nullptr);
    EXPECT_TRUE(dialog->animalView->uiRoot->ActiveSelf());
    EXPECT_EQ(Values(*dialog->attrTab), (std::vector<std::string>{"3=0", "1=7", "2=0"}));
}

TEST_F(RevealTest, AnUpgradePopsOnlyTheNewStarThenCountsEveryRowUp) {
    // Marked as new beforehand, so the later check proves that the upgrade result clears the mark;
    // a draw result sets it instead.
    AnimalQuery::MarkNew(5);
    auto* dialog = DialogUtil::ShowDialog<UpgradeSingleDialog>(std::make_shared<UpgradeResultContext>());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->uiRoot->ActiveSelf());
    // Three stars after the upgrade means two before it. Each career has its own old and new
    // value, so a row that mixed them up would show.
    router.OnMessage(Message(UpgradeSingleDialog::kResultEvent,
                             {Animal(5, kCat, 3, {{1, 10}, {2, 20}, {3, 30}}, {{1, 15}, {2, 26}, {3, 40}})}));
    EXPECT_FALSE(AnimalQuery::IsNew(5));
    DrawCardAnimalView& view = *dialog->animalView;
    BaseAnimalAttrTab& tab = *dialog->attrTab;
    // The entrance is 0.8 s of scale and spin, a 0.3 s pause and 1 s after landing, 2.1 s in all;
    // the last 0.02 s is one tick of margin.
    Run(1.0f + 2.1f + 0.02f);  // the capsule, then the entrance
    ASSERT_TRUE(dialog->uiRoot->ActiveSelf());
    // The two stars the animal already had are on from the start, without a pop or a sound; the
    // third is still to come.
    EXPECT_EQ(StarsOn(view), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(Values(tab), (std::vector<std::string>{"3=30", "1=10", "2=20"}));  // the old values
    Run(0.84f);  // the third star at 0.36 x 2 + 0.1 s
    EXPECT_EQ(StarsOn(view), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(Count("SFX_Chest_Open_Plain_1"), 1);
    // The rows count up 0.2 s apart, green while counting, then back to their colour.
    Run(0.1f);
    // Keeps the row pointers from the middle of the count, so the colour and scale checks at the
    // end look at the same rows.
    const auto rows = tab.ActiveRows();
    EXPECT_NE(rows[0]->info->text, "30");
    EXPECT_EQ(rows[2]->info->text, "20");  // starts 0.4 s after the first
    // More green than red tells the counting colour from a neutral one without fixing its exact
    // shade.
    EXPECT_GT(rows[0]->info->color.g - rows[0]->info->color.r, 0.0f);
    Run(2.6f);
    EXPECT_EQ(Values(tab), (std::vector<std::string>{"3=40", "1=15", "2=26"}));
    for (auto* row : rows) {
        // infoColor holds the row's own colour, to which the text must return once its count ends.
        EXPECT_FLOAT_EQ(row->info->color.r, row->infoColor.r);
        EXPECT_FLOAT_EQ(row->info->GetTransform()->LocalScale().x, 1.0f);
    }
    EXPECT_EQ(Count("SFX_UI_Fillup_Generic_Soft_3"), 1);

    int closed = 0;
    auto context = std::make_shared<UpgradeResultContext>();
    context->onCloseAction = [&closed] { ++closed; };
    auto* empty = DialogUtil::ShowDialog<UpgradeSingleDialog>(context);
    ASSERT_NE(empty, nullptr);
    // Calls OnResult directly rather than through the router, because the first dialog is still
    // open and the empty result is meant for this one alone.
    empty->OnResult(Message(UpgradeSingleDialog::kResultEvent, {}));
    EXPECT_EQ(closed, 1);
}

TEST_F(RevealTest, AMergeOfOneAnimalOpensItsDialogThatWaitsForTheServersResult) {
    auto* panel = engine::GameObject::Create("Upgrade")->AddComponent<AnimalUpgradePanel>();
    panel->selectedSlots = {{5, 0}, {6, 1}};
    // The click sends the request and opens the dialog before any answer exists; the result
    // reaches the dialog later through the router.
    panel->OnNormalMergeClick();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"animal.upgrade.star"}));
    auto* dialog = dynamic_cast<UpgradeSingleDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(dialog, nullptr);
    router.OnMessage(Message(UpgradeSingleDialog::kResultEvent, {Animal(5, kCat, 2)}));
    EXPECT_EQ(dialog->animal.id(), 5);
    // The result carries the new star count, here 2, and the view takes the one before it as
    // already earned: 2 - 1 = 1.
    EXPECT_EQ(dialog->animalView->Request().PreviousStars, 1);
    engine::DestroyImmediate(panel->GetGameObject());
}

TEST_F(RevealTest, ACapsuleRunsItsOpenedActionOnceAndNeverWithoutItsCompletion) {
    AnimalRevealLayout::RegisterCapsules();
    auto* parent = engine::GameObject::Create("Parent");
    // Moved off the origin so that world and local positions differ: if Place set (1, 2, 3) as a
    // local position, the capsule would end up at (6, 2, 3).
    parent->GetTransform()->SetPosition({5, 0, 0});
    auto* capsule = engine::Instantiate("GachaWrapping_0")->GetComponent<GachaWrapping>();
    ASSERT_NE(capsule, nullptr);
    capsule->Place({1, 2, 3}, parent->GetTransform());
    EXPECT_EQ(capsule->GetTransform()->Position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(capsule->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_TRUE(capsule->animator->Enabled());
    for (bool on : {false, true}) {
        capsule->SetPhysics(on);
        // Physics on means not kinematic, hence the negation.
        EXPECT_EQ(capsule->wrapperRigidbody->isKinematic, !on);
    }
    int opened = 0;
    capsule->Open([&opened] { ++opened; });
    Run(0.1f);
    EXPECT_TRUE(capsule->prepareEffect->isPlaying);
    EXPECT_FALSE(capsule->openEffect->isPlaying);
    Run(0.5f);
    EXPECT_TRUE(capsule->openEffect->isPlaying);
    EXPECT_EQ(Count("SFX_Gacha_Open"), 1);
    // Runs well past the end of the animation to show that the action and the sound don't repeat.
    Run(3.0f);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Count("SFX_Gacha_Open"), 1);

    // An animation without "OpenComplete".
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters = {{"Open", engine::AnimatorControllerParameterType::Trigger}};
    // This clip lasts 1 s and carries a single event, "Open" at 0.4 s. The opened action waits for
    // the "OpenComplete" event, not for the clip to end, so here it must never run.
    controller->actionClips = {{"Open", engine::AnimationClip{"Open", 1.0f, {{0.4f, "Open"}}}}};
    auto* go = engine::GameObject::Create("Broken");
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(controller);
    auto* helper = go->AddComponent<AnimEventHelper>();
    // The object is off while GachaWrapping is added and wired, so the component first becomes
    // active with its animator and event helper in place.
    go->SetActive(false);
    auto* broken = go->AddComponent<GachaWrapping>();
    broken->animator = engine::Ref<engine::Animator>(animator);
    broken->animEventHelper = engine::Ref<AnimEventHelper>(helper);
    go->SetActive(true);
    int never = 0;
    broken->Open([&never] { ++never; });
    Run(3.0f);
    // The first capsule already added one such sound, so more than one means that this one played
    // too.
    EXPECT_GT(Count("SFX_Gacha_Open"), 1);  // it plays, yet never completes
    EXPECT_EQ(never, 0);
}

}  // namespace
}  // namespace shop_test
