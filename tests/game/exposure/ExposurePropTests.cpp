// The prop: its model, the purchase dialog opened once the player stops steering, and the entity
// kept until the server accepts the purchase.
#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/input/Joystick.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/app/ConfigTables.h"
#include "game/app/RequestSender.h"
#include "game/homeland/ui/BuildingUpgradeDialog.h"
#include "game/homeland/ui/PropPurchaseDialog.h"
#include "model/Resource.h"
#include "model/Shop.h"
#include "protocol/codec/Base64Message.h"
#include "proto/game/response.pb.h"
#include "tests/game/exposure/ExposureFixture.h"
#include "ui/dialogs/DialogUtil.h"

namespace exposure_test {
namespace {

// Follows a prop from the player entering its trigger, through the wait for a released joystick
// and the purchase dialog, to the server's answer. SetUp registers bare templates, links the prop
// to one goods entry and starts the manager with a single spot, after which PlaceProp offers the
// record and returns its trigger. Tick lets the wait look at the stick, and Answer plays the
// server by sending the newest queued request back with an error code. Much of this state is
// static, so TearDown has to clear it before the next test.
constexpr int32_t kPropId = 90105, kGoodsId = 7;

class ExposurePropTest : public ExposureTest {
protected:
    void SetUp() override {
        ExposureTest::SetUp();
        RequestSender::Instance().Reset();
        RequestSender::Instance().SetOptions(MessageSendOptions{});
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        engine::Template::Register("Dialog/BuildingUpgradeDialog", [](engine::GameObject& r) { r.AddComponent<BuildingUpgradeDialog>(); });
        engine::Template::Register("exposure_entity_1", [](engine::GameObject& root) {
            root.AddComponent<ExposureEntityBase>()->floatingAnim = false;
            auto* trigger = engine::GameObject::Create("Trigger", root.GetTransform())->AddComponent<ExposureTriggerProp>();
            trigger->meshRoot = engine::GameObject::Create("Mesh", root.GetTransform())->GetTransform();
        });
        // The name ends in kPropId. An empty recipe is enough, because the tests look only at
        // whether the model exists and what its parent is.
        engine::Template::Register("prop_90105", [](engine::GameObject&) {});
        auto* stickGo = engine::GameObject::Create("Stick");
        stick = stickGo->AddComponent<engine::Joystick>();
        stick->joystickName = "Movement";
        // Switched off and on after joystickName is set, so the component is enabled again with
        // its name in place.
        stickGo->SetActive(false);
        stickGo->SetActive(true);
        ConfigTables::Props = std::make_shared<Core::Model::WorldV2::Resource::PropCfgBundle>();
        auto prop = std::make_shared<Core::Model::WorldV2::Resource::PropCfg>();
        prop->id = kPropId;
        ConfigTables::Props->propsInfoMap.Set(kPropId, prop);
        ConfigTables::Res = std::make_shared<Core::Model::WorldV2::Resource::ResCfgBundle>();
        auto info = std::make_shared<Core::Model::WorldV2::Resource::PurchaseInfo>();
        info->itemId = kPropId;
        // The link from prop to shop: prop 90105 leads to goods 7, and the goods applied below
        // carry that same id.
        info->goodsId = {kGoodsId};
        ConfigTables::Res->quickPurCfg.Set(kPropId, info);
        response::ShopGoodsResp goods;
        auto* g = goods.add_goods();
        g->set_id(kGoodsId);
        // Three left at a price count of 0, so the tests can buy without giving the player any
        // coins.
        g->set_buyleft(3);
        g->mutable_price()->set_id(1);
        g->mutable_price()->set_type(1);
        g->mutable_price()->set_count(0);
        ShopGoodsSync::ApplyGoods(goods);
        AddElement(11, 1);
        StandOn(1);
        // Comes last, once the templates, the tables and the spot are there for whatever gets
        // placed.
        manager->Init(&area);
    }
    void TearDown() override {
        PropPurchaseDialog::ResetWaits();
        DialogUtil::Destroy();
        ShopGoodsSync::GetData().ViewModelDict.Clear();
        ConfigTables::Reset();
        RequestSender::Instance().Reset();
        // The bare upgrade dialog stood in for the packaged one: let the real recipe register again.
        engine::UnregisterTemplate("Dialog/BuildingUpgradeDialog");
        ExposureTest::TearDown();
    }
    ExposureTriggerProp* PlaceProp(int32_t propId = kPropId) {
        // The prop id travels inside the record as a Base64 text of this message, so a test can
        // offer an id that has no configuration, such as 555.
        public_::ToolExposureExt ext;
        ext.set_id(propId);
        Put(Record("prop", ExposureScenario::kPropTemplate, 1, protocol::ToBase64Text(ext)));
        return TriggerOf<ExposureTriggerProp>("prop");
    }
    // Null both when no dialog is open and when the topmost one is of another type.
    static PropPurchaseDialog* Dialog() { return dynamic_cast<PropPurchaseDialog*>(DialogUtil::GetTopMostDialog()); }
    // Copies event and data from the last queued request, so the reply matches what was just sent
    // and only the code varies: 1 accepts, 7 stands for a refusal. The ASSERT leaves this helper,
    // not the calling test.
    static void Answer(int32_t errcode) {
        ASSERT_FALSE(RequestSender::Instance().queue().empty());
        const auto& req = RequestSender::Instance().queue().back();
        ws_proto::GeneralMsgData msg;
        msg.set_event(req.sendmsgreq().event());
        msg.set_data(req.sendmsgreq().data());
        msg.set_errcode(errcode);
        GameMessageRouter::Instance().OnMessage(msg);
    }
    engine::Joystick* stick = nullptr;
};

TEST_F(ExposurePropTest, OpensOnceTheStickIsLetGoAndLeavingCancels) {
    auto* prop = PlaceProp();
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(prop->Model(), nullptr);
    EXPECT_EQ(prop->Model()->GetTransform()->Parent(), prop->meshRoot);

    // Pressed before entering, so the trigger has to wait and the tick opens nothing.
    stick->DriverPress({1, 0});
    prop->OnPlayerEnter();
    Tick(0.1f);
    EXPECT_EQ(Dialog(), nullptr);
    // The order matters: leaving comes before the release, so the wait is over by the time its
    // condition is met.
    prop->OnPlayerExit();
    stick->DriverRelease();
    Tick(0.1f);
    EXPECT_EQ(Dialog(), nullptr);  // left before letting go

    // The stick is already free here, so a single short tick is enough to open the dialog.
    prop->OnPlayerEnter();
    Tick(0.05f);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->dialogContext->Prop->id, kPropId);
    EXPECT_FALSE(prop->Waiting());
}

TEST_F(ExposurePropTest, NoWaitUnderTheUpgradeDialog) {
    auto* prop = PlaceProp();
    // The stick is at rest, so the open upgrade dialog is the only thing that can keep the wait
    // from starting.
    ASSERT_NE(DialogUtil::ShowDialog<BuildingUpgradeDialog>(nullptr), nullptr);
    prop->OnPlayerEnter();
    EXPECT_FALSE(prop->Waiting());
}

TEST_F(ExposurePropTest, APropWithoutConfigurationOpensNothing) {
    auto* prop = PlaceProp(555);
    // Started after the prop is placed, so the message found was logged by entering the trigger.
    engine::LogCapture log;
    prop->OnPlayerEnter();
    Tick(0.05f);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(log.Contains("prop 555 has no configuration"));
    EXPECT_NE(EntityOf("prop"), nullptr);
}

TEST_F(ExposurePropTest, TheEntityLeavesOnlyWhenThePurchaseIsAccepted) {
    auto* prop = PlaceProp();
    prop->OnPlayerEnter();
    Tick(0.05f);
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->OnClickPurchase();
    // The click closes the dialog before any answer arrives, while the entity's fate hangs on the
    // answer.
    EXPECT_EQ(Dialog(), nullptr);
    Answer(7);
    EXPECT_NE(EntityOf("prop"), nullptr);  // refused: the prop stays

    // The trigger is looked up again, and the second round shows that a refusal leaves a prop that
    // can still be bought.
    TriggerOf<ExposureTriggerProp>("prop")->OnPlayerEnter();
    Tick(0.05f);
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->OnClickPurchase();
    Answer(1);
    EXPECT_EQ(EntityOf("prop"), nullptr);
}

}  // namespace
}  // namespace exposure_test
