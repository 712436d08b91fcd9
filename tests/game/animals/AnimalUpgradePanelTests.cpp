// The merge panel on tables of animals: quick merges with deployed and free animals, the
// confirmation of a deployed second animal, the base slot, the request, and the reload on the
// server's answer.
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/classes3/connection/GameMessageRouter.h"
#include "game/classes3/services/AnimalQuery.h"
#include "game/classes3/services/GameData.h"
#include "game/classes3/services/RequestSender.h"
#include "game/views/animals/AnimalUpgradePanel.h"
#include "game/views/common/CommonMsgDialog.h"
#include "model/Animal.h"
#include "model/RoleBird.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "tests/game/homeland/HomelandFixture.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace homeland_test {
namespace {

struct A {
    int32_t id, model, star;
    bool deployed;
};

class AnimalUpgradePanelTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        GameData::Reset();
        GameMessageRouter::Instance().Init();
        AnimalQuery::RoleConfig = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        AnimalQuery::RoleConfig->animalStarCfg->AnimalMaxStar = 3;
        for (int s = 1; s <= 2; ++s) {
            auto rule = std::make_shared<::Core::Model::WorldV2::RoleConfig::AnimalStarReqRule>();
            rule->Star = s;
            rule->ReqAnimalStar = s;
            AnimalQuery::RoleConfig->animalStarCfg->AnimalStarReqRuleMap.Set(s, rule);
        }
        MessageSendOptions options;
        options.OnSend = [this](const std::string& bytes) {
            ws_proto::Req r;
            r.ParseFromString(bytes);
            sent.push_back(r);
        };
        RequestSender::Instance().SetOptions(options);
        AnimalUpgradePanel::ShowResult = [this](const std::string& d) { results.push_back(d); };
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        engine::Template::Register("Dialog/CommonMsgDialog", [this](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            root.AddComponent<engine::ui::Canvas>();
            boxes.emplace_back(root.AddComponent<CommonMsgDialog>());
        });
    }
    void TearDown() override {
        AnimalUpgradePanel::ShowResult = nullptr;
        AnimalQuery::RoleConfig = nullptr;
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        GameData::Reset();
        HomelandFixture::TearDown();
    }
    AnimalUpgradePanel* Panel(const std::vector<A>& animals) {
        auto& map = GameData::User().animal->animalMap;
        for (const A& a : animals) {
            auto data = std::make_shared<::Core::Model::Animal::AnimalData>();
            data->id = a.id;
            data->modelId = a.model;
            data->star = a.star;
            map.Set(a.id, data);
            if (a.deployed) detail_->Data->animalInElementMap.Set(a.id, 900);
        }
        auto* panel = engine::GameObject::Create("AnimalUpgradePanel")->AddComponent<AnimalUpgradePanel>();
        panel->Init();
        return panel;
    }
    static std::vector<std::pair<int32_t, std::vector<int32_t>>> Records(const std::vector<request::UpdateAnimal>& list) {
        std::vector<std::pair<int32_t, std::vector<int32_t>>> out;
        for (const auto& u : list) out.push_back({u.animalid(), {u.consumeanimal().begin(), u.consumeanimal().end()}});
        return out;
    }
    AnimalListItemData& Card(AnimalUpgradePanel* p, int32_t id) {
        for (auto& c : p->candidates)
            if (c->Animal->id == id) return *c;
        throw std::runtime_error("no card");
    }

    std::vector<ws_proto::Req> sent;
    std::vector<std::string> results;
    std::vector<engine::Ref<CommonMsgDialog>> boxes;
};

TEST_F(AnimalUpgradePanelTest, QuickMergePairsDeployedWithFreeAndFreeWithFree) {
    struct Case {
        const char* name;
        std::vector<A> animals;
        bool offered;
        std::vector<std::pair<int32_t, std::vector<int32_t>>> records;
    };
    for (const Case& c : std::vector<Case>{
             {"two deployed", {{1, 802, 1, true}, {2, 802, 1, true}}, false, {}},
             {"one deployed, two free", {{1, 802, 1, true}, {2, 802, 1, false}, {3, 802, 1, false}}, true, {{1, {3}}}},
             {"three free", {{1, 802, 1, false}, {2, 802, 1, false}, {3, 802, 1, false}}, true, {{3, {2}}}},
             {"at the highest star", {{1, 802, 3, false}, {2, 802, 3, false}}, false, {}},
         }) {
        SCOPED_TRACE(c.name);
        GameData::Reset();
        detail_->Data->animalInElementMap.Clear();
        auto* panel = Panel(c.animals);
        EXPECT_EQ(panel->quickMergeShown, c.offered);
        EXPECT_EQ(Records(panel->QuickMergeRecords()), c.records);
    }
}

TEST_F(AnimalUpgradePanelTest, ADeployedSecondAnimalAsksTheBaseDoesNot) {
    auto* panel = Panel({{1, 802, 1, true}, {2, 802, 1, true}, {3, 801, 1, false}});
    Card(panel, 1).OnClick(Card(panel, 1));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(panel->selectedModelId, 802);
    EXPECT_EQ(panel->resultStar, 2);
    Card(panel, 3).OnClick(Card(panel, 3));  // another model: ignored
    EXPECT_EQ(panel->selectedSlots.size(), 1u);
    Card(panel, 2).OnClick(Card(panel, 2));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(panel->selectedSlots.size(), 1u);
    boxes[0]->OnConfirmClick();
    EXPECT_EQ(panel->selectedSlots.size(), 2u);
    EXPECT_TRUE(panel->normalMergeShown);
    EXPECT_FALSE(panel->quickMergeShown);
    panel->OnNormalMergeClick();
    ASSERT_EQ(sent.size(), 1u);
    request::AnimalUpgradeStarReq req;
    ASSERT_TRUE(req.ParseFromString(sent[0].sendmsgreq().data()));
    EXPECT_EQ(Records({req.updateanimalstar().begin(), req.updateanimalstar().end()}),
              (std::vector<std::pair<int32_t, std::vector<int32_t>>>{{1, {2}}}));
    EXPECT_EQ(results, std::vector<std::string>{"UpgradeSingleDialog"});
}

TEST_F(AnimalUpgradePanelTest, TheBaseSlotClearsAllAndTheServersAnswerReloads) {
    auto* panel = Panel({{1, 802, 1, false}, {2, 802, 1, false}, {3, 802, 1, false}});
    Card(panel, 1).OnClick(Card(panel, 1));
    Card(panel, 2).OnClick(Card(panel, 2));
    panel->OnMergeSlotClick(1);  // a further slot frees only itself
    EXPECT_EQ(panel->selectedSlots.size(), 1u);
    Card(panel, 3).OnClick(Card(panel, 3));
    panel->OnMergeSlotClick(0);
    EXPECT_TRUE(panel->selectedSlots.empty());
    EXPECT_EQ(panel->selectedModelId, -1);
    for (const auto& c : panel->candidates) EXPECT_FALSE(c->Dimmed);

    panel->OnQuickMergeClick();
    EXPECT_EQ(results, std::vector<std::string>{"UpgradeSingleDialog"});
    GameData::User().animal->animalMap.Remove(2);
    GameData::User().animal->animalMap.Item(3)->star = 2;
    ws_proto::GeneralMsgData answer;
    answer.set_event("animal.upgrade.star");
    GameMessageRouter::Instance().OnMessage(answer);
    EXPECT_EQ(panel->candidates.size(), 2u);
    EXPECT_FALSE(panel->quickMergeShown);
}

}  // namespace
}  // namespace homeland_test
