// The toy: a draw tap pays from the held stock or offers the fill-up, and keeps the toy until the
// server's answer; a refused draw puts it back.
#include <algorithm>

#include "game/gacha/ClawMachine.h"
#include "game/app/RequestSender.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "model/DrawArena.h"
#include "tests/game/exposure/ExposureFixture.h"
#include "tests/ui/TapButton.h"

namespace exposure_test {
namespace {

// Taps a toy with a known stock of coins and checks the three things a draw touches: the toy's
// entity, the request sent out and the interface hidden behind the result dialog. SetUp records
// each outgoing request, defines draw 7 at a cost of 10 and places the toy. A test then calls Hold
// before TapToy, as the tap decides by the stock held at that moment. RefuseDraw delivers the
// server's refusal, which should undo what the tap did.
class ExposureToyTest : public ExposureTest {
protected:
    void SetUp() override {
        ExposureTest::SetUp();
        MessageSendOptions options;
        // Keeps each sent message in parsed form. The lambda holds this fixture's pointer, which
        // is why TearDown resets the sender.
        options.OnSend = [this](const std::string& bytes) {
            ws_proto::Req req;
            ASSERT_TRUE(req.ParseFromString(bytes));
            requests.push_back(req);
        };
        RequestSender::Instance().SetOptions(options);
        auto draw = std::make_shared<Core::Model::DrawCard::DrawCardInfo>();
        draw->drawId = 7;
        public_::Item cost;
        // Id and type match the item that Hold stores, and the count of 10 sets the border: 9
        // coins fall short, 10 are just enough.
        cost.set_id(1);
        cost.set_type(1);
        cost.set_count(10);
        draw->costs.push_back(cost);
        ClawMachine::DrawData().drawInfoDic.SetItem(2, {draw});
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        canvasGo_ = engine::GameObject::Create("Canvas");
        canvas = canvasGo_->AddComponent<CoreGameCanvas>();
        HomelandContext::Canvas = canvas;
        AddElement(11, 1);
        AddElement(12, 1);
        StandOn(1);
        manager->Init(&area);
        // Offered after Init with two spots free, so the toy already stands when a test begins.
        Put(Record("toy", ExposureScenario::kToyTemplate, 1));
    }
    void TearDown() override {
        DialogUtil::Destroy();
        // Cleared before the canvas is destroyed, so the shared pointer never refers to a dead
        // object.
        HomelandContext::Canvas = nullptr;
        engine::DestroyImmediate(canvasGo_);
        RequestSender::Instance().Reset();
        ExposureTest::TearDown();
    }
    void Hold(int64_t coins) {
        auto item = std::make_shared<Core::Model::Component::Item::Item>();
        item->id = 1;
        item->type = 1;
        item->count = coins;
        GameData::User().baseData->items.SetItem(kCoinKey, item);
        // Rebuilt from the user data after the item is set, so that the player's storage shows the
        // new count.
        ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
    }
    void TapToy() {
        auto* toy = TriggerOf<ExposureTriggerToy>("toy");
        ASSERT_NE(toy, nullptr);
        // Enters first, as the player would, and only then taps the button of the toy's bubble.
        toy->OnPlayerEnter();
        EXPECT_TRUE(TapButton(toy->Bubble()->GetGameObject(), ""));
    }
    std::vector<int32_t> ClawIds() const {
        std::vector<int32_t> ids;
        for (const auto& r : requests) {
            // Other requests may have gone out too; only draws count. The ids keep the order of
            // sending, and an empty list means that no draw was sent.
            if (r.sendmsgreq().event() != "claw.random.reward") continue;
            request::ClawRandomRewardReq req;
            EXPECT_TRUE(req.ParseFromString(r.sendmsgreq().data()));
            ids.push_back(req.clawid());
        }
        return ids;
    }
    static DrawCardResultDialog* ResultDialog() { return dynamic_cast<DrawCardResultDialog*>(DialogUtil::GetTopMostDialog()); }
    // Compares whole recorded strings, so hiding and showing are counted apart.
    int Calls(const std::string& call) const { return static_cast<int>(std::count(canvas->calls.begin(), canvas->calls.end(), call)); }
    void RefuseDraw() {
        ws_proto::GeneralMsgData refused;
        refused.set_event("claw.random.reward");
        // The refusal has an event and a code but no data, so it doesn't name the draw it refuses.
        refused.set_errcode(40001);
        Deliver(refused);
    }
    std::vector<ws_proto::Req> requests;
    CoreGameCanvas* canvas = nullptr;

private:
    engine::GameObject* canvasGo_ = nullptr;
};

TEST_F(ExposureToyTest, ShortOfTheCostTheToyStaysAndNoDrawIsSent) {
    Hold(9);
    TapToy();
    EXPECT_NE(manager->EntityOf("toy"), nullptr);
    EXPECT_TRUE(ClawIds().empty());
    EXPECT_EQ(ResultDialog(), nullptr);
    EXPECT_EQ(Calls("SetHidden(true)"), 0);
}

TEST_F(ExposureToyTest, WithTheCostHeldTheToyLeavesAndOneDrawIsSent) {
    Hold(10);
    TapToy();
    // No answer has come yet: the tap alone removes the toy, and the claim kept under draw id 7
    // remembers it.
    EXPECT_EQ(manager->EntityOf("toy"), nullptr);
    EXPECT_EQ(ClawIds(), (std::vector<int32_t>{7}));
    EXPECT_TRUE(ExposureClaims::Waiting("claw.random.reward", "7"));
}

TEST_F(ExposureToyTest, ARefusedDrawPutsTheToyBack) {
    Hold(10);
    TapToy();
    // Makes sure the toy was gone, so that finding it afterwards is the refusal's doing.
    ASSERT_EQ(manager->EntityOf("toy"), nullptr);
    RefuseDraw();
    EXPECT_NE(manager->EntityOf("toy"), nullptr);
    EXPECT_FALSE(ExposureClaims::Waiting("claw.random.reward", "7"));
}

TEST_F(ExposureToyTest, ADrawHidesTheInterfaceUnderTheResultDialogUntilItCloses) {
    Hold(10);
    TapToy();
    EXPECT_EQ(Calls("SetHidden(true)"), 1);
    auto* dialog = ResultDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogContext->ResultEvent, "game.claw.random.animal.reward");
    // The interface stays hidden for as long as the dialog is open; closing it brings exactly one
    // show call.
    EXPECT_EQ(Calls("SetHidden(false)"), 0);
    dialog->Close();
    EXPECT_EQ(Calls("SetHidden(false)"), 1);
}

TEST_F(ExposureToyTest, ARefusedDrawClosesTheResultDialogAndShowsTheInterface) {
    Hold(10);
    TapToy();
    ASSERT_NE(ResultDialog(), nullptr);
    RefuseDraw();
    EXPECT_EQ(ResultDialog(), nullptr);
    // Nobody calls Close here: the refusal closes the dialog, and the interface still comes back
    // once, not twice.
    EXPECT_EQ(Calls("SetHidden(false)"), 1);
}

}  // namespace
}  // namespace exposure_test
