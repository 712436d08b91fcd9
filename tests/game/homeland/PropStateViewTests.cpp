// The home interface's prop strip: the activated look and its countdown, the free mark, and
// items and the strip hidden until their display conditions hold.
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/ItemAssets.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/GameData.h"
#include "game/homeland/HomelandFixture.h"
#include "game/homeland/ui/PropStateView.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "engine/ui/Button.h"
#include "engine/core/Transform.h"
#include "model/Animal.h"
#include "model/Component.h"
#include "model/Effect.h"
#include "model/Resource.h"
#include "model/Shop.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"
#include "game/homeland/ui/PropPurchaseDialog.h"
#include "ui/dialogs/DialogUtil.h"

namespace homeland_test {
namespace {

using namespace Core::Model::WorldV2;
// kUnknown is listed in the strip's group but gets no row in the prop table. kAdType must match
// the key in the advert config below.
constexpr int32_t kSpeed = 90105, kSummon = 90205, kUnknown = 90305, kAdType = 5, kGoods = 7;

// Builds a bare strip by hand over small tables. Tests change the tables and live data through the
// helpers, call Open(), then change data again or let time run and look at the items. The packaged
// home screen has its own strip and appears in one test only.
class PropStateViewTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        GameData::Reset();
        GameMessageRouter::Instance().Init();
        engine::GameObject::Create("CountDown")->AddComponent<CountDownCenter>();
        ConfigTables::Res = std::make_shared<Resource::ResCfgBundle>();
        auto group = std::make_shared<Resource::ResUiCfg>();
        group->pageName = "home_props";
        // The unknown prop stands in the middle on purpose: the summon prop must then move up to
        // index 1, with no gap left.
        group->resourceTypes = {kSpeed, kUnknown, kSummon};
        ConfigTables::Res->resUiCfg.Set("home_props", group);
        ConfigTables::Props = std::make_shared<Resource::PropCfgBundle>();
        AddProp(kSpeed, 1, Effect::EffectType::RoleSpeedUp);
        AddProp(kSummon, 2, Effect::EffectType::Summoned);
        // Starts with no effect running; Running() adds entries to this map.
        detail_->Effects = std::make_shared<Effect::EffectDataBundle>();
        ConfigLoader::ClearCache();
        ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            if (name.find("advertise_config") == std::string::npos) return std::nullopt;
            // Three adverts a day, so an advert count of 2 leaves one and a count of 3 leaves
            // none.
            const std::string text = R"({"advertiseMap":{"5":{"adViewType":5,"dailyCnt":3}}})";
            return std::vector<uint8_t>(text.begin(), text.end());
        };
        root_ = engine::GameObject::Create("PropState");
        view = root_->AddComponent<PropStateView>();
        view->viewRect = engine::GameObject::Create("Rect", root_->GetTransform());
        view->resUiPath = "home_props";
        // Stands in for the packaged item and sets just the parts these tests look at.
        // activatedImg and activatedParticleRect stay unset here; the home screen test checks them
        // on the packaged item.
        view->itemPre = [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("Item", parent);
            auto* item = go->AddComponent<PropStateItem>();
            item->normalImg = engine::GameObject::Create("Normal", go->GetTransform())->AddComponent<engine::ui::Image>();
            item->freeHit = engine::GameObject::Create("Free", go->GetTransform());
            item->activatedRoot = engine::GameObject::Create("On", go->GetTransform());
            item->activatedText = engine::GameObject::Create("Time", go->GetTransform())->AddComponent<engine::ui::Text>();
            return item;
        };
    }
    void TearDown() override {
        // The strip goes first, while the shop data, router and game data it works with are still
        // in place.
        engine::DestroyImmediate(root_);
        ShopGoodsSync::GetData().ViewModelDict.Clear();
        GameMessageRouter::Instance().Init();
        ConfigLoader::AssetFileLoader = nullptr;
        ConfigLoader::ClearCache();
        GameData::Reset();
        HomelandFixture::TearDown();
    }
    // Writes two linked rows: the prop points to its effect through effectValueId, and the effect
    // is stored under that id. The speed prop thus leads to effect 1 and the summon prop to effect
    // 2.
    static void AddProp(int32_t id, int32_t effectId, Effect::EffectType type) {
        auto p = std::make_shared<Resource::PropCfg>();
        p->id = id;
        p->effectValueId = effectId;
        p->adViewType = kAdType;
        ConfigTables::Props->propsInfoMap.Set(id, p);
        auto e = std::make_shared<Effect::EffectCfg>();
        e->id = effectId;
        e->effectType = type;
        ConfigTables::Props->effectValueInfoMap.Set(effectId, e);
    }
    // Keyed by effect id, not prop id. endTime is a point in time on the clock of Now(), or -1 for
    // an effect without end.
    void Running(int32_t effectId, int64_t endTime) {
        auto d = std::make_shared<Effect::EffectData>();
        d->effectId = effectId;
        d->endTime = endTime;
        detail_->Effects->effectMap.SetItem(effectId, d);
    }
    // Hides a prop until an item is held. Two ids are easily swapped here: itemId is the prop
    // being shown or hidden, CheckId the item that must be owned.
    static void NeedsItem(int32_t propId, int32_t itemKey) {
        auto c = std::make_shared<Core::Model::Component::Condition::ConditionCfg>();
        c->Key = "itemExist";
        c->Expr = "";
        c->CheckId = itemKey;
        auto cnd = std::make_shared<Resource::ResUiCndCfg>();
        cnd->itemId = propId;
        cnd->displayCondition = {c};
        ConfigTables::Res->resUiCondCfg.Set(propId, cnd);
    }
    // Returns the stored object itself, so a test can change the count later and see the open
    // strip react.
    static std::shared_ptr<Core::Model::Advertise::AdvertiseData> Advert(bool open, int32_t cnt) {
        auto d = std::make_shared<Core::Model::Advertise::AdvertiseData>();
        d->openState.SetValue(open);
        d->cnt.SetValue(cnt);
        GameData::User().advertise->advertiseInfo.SetItem(kAdType, d);
        return d;
    }
    // Init reads the tables, so rows and conditions are set up before this call.
    void Open() { view->Init(); }
    // Index 0 is the speed prop because the group lists it first.
    PropStateItem* Speed() const { return view->Item(0); }

    PropStateView* view = nullptr;
    engine::GameObject* root_ = nullptr;
};

TEST_F(PropStateViewTest, ItemsOfTheConfiguredPropsInOrder) {
    Open();
    ASSERT_EQ(view->ActiveItems(), 2u);  // the unconfigured prop is left out
    EXPECT_EQ(view->Item(0)->Model().Prop->id, kSpeed);
    EXPECT_EQ(view->Item(1)->Model().Prop->id, kSummon);
    EXPECT_EQ(view->Item(1)->Model().Effect->id, 2);
    EXPECT_EQ(Speed()->normalImg->sprite->name, ItemAssets::IconKey(kSpeed, IconStyle::normal) + "_outline");
    EXPECT_TRUE(view->viewRect->ActiveSelf());
}

// The strip the player meets: the packaged home screen carries it in its left panel with the
// "home_props" group; opening the screen fills it with packaged items, and a tap on an item's
// button opens the purchase dialog of its prop.
TEST_F(PropStateViewTest, TheHomeScreenCarriesTheStripAndItsItemsOpenTheirPurchase) {
    // This canvas brings its own strip; the fixture's view is never opened in this test.
    CoreGameCanvas* canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    auto* strip = canvas->GetComponentInChildren<PropStateView>(true);
    ASSERT_TRUE(strip && strip->viewRect && strip->itemContent);
    EXPECT_EQ(strip->resUiPath, "home_props");
    canvas->Init();
    ASSERT_EQ(strip->ActiveItems(), 2u);
    PropStateItem* speed = strip->Item(0);
    EXPECT_EQ(speed->Model().Prop->id, kSpeed);
    EXPECT_EQ(speed->GetTransform()->Parent(), strip->itemContent);
    ASSERT_TRUE(speed->normalImg && speed->freeHit && speed->activatedRoot && speed->activatedImg && speed->activatedText &&
                speed->activatedParticleRect);
    EXPECT_TRUE(strip->viewRect->ActiveSelf());
    // Started after the strip was filled, so the item has to pick up the new effect by itself. The
    // text is read after a short run of time.
    Running(1, -1);
    Run(0.1f);
    EXPECT_EQ(speed->activatedText->text, "\u221e");
    speed->GetGameObject()->GetComponent<engine::ui::Button>()->Click();
    auto* offer = dynamic_cast<PropPurchaseDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->dialogContext->Prop->id, kSpeed);
    DialogUtil::CloseAll();
    // The canvas is not under root_, so TearDown would not remove it; the test releases and
    // destroys it itself.
    canvas->Release();
    engine::DestroyImmediate(canvas->GetGameObject());
}

TEST_F(PropStateViewTest, ActivatedLookAndCountdown) {
    struct Case {
        int64_t end;  // relative to now; -1: no end
        bool activated;
        std::string text;
    };
    // The second row has half an hour to spare, so the 1.5 seconds that pass cannot change "2d
    // 3h". In the third, INT_MAX is 2147483647 seconds: 24855 days take 2147472000, and the
    // remaining 11647 seconds are 3 hours and 14 minutes. In the last the effect ends at this very
    // moment and counts as over.
    for (const Case& c : std::vector<Case>{{-1, true, "\u221e"},
                                           {2 * 86400 + 3 * 3600 + 1800, true, "2d 3h"},
                                           {int64_t{INT_MAX} + 500, true, "24855d 3h"},  // beyond the counter: from its largest value
                                           {0, false, ""}}) {
        SCOPED_TRACE(c.end);
        // -1 is a marker, not an offset, and must not be added to the current time.
        Running(1, c.end == -1 ? -1 : Now() + c.end);
        Open();
        Run(1.5f);
        EXPECT_EQ(Speed()->Activated(), c.activated);
        EXPECT_EQ(Speed()->activatedRoot->ActiveSelf(), c.activated);
        EXPECT_EQ(Speed()->normalImg->GetGameObject()->ActiveSelf(), !c.activated);
        EXPECT_EQ(Speed()->activatedText->text, c.text);
        // Lets the next pass open the same view again with its new end time.
        view->Release();
    }
}

TEST_F(PropStateViewTest, AnEffectEndingShowsTheNormalLookAgain) {
    Running(1, Now() + 2);
    Open();
    // 0.5 seconds are within the two of the effect; the later 3.0 bring the total to 3.5 and well
    // past its end.
    Run(0.5f);
    EXPECT_TRUE(Speed()->Activated());
    Run(3.0f);
    EXPECT_FALSE(Speed()->Activated());
    EXPECT_TRUE(Speed()->normalImg->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Speed()->activatedText->text, "");
}

TEST_F(PropStateViewTest, TheLastAdvertOfTheDayRemovesTheFreeMarkUnlessAFreeOfferRemains) {
    auto advert = Advert(true, 2);
    Open();
    EXPECT_TRUE(Speed()->freeHit->ActiveSelf());
    // The third of three: the mark goes as soon as the value changes, without another Open().
    advert->cnt.SetValue(3);
    EXPECT_FALSE(Speed()->freeHit->ActiveSelf());

    // A free offer of the prop, announced by a goods-change push.
    auto info = std::make_shared<Resource::PurchaseInfo>();
    info->itemId = kSpeed;
    info->goodsId = {kGoods};
    // This entry links the prop to the goods. The offer counts as free because the goods are
    // marked free and have a purchase left.
    ConfigTables::Res->quickPurCfg.Set(kSpeed, info);
    auto goods = std::make_shared<Core::Model::ShopGoods::GoodsViewModel>();
    goods->GoodsId = kGoods;
    goods->BuyLeft = 1;
    goods->IsFree = true;
    ShopGoodsSync::GetData().ViewModelDict.Set(kGoods, goods);
    // Writing to the dictionary alone does not refresh the strip; the mark returns only with the
    // push below.
    EXPECT_FALSE(Speed()->freeHit->ActiveSelf());
    ws_proto::GeneralMsgData push;
    push.set_event(PropStateView::kGoodsChangeEvent);
    // The push lists no changed goods. It is just the signal on which the strip reads the shop
    // data again.
    push.set_data(response::GoodsChangeResp().SerializeAsString());
    push.set_errcode(1);
    GameMessageRouter::Instance().OnMessage(push);
    EXPECT_TRUE(Speed()->freeHit->ActiveSelf());
}

// The packaged strip: the home group's props in order, each with its effect row, and the advert
// row (three a day) that marks them free while watches are left.
TEST_F(PropStateViewTest, ThePackagedStripLoadsWithItsEffectAndAdvertRows) {
    // Drops the handmade tables of SetUp, so that the two getters below load the packaged ones
    // through the new loader.
    ConfigTables::Reset();
    ConfigLoader::ClearCache();
    ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        // Tries the plain file name first, then the one with the prefix; the first that exists is
        // read.
        for (const std::string& file : {name + ".json", std::string(ConfigLoader::FilePrefix) + name + ".json"}) {
            const std::string path = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), file);
            if (engine::File::Exists(path)) return engine::File::ReadAllBytes(path);
        }
        return std::nullopt;
    };
    // Called for its effect, not its result: it fills ConfigTables::Res, as the next call fills
    // ConfigTables::Props.
    GameData::Config().resource();
    GameData::Config().props();
    ASSERT_NE(ConfigTables::Res, nullptr);
    ASSERT_NE(ConfigTables::Props, nullptr);
    auto advert = Advert(true, 2);
    Open();
    ASSERT_EQ(view->ActiveItems(), 2u);
    struct Row {
        int32_t prop;
        int32_t seconds;
        Effect::EffectType effect;
    } rows[] = {{kSpeed, 600, Effect::EffectType::RoleSpeedUp}, {kSummon, 3600, Effect::EffectType::Summoned}};
    // Both props share one advert type, so the single watch left marks both items as free.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i].prop);
        const auto& model = view->Item(i)->Model();
        ASSERT_NE(model.Prop, nullptr);
        EXPECT_EQ(model.Prop->id, rows[i].prop);
        EXPECT_EQ(model.Prop->propsEffectTime, rows[i].seconds);
        EXPECT_EQ(model.Prop->adViewType, kAdType);
        ASSERT_NE(model.Effect, nullptr);
        EXPECT_EQ(model.Effect->effectType, rows[i].effect);
        EXPECT_TRUE(view->Item(i)->freeHit->ActiveSelf());
    }
    EXPECT_EQ(view->Item(1)->Model().Effect->summonedCreatureId, 1);
    advert->cnt.SetValue(3);
    EXPECT_FALSE(Speed()->freeHit->ActiveSelf());
}

TEST_F(PropStateViewTest, HiddenItemsHideTheStripUntilOneHolds) {
    // Set before Open(), so both items start hidden, and with no visible item the whole strip is
    // hidden too.
    NeedsItem(kSpeed, 201);
    NeedsItem(kSummon, 202);
    Open();
    EXPECT_FALSE(view->viewRect->ActiveSelf());
    // A hidden item still exists at its index and is merely inactive.
    EXPECT_FALSE(Speed()->GetGameObject()->ActiveSelf());
    // Meets the condition of the speed prop alone. The open strip reacts at once: it shows itself
    // and that item, while the summon prop still waits for item 202.
    Give(201, 1);
    EXPECT_TRUE(view->viewRect->ActiveSelf());
    EXPECT_TRUE(Speed()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(view->Item(1)->GetGameObject()->ActiveSelf());
}

}  // namespace
}  // namespace homeland_test
