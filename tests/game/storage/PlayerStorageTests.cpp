// The carried storage and its discard dialog on a limited land: tabs by tag, the used amount's
// colour, rows after a discard, the amount picker's bounds, and what goes to the server.
#include "engine/base/Format.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemChangeHandler.h"
#include "foundation/components/WrappedSlider.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/app/RequestSender.h"
#include "game/storage/ui/PlayerStorageDialog.h"
#include "game/storage/ui/PlayerStorageEntry.h"
#include "model/Resource.h"
#include "proto/game/request.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/AnimalScenario.h"
#include "tests/game/homeland/HomelandFixture.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "tests/ui/TapButton.h"

namespace homeland_test {
namespace {

constexpr int32_t kWood = 201, kStone = 301, kPlank = 401, kUntagged = 501;

// Fixture for a land that limits what can be carried. Requests are decoded into sent instead of
// going out, and each discard dialog is recorded in drops as it is built, so a test can click a
// cell, work the dialog and read what would have reached the server.
class PlayerStorageTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        engine::Localization::Clear();
        engine::Localization::SetText("en", "label_building_warehouse_7", "Carried");
        ConfigTables::Res = std::make_shared<ResCfgBundle>();
        // The tag decides the tab: raw_material goes to Normal and processed_material to Advance.
        for (auto [key, tag] : std::vector<std::pair<int32_t, const char*>>{
                 {kWood, "raw_material"}, {kStone, "raw_material"}, {kPlank, "processed_material"}, {kUntagged, ""}}) {
            auto asset = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
            asset->id = key;
            // An empty tag is not added, so the untagged material has no tag at all.
            if (*tag) asset->tags.Add(tag);
            ConfigTables::Res->assetsModel.Set(key, asset);
        }
        detail_->OperationRule->resLimitType = 1;
        // Only the materials listed here are set to count against the capacity of 50. The untagged
        // one is among them, so it uses up space without a row in either tab.
        detail_->OperationRule->filterItem = {kWood, kStone, kPlank, kUntagged};
        detail_->Data->maxCapacity.SetValue(50);
        MessageSendOptions options;
        // The callback holds the fixture's this pointer, which is why TearDown resets the sender
        // before the fixture goes away.
        options.OnSend = [this](const std::string& bytes) {
            ws_proto::Req r;
            r.ParseFromString(bytes);
            sent.push_back(r);
        };
        RequestSender::Instance().SetOptions(options);
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        // The game opens the discard dialog by this template name. Building it here lets the
        // fixture keep a reference to each dialog that a click brings up.
        engine::Template::Register("Dialog/StorageItemDropDialog", [this](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            root.AddComponent<engine::ui::Canvas>();
            drops.emplace_back(StorageItemDropDialog::Build(&root));
        });
        dialog = PlayerStorageDialog::Build(engine::GameObject::Create("PlayerStorageDialog"));
    }
    void TearDown() override {
        RequestSender::Instance().Reset();
        HomelandFixture::TearDown();
    }
    PlayerStorageItemPanel& Panel() { return *dialog->playerStorageItemPanel; }
    // The keys of the rows in the order shown, so a test checks content and order in one
    // comparison.
    std::vector<int32_t> Keys() {
        std::vector<int32_t> out;
        for (auto* c : Panel().Cells()) out.push_back(protocol::ItemKeyOf(*c->Model.Item));
        return out;
    }
    // Clicks the row of the given material as a player would and returns the dialog built last.
    // Returns null when the open tab has no such row, so the right tab must be selected first.
    StorageItemDropDialog* Open(int32_t key) {
        for (auto* c : Panel().Cells())
            if (protocol::ItemKeyOf(*c->Model.Item) == key) {
                c->OnItemClick();
                return drops.empty() ? nullptr : drops.back().Get();
            }
        return nullptr;
    }

    PlayerStorageDialog* dialog = nullptr;
    std::vector<engine::Ref<StorageItemDropDialog>> drops;
    std::vector<ws_proto::Req> sent;
};

TEST_F(PlayerStorageTest, TabsListTaggedMaterialsAndTheUsedAmountTurnsRedWhenFull) {
    dialog->ShowWithContext(nullptr);
    EXPECT_TRUE(Panel().nullState->ActiveSelf());  // nothing carried
    Give(kStone, 20);
    Give(kWood, 20);
    Give(kUntagged, 9);  // counts, shown in no tab
    // An amount of 0 makes no row: the Advance tab is still empty when it is opened below.
    Give(kPlank, 0);
    dialog->SelectTab(StorageTab::Normal);
    // Wood comes first although stone was given first, so rows do not follow the order of arrival.
    EXPECT_EQ(Keys(), (std::vector<int32_t>{kWood, kStone}));
    // Each cell shows its material with the carried count.
    EXPECT_EQ(Panel().Cells()[1]->rewardItem->Key(), kStone);
    EXPECT_EQ(Panel().Cells()[1]->rewardItem->countText->text, "20");
    // 20 + 20 + 9 makes 49, the untagged 9 included. That is under 50, so the number is white.
    EXPECT_EQ(Panel().countText->text, "Carried <color=#FFFFFF>49</color>/50");
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "AdvanceTab"));
    EXPECT_TRUE(Keys().empty());
    EXPECT_TRUE(Panel().nullState->ActiveSelf());
    Give(kPlank, 1);
    dialog->SelectTab(StorageTab::Advance);
    EXPECT_EQ(Keys(), (std::vector<int32_t>{kPlank}));
    // The plank brings the total to exactly 50. Red starts when the capacity is reached, not when
    // it is passed.
    EXPECT_EQ(Panel().countText->text, "Carried <color=#FF0000>50</color>/50");
}

TEST_F(PlayerStorageTest, TheAmountPickerStaysWithinWhatIsOwned) {
    Give(kWood, 7);
    dialog->ShowWithContext(nullptr);
    auto* drop = Open(kWood);
    ASSERT_NE(drop, nullptr);
    // The selected amount before the slash, the owned amount after it. Nothing is selected when
    // the dialog opens.
    EXPECT_EQ(drop->itemCountDesc->text, "<#46ca12>0</color><#636362>/7</color>");
    struct Step {
        const char* name;
        std::function<void()> act;
        int64_t selected;
    };
    // Each step starts where the one before ended. Minus at 0 stays at 0, and 1 + 100 is cut to
    // the 7 owned. The slider rounds up: 0.01 of 7 is 0.07 and picks 1, so a slider off its left
    // end picks at least one.
    for (const Step& s : std::vector<Step>{{"below 0", [&] { EXPECT_TRUE(TapButton(drop->GetGameObject(), "Minus")); }, 0},
                                          {"one up", [&] { EXPECT_TRUE(TapButton(drop->GetGameObject(), "Plus")); }, 1},
                                          {"past the owned", [&] { drop->OnButtonChangeCount(100); }, 7},
                                          {"slider 0.01", [&] { drop->OnSliderChanged(0.01f); }, 1},
                                          {"slider end", [&] { drop->OnSliderChanged(1.0f); }, 7},
                                          {"slider 0", [&] { drop->OnSliderChanged(0.0f); }, 0}}) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(drop->selected, s.selected);
    }
    drop->OnButtonDropItem();  // 0 selected: stays, sends nothing
    EXPECT_TRUE(drop->IsAlive());
    EXPECT_TRUE(sent.empty());
}

TEST_F(PlayerStorageTest, DiscardingAllRemovesTheRowAPartUpdatesItOncePerShowing) {
    Give(kWood, 7);
    Give(kStone, 5);
    dialog->ShowWithContext(nullptr);
    auto* drop = Open(kWood);
    drop->OnButtonChangeCount(3);
    ASSERT_TRUE(TapButton(drop->GetGameObject(), "Drop"));
    drop->OnButtonDropItem();  // a second tap while it closes
    // The second tap must not send again, or the player would lose 3 more.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sendmsgreq().event(), "item.destroy");
    request::AddDestroyReq req;
    // The request is packed twice: the outer message names the event, and its data holds the
    // discard itself.
    ASSERT_TRUE(req.ParseFromString(sent[0].sendmsgreq().data()));
    EXPECT_EQ(req.items(0).count(), 3);
    EXPECT_EQ(protocol::ItemKeyOf(req.items(0)), kWood);
    // The held count drops at once, before an answer from the server: 7 - 3 leaves 4.
    EXPECT_EQ(Held(kWood), 4);
    EXPECT_EQ(Keys(), (std::vector<int32_t>{kWood, kStone}));
    EXPECT_EQ(Panel().Cells()[0]->countText->text, "4");

    auto* all = Open(kStone);
    all->OnSliderChanged(1.0f);
    all->OnButtonDropItem();
    EXPECT_EQ(Held(kStone), 0);
    // Nothing of the stone is left, so its row goes, while the partly discarded wood keeps its row
    // with a new count.
    EXPECT_EQ(Keys(), (std::vector<int32_t>{kWood}));
    EXPECT_EQ(Panel().countText->text, "Carried <color=#FFFFFF>4</color>/50");
}

// The client lowers its count first and the server has the last word. Both cases stand at 4 after
// the discard, then take the server's number, whether higher or lower.
TEST_F(PlayerStorageTest, TheServersAnswerToADiscardSetsTheCount) {
    struct Case {
        const char* name;
        int32_t key;
        int64_t serverHeld;
        int64_t after;
    };
    // The client holds 7 of each and discards 3; the server takes at most what it holds and
    // pushes the rest.
    const Case cases[] = {{"the server held more", kWood, 9, 6}, {"the server held less", kStone, 2, 0}};
    Give(kWood, 7);
    Give(kStone, 7);
    sandbox::game::AnimalScenario server;
    for (const Case& c : cases) server.items[c.key] = c.serverHeld;
    dialog->ShowWithContext(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sender for each discard: the earlier request is not waiting for its answer.
        RequestSender::Instance().Reset();
        MessageSendOptions options;
        options.OnSend = [this](const std::string& bytes) {
            ws_proto::Req r;
            r.ParseFromString(bytes);
            sent.push_back(r);
        };
        // Set again after the reset, so that the next request still lands in sent.
        RequestSender::Instance().SetOptions(options);
        // Makes sent[0] the request of this case.
        sent.clear();
        auto* drop = Open(c.key);
        ASSERT_NE(drop, nullptr);
        drop->OnButtonChangeCount(3);
        drop->OnButtonDropItem();
        EXPECT_EQ(Held(c.key), 4);
        ASSERT_EQ(sent.size(), 1u);
        auto out = server.Handle(sent[0].operation(), sent[0].sendmsgreq().event(), sent[0].sendmsgreq().data());
        ASSERT_EQ(out.size(), 1u);
        // The server's push is applied by hand, as the fixture has no connection that would
        // deliver it.
        ItemChangeHandler::OnItemChange(out[0]);
        EXPECT_EQ(Held(c.key), c.after);
    }
    dialog->SelectTab(StorageTab::Normal);
    // Stone went to 0 through the push alone, so its row has to go as well.
    EXPECT_EQ(Keys(), std::vector<int32_t>{kWood});
    EXPECT_EQ(Panel().Cells()[0]->countText->text, "6");
}

TEST_F(PlayerStorageTest, TheSliderFollowsThePointerAndTheStepButtons) {
    // Input is static. It is reset here and again at the end, so that no press carries over
    // between tests.
    engine::Input::Reset();
    engine::Screen::SetResolution(1000, 1000);
    auto* events = engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    Give(kWood, 7);
    dialog->ShowWithContext(nullptr);
    auto* drop = Open(kWood);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(protocol::ItemKeyOf(drop->item->Item()), kWood);
    EXPECT_EQ(drop->item->Item().count(), 7);
    // Lets some frames pass before the slider's place on screen is read.
    Run(0.1f, 0.05f);
    const auto r = drop->itemSlider->GetGameObject()->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const float y = r.y + r.height / 2;
    // Turns a fraction of the slider's width into a screen point at mid height. Values below 0 or
    // above 1 lie beside the track, which the drag steps need.
    auto at = [&](float fraction) { return engine::Vector2{r.x + r.width * fraction, y}; };
    struct Step {
        const char* name;
        std::function<void(engine::InputDriver&)> act;
        int64_t selected;
        // While dragging, the slider keeps the pointer's own position and does not snap to the
        // amount: at 0.3 it picks 3 but stays at 0.3, not 3/7. After a step button it stands at
        // selected / 7.
        float slider;
    };
    const Step steps[] = {
        {"a press at 0.3 picks the ceiling of 2.1", [&](engine::InputDriver& in) { in.Down(at(0.3f)); }, 3, 0.3f},
        {"a drag past the right end picks all", [&](engine::InputDriver& in) { in.MoveTo(at(1.2f)); }, 7, 1.0f},
        {"a drag just right of the left end picks 1", [&](engine::InputDriver& in) { in.MoveTo(at(0.02f)); }, 1, 0.02f},
        {"a drag left of the track picks none", [&](engine::InputDriver& in) { in.MoveTo(at(-0.5f)); }, 0, 0.0f},
        {"released", [&](engine::InputDriver& in) { in.Up(at(-0.5f)); }, 0, 0.0f},
        {"plus moves the slider without its listener", [&](engine::InputDriver&) { EXPECT_TRUE(TapButton(drop->GetGameObject(), "Plus")); }, 1, 1.0f / 7},
        {"plus again", [&](engine::InputDriver&) { EXPECT_TRUE(TapButton(drop->GetGameObject(), "Plus")); }, 2, 2.0f / 7},
    };
    {
        // One driver serves the whole run, so the press of the first step stays down through the
        // drags until the release.
        engine::InputDriver input;
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            s.act(input);
            Run(0.1f, 0.05f);
            EXPECT_EQ(drop->selected, s.selected);
            EXPECT_NEAR(drop->itemSlider->value(), s.slider, 1e-3f);
            // The wrapper and the bar inside it must agree, whichever of the two was moved.
            EXPECT_NEAR(drop->itemSlider->bar->value(), s.slider, 1e-3f);
            EXPECT_EQ(drop->itemCountDesc->text, engine::Format("<#46ca12>{0}</color><#636362>/7</color>", s.selected));
        }
    }
    ASSERT_TRUE(TapButton(drop->GetGameObject(), "Drop"));
    request::AddDestroyReq req;
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(req.ParseFromString(sent[0].sendmsgreq().data()));
    // The amount sent is the one left by the last step, 2, so 5 of the 7 remain.
    EXPECT_EQ(req.items(0).count(), 2);
    EXPECT_EQ(Held(kWood), 5);
    engine::DestroyImmediate(events->GetGameObject());
    engine::Input::Reset();
}

TEST_F(PlayerStorageTest, NothingOwnedLeavesTheSliderAtZero) {
    // A material with 0 held has no row to click, so the dialog is opened directly with a context
    // made by hand.
    auto item = std::make_shared<public_::Item>(protocol::ItemFromKey(kWood, 0));
    auto context = std::make_shared<StorageDropContext>();
    context->Item = item;
    auto* drop = DialogUtil::ShowDialog<StorageItemDropDialog>(context, DialogShowOption::kToast);
    ASSERT_NE(drop, nullptr);
    drop->OnButtonChangeCount(5);
    EXPECT_EQ(drop->selected, 0);
    // With 0 owned, selected / owned would divide by zero; the slider has to read 0 instead.
    EXPECT_EQ(drop->itemSlider->value(), 0.0f);
    // Even the right end picks nothing, as 1.0 of 0 is 0.
    drop->OnSliderChanged(1.0f);
    EXPECT_EQ(drop->selected, 0);
}

TEST_F(PlayerStorageTest, TheEntrysTipBobsWhileNoSpaceIsLeft) {
    auto* go = engine::GameObject::Create("StorageEntry");
    // Switched off while it is put together, so the entry first becomes active once its tip
    // reference is set.
    go->SetActive(false);
    auto* tipObject = engine::GameObject::Create("FullTip", go->GetTransform());
    auto* tip = tipObject->AddComponent<engine::ui::RectTransform>();
    // The resting height. Bobbing moves the tip from here, and it must come back to exactly 40.
    tip->anchoredPosition = {0, 40};
    auto* entry = go->AddComponent<PlayerStorageEntry>();
    entry->fullTipRect = engine::Ref<engine::ui::RectTransform>(tip);
    go->SetActive(true);
    EXPECT_FALSE(tipObject->ActiveSelf());
    Give(kWood, 49);
    EXPECT_FALSE(tipObject->ActiveSelf());  // 1 left
    Give(kStone, 1);
    // 49 + 1 fills the 50. The test calls nothing on the entry in between, so it follows the
    // counts by itself.
    EXPECT_TRUE(tipObject->ActiveSelf());
    EXPECT_TRUE(entry->tipBobbing);
    Run(0.5f, 0.25f);
    EXPECT_GT(tip->anchoredPosition.y, 40.0f);
    // One space is free again: the tip hides, the bobbing stops and the tip returns to its resting
    // height, so the next showing does not start from a shifted place.
    ItemStorageAccess::AddCount(kStone, -1);
    EXPECT_FALSE(tipObject->ActiveSelf());
    EXPECT_FALSE(entry->tipBobbing);
    EXPECT_EQ(tip->anchoredPosition.y, 40.0f);
    engine::DestroyImmediate(go);
}

}  // namespace
}  // namespace homeland_test
