// A decoration on the homeland: its construction site pays what the level still needs, once per
// answer; its skins are previewed on the view and applied by the server's operations.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/physics/Physics.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/app/GameMessageRouter.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ModelAssets.h"
#include "game/survival/Interactable.h"
#include "game/survival/ui/ColliderSizeAdaptive.h"
#include "game/survival/ui/DecorationViews.h"
#include "game/survival/EnvInteractBasic.h"
#include "game/survival/ui/DecorationEntity.h"
#include "game/survival/DecorationUpgrade.h"
#include "model/Component.h"
#include "model/ElementConfig.h"
#include "model/Social.h"

namespace homeland_views_test {
namespace {

constexpr int32_t kDecoration = 207;  // level 0; its first level needs 15 wood
constexpr int32_t kWood = 201;
constexpr const char* kSite = "Test/DecorationSite";

// Builds decorations by hand on top of the entered homeland scene, so that each test decides what
// is set before Init. The site template carries just an upgrade component and a box collider with
// its size adapter; it has no bubble.
class DecorationTest : public HomelandSceneTest {
protected:
    // The site template and the skin bundle are in place before Enter, and so before a test calls
    // Make. Init looks the site up by the path kSite and takes the first skin from this list, so a
    // later registration would leave it without either.
    void SetUp() override {
        engine::Template::Register(kSite, [](engine::GameObject& root) {
            auto* site = root.AddComponent<DecorationUpgrade>();
            site->colliderSizeAdaptive = root.AddComponent<ColliderSizeAdaptive>();
            site->colliderSizeAdaptive->col = root.AddComponent<engine::BoxCollider>();
        });
        auto skins = std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle>();
        auto info = std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementSkinInfo>();
        info->id = kDecoration;
        info->skinList = std::vector<int32_t>{11, 12, 13};
        skins->elementSkinInfoCfg.Set(kDecoration, info);
        ConfigTables::Skins = skins;
        Enter();
    }
    // Identity and ruinPre are set before Init because Init works from them: it finds the
    // element's record and level rows by id and builds the site from the template path. The game
    // object owns the returned component, so callers must not delete it.
    DecorationEntity* Make() {
        auto* go = engine::GameObject::Create("Decoration");
        auto* d = go->AddComponent<DecorationEntity>();
        d->SetIdentity(kDecoration, {});
        d->ruinPre = kSite;
        d->Init();
        return d;
    }
    // The journal holds the names of the effects played since it was last cleared. Filtering by
    // the smoke's name keeps unrelated effects out of the count.
    std::vector<std::string> Smokes() const {
        std::vector<std::string> out;
        for (const auto& name : engine::EffectJournal::Names(engine::EffectJournal::Kind::Effect))
            if (name == DecorationEntity::kSmoke) out.push_back(name);
        return out;
    }
};

TEST_F(DecorationTest, TheSitePaysWhatTheLevelStillNeedsOncePerAnswer) {
    DecorationEntity* d = Make();
    ASSERT_NE(d->upgradeView, nullptr);
    // Five wood are written straight into the record as already invested, so the level still needs
    // 15 - 5 = 10. That is the amount the one operation has to carry.
    d->Data.basic->levelStage->investedResMap.SetItem(kWood, 5);
    const int64_t wood = Held(kWood);
    d->upgradeView->Buy();
    // Waiting is still set from the first call, so this one must send nothing. Without that guard
    // the same 10 wood would go out twice and the count below would be 2.
    d->upgradeView->Buy();  // before the answer
    auto ups = OperationsOf(public_::ElementOperateUpgrade);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].operatemap().at(kDecoration).investmap().at(kWood), 10);
    EXPECT_FALSE(ups[0].isfill());
    EXPECT_LE(Held(kWood), wood);
    // The answer is given to the view directly, without the message router. It names just the
    // behaviour and holds no element details; the behaviour is enough to end the wait.
    response::ElementOperateResp resp;
    resp.set_behavior(public_::ElementOperateUpgrade);
    d->OnOperateResp(resp, {});
    EXPECT_FALSE(d->upgradeView->Waiting());
}

TEST_F(DecorationTest, AnElementCommitSendsWhatWasPutInOrAFillAndEmptiesIt) {
    DecorationEntity* d = Make();
    ASSERT_NE(d->upgradeView, nullptr);
    // A second upgrade view on its own object shares the site's model. This lets the test call
    // Commit directly instead of going through Buy.
    auto* view = engine::GameObject::Create("Upgrade")->AddComponent<ElementUpgrade>();
    view->Init(d->upgradeView->Site());
    EXPECT_TRUE(view->CanInvest());
    EXPECT_FALSE(view->IsUpgrading());
    struct Case {
        const char* what;
        int64_t putIn;
        bool fill;
        bool sent;
    } cases[] = {
        {"nothing, no fill", 0, false, false},
        {"seven wood", 7, false, true},
        {"three wood with fill", 3, true, true},
        {"nothing, fill", 0, true, true},
    };
    // The cases run in order on one view and one model, so every Commit has to empty toInvest.
    // Wood left over from the seven-wood case would otherwise turn up in the next one.
    for (const auto& c : cases) {
        // Read before the wood is reserved, so the later comparison covers the reservation and the
        // commit together. With 7 put in, the holding must end 7 lower; a commit that subtracted
        // again would make it 14.
        const int64_t wood = Held(kWood);
        if (c.putIn > 0) {
            view->Model()->toInvest[kWood] = c.putIn;
            ItemStorageAccess::SubtractTempCount(kWood, c.putIn);  // as the loop reserves it
        }
        // Sent operations pile up over the cases, so each case compares with the count before it
        // rather than with a fixed number.
        const size_t before = OperationsOf(public_::ElementOperateUpgrade).size();
        EXPECT_EQ(view->Commit(c.fill), c.sent) << c.what;
        const auto ups = OperationsOf(public_::ElementOperateUpgrade);
        ASSERT_EQ(ups.size(), before + (c.sent ? 1 : 0)) << c.what;
        EXPECT_TRUE(view->Model()->toInvest.Count() == 0) << c.what;
        // A case that sent nothing has no operation of its own to look at. In the first case ups
        // is even empty, and back() on an empty vector is undefined.
        if (!c.sent) continue;
        const auto& up = ups.back();
        EXPECT_EQ(up.isfill(), c.fill) << c.what;
        if (c.fill) continue;  // the local rules complete a fill from the bag
        EXPECT_EQ(Held(kWood), wood - c.putIn) << c.what;  // taken once
        const auto& invest = up.operatemap().at(kDecoration).investmap();
        // Just the seven-wood case gets this far, since the first sends nothing and the other two
        // are fills. Its map must hold a single entry, wood with 7.
        EXPECT_EQ(invest.size(), c.putIn > 0 ? 1u : 0u) << c.what;
        if (c.putIn > 0) {
            EXPECT_EQ(invest.at(kWood), c.putIn) << c.what;
        }
    }
    BuildingUpgradeModel none;  // no element: no level state
    view->Init(&none);
    EXPECT_FALSE(view->CanInvest());
    EXPECT_FALSE(view->IsUpgrading());
    // The view was last initialised with the address of the local model, so it is destroyed while
    // that model still exists.
    engine::DestroyImmediate(view->GetGameObject());
}

TEST_F(DecorationTest, TheSiteFitsTheDecorationsFootprint) {
    auto* go = engine::GameObject::Create("Decoration");
    auto* d = go->AddComponent<DecorationEntity>();
    d->SetIdentity(kDecoration, {});
    d->ruinPre = kSite;
    // Set between SetIdentity and Init, which is why this test does not use Make: Init passes the
    // size on to the site's adapter, and a value set afterwards would come too late for it. Three
    // different numbers also show up swapped axes.
    d->colliderSize = {2, 1, 5};
    d->Init();
    ASSERT_NE(d->upgradeView, nullptr);
    EXPECT_EQ(d->upgradeView->colliderSizeAdaptive->col->size, (engine::Vector3{2, 1, 5}));
}

TEST_F(DecorationTest, ShortOfTheCostNothingIsSent) {
    DecorationEntity* d = Make();
    ASSERT_NE(d->upgradeView, nullptr);
    // Three wood against a need of 15. Buy does not send a part payment, and the need stays at 15
    // because nothing was invested.
    ItemStorageAccess::SetCount(kWood, 3);
    d->upgradeView->Buy();
    EXPECT_TRUE(OperationsOf(public_::ElementOperateUpgrade).empty());
    EXPECT_EQ(d->upgradeView->Need().At(kWood), 15);
}

TEST_F(DecorationTest, WithoutLevelConfigurationThereIsNoSite) {
    engine::LogCapture log;
    // The profile is emptied after the scene was entered but before Make, since Init is where the
    // level rows are looked for. The log capture already stands by then and so catches the warning
    // Init writes.
    Land().ElementProfiles.At(kDecoration)->attr->level->levelV2.clear();
    DecorationEntity* d = Make();
    EXPECT_EQ(d->upgradeView, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no level configuration"));
}

TEST_F(DecorationTest, SkinsArePreviewedOnTheViewAndAppliedByTheServer) {
    DecorationEntity* d = Make();
    EXPECT_EQ(d->skinId, 11);  // a record without a skin shows the element's first
    // Building the decoration may have played effects of its own; clearing here leaves just those
    // of the two previews to count.
    engine::EffectJournal::Clear();
    d->PreviewSkin(12);
    // Skin 12 is already shown, so the second preview must change nothing and play no smoke. One
    // entry for two calls proves it.
    d->PreviewSkin(12);
    EXPECT_EQ(d->skinId, 12);
    EXPECT_EQ(Smokes().size(), 1u);

    // Writing the record does not touch the view by itself. CloseSelect is what drops the
    // previewed 12 and goes back to the record's 13.
    d->Data.basic->skinId = 13;  // the applied skin
    d->CloseSelect();
    EXPECT_EQ(d->skinId, 13);

    // With true the skin is unlocked first and then put on, so two operations leave in that order.
    // The list is compared as a sequence: an update ahead of its unlock would fail.
    d->ApplySkin(12, true);
    std::vector<std::pair<int, int>> sent;
    // Other operations may have been sent by the scene, so the two skin behaviours are picked out
    // before comparing.
    for (const auto& op : Operations())
        if (op.behavior() == public_::ElementOperateUnlockSkin || op.behavior() == public_::ElementOperateUpdateSkin)
            sent.emplace_back(op.behavior(), op.operatemap().at(kDecoration).skinid());
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{public_::ElementOperateUnlockSkin, 12},
                                                       {public_::ElementOperateUpdateSkin, 12}}));
    // The answer re-reads the record's skin.
    response::ElementOperateResp resp;
    resp.set_behavior(public_::ElementOperateUpdateSkin);
    d->OnOperateResp(resp, {});
    // Compared with the record and not with a fixed number, because the point is that view and
    // record agree after the answer, whatever skin the record holds by then.
    EXPECT_EQ(d->skinId, d->RecordSkin());
}

// A closed decoration module leaves the view as its template made it: no site, no model, level
// changes ignored until the module opens.
TEST_F(DecorationTest, NothingIsShownWhileTheDecorationModuleIsClosed) {
    // Both tables are static and shared with other tests, so they are saved here and put back at
    // the end. This test uses EXPECT checks alone: a failing ASSERT would return early and skip
    // the restore.
    const auto savedCfg = ModuleUnlock::ModuleGuideConfig;
    const auto savedGuide = ModuleUnlock::GuideData;
    ModuleUnlock::ModuleGuideConfig = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
    auto module = std::make_shared<::Core::Model::ModuleGuide::ModuleConfig>();
    module->moduleId = static_cast<int32_t>(ModuleType::Decoration);
    auto never = std::make_shared<::Core::Model::Component::Condition::ConditionCfg>();
    // No condition has this key, so the module cannot open through its condition. It stays closed
    // until the status entry is written further down.
    never->Key = "no_such_condition";
    module->unlockCondition = std::vector<std::shared_ptr<::Core::Model::Component::Condition::ConditionCfg>>{never};
    ModuleUnlock::ModuleGuideConfig->moduleUnlockCfg.Set(module->moduleId, module);
    ModuleUnlock::GuideData = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideDataBundle>();
    // An empty template for skin 11 gives the later level change a model to instantiate, so a null
    // model before it can be put down to the closed module.
    engine::Template::Register(ModelAssets::TemplatePath(11), [](engine::GameObject&) {});

    DecorationEntity* d = Make();
    EXPECT_EQ(d->upgradeView, nullptr);
    // SetValue tells the listeners of the change, unlike SetValueWithoutEvent. The view hears that
    // level 1 was reached and must still build no model while the module is closed.
    d->Data.basic->levelStage->lv.SetValue(1);
    EXPECT_EQ(d->model, nullptr);
    ModuleUnlock::GuideData->moduleStatus.SetItem(module->moduleId, 1);
    // A new value is needed, as the earlier change to 1 was ignored. Now that the module's status
    // is set, the change to 2 brings the model.
    d->Data.basic->levelStage->lv.SetValue(2);
    EXPECT_NE(d->model, nullptr);

    ModuleUnlock::ModuleGuideConfig = savedCfg;
    ModuleUnlock::GuideData = savedGuide;
}

// The shown skin's model lends its points to the decoration's interactable and ride once a skin
// is applied or the choice closes.
TEST_F(DecorationTest, TheWornModelsPointsAreBoundToItsInteractableAndRide) {
    for (int32_t skin : {11, 12})
        engine::Template::Register(ModelAssets::TemplatePath(skin), [skin](engine::GameObject& root) {
            auto* base = root.AddComponent<DecorationBase>();
            // Each point is a child of the model's root and is named after its kind, skin and
            // index, such as "seat12_1". The checks below can then tell from the name which model
            // a bound point came from.
            auto point = [&](const char* kind, int i) {
                return engine::GameObject::Create(std::string(kind) + std::to_string(skin) + "_" + std::to_string(i),
                                                  root.GetTransform())->GetTransform();
            };
            base->interactPoint = {point("interact", 0)};
            // Skin 11 gets 11 - 10 = 1 seat and skin 12 gets 2. The different counts show whether
            // the ride's list was replaced or merely added to.
            for (int i = 0; i < skin - 10; ++i) base->playablePoint.push_back(point("seat", i));
            base->meshRoot = engine::GameObject::Create("Mesh", root.GetTransform());
            for (int i = 0; i < 2; ++i) engine::GameObject::Create("Part", base->meshRoot->GetTransform());
        });
    auto* go = engine::GameObject::Create("Decoration");
    // Nothing links these two components to the decoration except the object they share, so they
    // are added before Init runs.
    auto* interactable = go->AddComponent<Interactable>();
    auto* ride = go->AddComponent<EnvInteractGenericSit>();
    auto* d = go->AddComponent<DecorationEntity>();
    d->SetIdentity(kDecoration, {});
    d->ruinPre = kSite;
    d->Init();
    EXPECT_TRUE(interactable->interact_points.empty()) << "no model on a site";
    d->Data.basic->levelStage->lv.SetValue(1);
    ASSERT_NE(d->model, nullptr);
    // Built: the site goes and the model's parts pop in 0.2 s apart.
    engine::Transform* mesh = d->model->GetComponent<DecorationBase>()->meshRoot->GetTransform();
    EXPECT_FALSE(mesh->GetChild(1)->GetGameObject()->ActiveSelf());
    // The steps leave slack around the 0.2 s spacing: the first part is looked at after 0.3 s and
    // the second after 0.6 s.
    Seconds(0.3f);
    EXPECT_TRUE(mesh->GetChild(0)->GetGameObject()->ActiveSelf());
    Seconds(0.3f);
    EXPECT_TRUE(mesh->GetChild(1)->GetGameObject()->ActiveSelf());
    // Closing the choice binds the points of the worn model even though no skin was previewed;
    // here those are the points of skin 11.
    d->CloseSelect();
    auto names = [](const std::vector<engine::Transform*>& points) {
        std::vector<std::string> out;
        for (auto* p : points) out.push_back(p->GetGameObject()->Name());
        return out;
    };
    EXPECT_EQ(names(interactable->interact_points), (std::vector<std::string>{"interact11_0"}));
    EXPECT_EQ(names(ride->interactPoints.interactPoint), (std::vector<std::string>{"seat11_0"}));
    d->PreviewSkin(12);
    // The points change over within the call itself, as no answer is handed to the decoration
    // before the checks. The lists then hold the names of skin 12 alone, with none left from skin
    // 11.
    d->ApplySkin(12, false);
    EXPECT_EQ(names(interactable->interact_points), (std::vector<std::string>{"interact12_0"}));
    EXPECT_EQ(names(ride->interactPoints.interactPoint), (std::vector<std::string>{"seat12_0", "seat12_1"}));
}

TEST_F(DecorationTest, ARefusedSkinOperationPutsTheStoredSkinBack) {
    GameMessageRouter::Instance().Init();
    DecorationEntity* d = Make();
    // This is the stored record itself, shared with the decoration. Writing its skinId stands for
    // the changes a server answer brings along.
    std::shared_ptr<homeland_model::ElementData> record;
    ASSERT_TRUE(ElementDataExtensions::TryGetElementData(kDecoration, record));
    // Answers go through the router here because the error code sits on the enclosing message and
    // not in the operation responses. Code 1 with element ids plays an accepted batch, and 4003
    // without ids a refused one, so a refusal does not say which element it was about.
    auto answer = [](int32_t code, bool withId) {
        response::ElementOperateBatchResp batch;
        for (auto behaviour : {public_::ElementOperateUnlockSkin, public_::ElementOperateUpdateSkin}) {
            auto* resp = batch.add_resplist();
            resp->set_behavior(behaviour);
            if (withId) resp->add_resplist()->set_id(kDecoration);
        }
        ws_proto::GeneralMsgData m;
        m.set_event(DecorationEntity::kBatchAnswerEvent);
        m.set_errcode(code);
        m.set_data(batch.SerializeAsString());
        return m;
    };
    // Accepted: the view keeps the applied skin.
    d->PreviewSkin(12);
    d->ApplySkin(12, true);
    record->skinId = 12;
    GameMessageRouter::Instance().OnMessage(answer(1, true));
    EXPECT_EQ(d->skinId, 12);
    // Refused (the stock was lowered meanwhile): the server's record of skin 12 comes back.
    d->PreviewSkin(13);
    d->ApplySkin(13, true);
    // At this moment the view shows 13 while the record says 12. The refusal has to bring the view
    // back to 12.
    record->skinId = 12;  // the answer's changes
    engine::LogCapture log;
    GameMessageRouter::Instance().OnMessage(answer(4003, false));
    EXPECT_EQ(d->skinId, 12);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused a skin operation"));
    // Nothing pending: a later refusal of someone else's skin moves nothing.
    d->PreviewSkin(13);
    GameMessageRouter::Instance().OnMessage(answer(4003, false));
    EXPECT_EQ(d->skinId, 13);
}

// Land 1001's packaged decoration: its scene template, attribute row and skin document. It wears
// the skin its record names, else the first of its list, each skin with its own model.
class PackagedDecorationTest : public HomelandSceneTest {
protected:
    static constexpr int32_t kLamp = 208;
    // The record and its skin are seeded before Enter, because the scene creates the decoration's
    // view from them. A skin of 0 means the record names none.
    void Place(int32_t skin) {
        SeedElement(*user->landPool->detailMap.Item(kLand), kLamp, 1, 1)->skinId = skin;
        ConfigTables::Skins = Document<::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle>("element_skin_config");
        Enter();
    }
};

TEST_F(PackagedDecorationTest, TheRecordSkinIsWornWithItsModel) {
    Place(12);
    auto* lamp = View<DecorationEntity>(kLamp);
    ASSERT_NE(lamp, nullptr);
    // Skin 12 is not the first of the list, so this cannot pass by way of the fallback to 11.
    EXPECT_EQ(lamp->skinId, 12);
    ASSERT_NE(lamp->model, nullptr);
    EXPECT_EQ(lamp->upgradeView, nullptr) << "built: no site";
    const auto& skins = *ConfigTables::Skins;
    const auto* info = skins.elementSkinInfoCfg.Find(kLamp);
    // Three things are checked before the list is read: the entry exists, its pointer is not null,
    // and the optional list is present.
    ASSERT_TRUE(info && *info && (*info)->skinList);
    EXPECT_EQ(*(*info)->skinList, (std::vector<int32_t>{11, 12, 13}));
    const struct {
        int32_t skin, key;
        int64_t count;
    } prices[] = {{11, 0, 0}, {12, 101, 500}, {13, 201, 20}};
    for (const auto& p : prices) {
        const auto* skin = skins.skinCfg.Find(p.skin);
        ASSERT_TRUE(skin && *skin) << p.skin;
        const auto& costs = (*skin)->costs;
        if (p.count == 0) {
            // A free skin may have no cost list at all or an empty one; both count as free.
            EXPECT_TRUE(!costs || costs->empty()) << p.skin;
            continue;
        }
        ASSERT_TRUE(costs && costs->size() == 1) << p.skin;
        EXPECT_EQ(costs->front()->id * 100 + costs->front()->type, p.key) << p.skin;
        EXPECT_EQ(costs->front()->count, p.count) << p.skin;
    }
}

TEST_F(PackagedDecorationTest, WithoutARecordSkinTheFirstOfTheListIsWorn) {
    Place(0);
    auto* lamp = View<DecorationEntity>(kLamp);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->skinId, 11);
    EXPECT_NE(lamp->model, nullptr);
}

}  // namespace
}  // namespace homeland_views_test
