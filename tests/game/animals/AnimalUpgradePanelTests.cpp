// The merge panel on tables of animals: quick merges with deployed and free animals, the
// confirmation of a deployed second animal, the base slot, the request, and the reload on the
// server's answer.
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameMessageRouter.h"
#include "game/animals/AnimalQuery.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/animals/ui/AnimalUpgradeDialog.h"
#include "game/animals/ui/AnimalUpgradePanel.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "model/Animal.h"
#include "model/RoleBird.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "sandbox/game/AnimalScenario.h"
#include "tests/game/homeland/HomelandFixture.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace homeland_test {
namespace {

// Clicks through the animal merge panel, alone and inside its dialog, and checks its slots,
// buttons, outgoing requests and result dialogs. Panel() registers animals with the player and
// marks some as deployed before the panel reads them in Init; clicks then go through the cards'
// callbacks, and sent requests, result names and message boxes collect in the fixture's vectors.
// Server answers are played by changing the player's animals first and routing a message second,
// since the panel reloads from those animals. The last test lets the sandbox scenario decide the
// answers.
struct A {
    int32_t id, model, star;
    bool deployed;
};

class AnimalUpgradePanelTest : public HomelandFixture {
protected:
    // The base fixture goes first because it provides detail_ and Run, which the tests rely on.
    void SetUp() override {
        HomelandFixture::SetUp();
        GameData::Reset();
        GameMessageRouter::Instance().Init();
        AnimalQuery::RoleConfig = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        AnimalQuery::RoleConfig->animalStarCfg->AnimalMaxStar = 3;
        for (int s = 1; s <= 2; ++s) {
            auto rule = std::make_shared<::Core::Model::WorldV2::RoleConfig::AnimalStarReqRule>();
            rule->Star = s;
            // Star 3 gets no rule. The merges below each consume a single material, so a base and
            // one more animal fill the panel.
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
        // Stands in for opening a result dialog: the panel's choice is recorded by name and can be
        // compared.
        AnimalUpgradePanel::ShowResult = [this](const std::string& d) { results.push_back(d); };
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        // Each message box that opens adds itself to boxes, so a test can count the questions
        // asked and press a button on them.
        engine::Template::Register("Dialog/CommonMsgDialog", [this](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            root.AddComponent<engine::ui::Canvas>();
            boxes.emplace_back(root.AddComponent<CommonMsgDialog>());
        });
    }
    void TearDown() override {
        // The hook and the sender's callback both capture this fixture, so they are dropped before
        // it is destroyed.
        AnimalUpgradePanel::ShowResult = nullptr;
        AnimalQuery::RoleConfig = nullptr;
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        GameData::Reset();
        HomelandFixture::TearDown();
    }
    // The animals must be in place before Init, which builds the candidates from them.
    AnimalUpgradePanel* Panel(const std::vector<A>& animals) {
        auto& map = GameData::User().animal->animalMap;
        for (const A& a : animals) {
            auto data = std::make_shared<::Core::Model::Animal::AnimalData>();
            data->id = a.id;
            data->modelId = a.model;
            data->star = a.star;
            map.Set(a.id, data);
            // Having an entry in this map is what makes an animal count as deployed.
            if (a.deployed) detail_->Data->animalInElementMap.Set(a.id, 900);
        }
        auto* panel = engine::GameObject::Create("AnimalUpgradePanel")->AddComponent<AnimalUpgradePanel>();
        panel->Init();
        return panel;
    }
    // Flattens protobuf records into target and material ids so that whole lists compare with one
    // equality check.
    static std::vector<std::pair<int32_t, std::vector<int32_t>>> Records(const std::vector<request::UpdateAnimal>& list) {
        std::vector<std::pair<int32_t, std::vector<int32_t>>> out;
        for (const auto& u : list) out.push_back({u.animalid(), {u.consumeanimal().begin(), u.consumeanimal().end()}});
        return out;
    }
    // The reference belongs to the panel's current candidates, so look a card up again after a
    // reload. An unknown id throws and is not dereferenced.
    AnimalListItemData& Card(AnimalUpgradePanel* p, int32_t id) {
        for (auto& c : p->candidates)
            if (c->Animal->id == id) return *c;
        throw std::runtime_error("no card");
    }

    std::vector<ws_proto::Req> sent;
    std::vector<std::string> results;
    std::vector<engine::Ref<CommonMsgDialog>> boxes;
};

// A deployed animal is taken as the target and a free one as its material; two deployed animals
// give no offer. With several free animals the higher ids go first, so three free ones give target
// 3 with material 2 and leave 1 over.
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
        // Deployment outlives GameData::Reset. Without this, animal 1 of the second case would
        // still be deployed in the third, which would then pair 1 with 3 and not 3 with 2.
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
    // The slot stays empty until the question is answered; the click alone adds nothing.
    EXPECT_EQ(panel->selectedSlots.size(), 1u);
    boxes[0]->OnPositiveBtnClick();
    EXPECT_EQ(panel->selectedSlots.size(), 2u);
    EXPECT_TRUE(panel->normalMergeShown);
    EXPECT_FALSE(panel->quickMergeShown);
    panel->OnNormalMergeClick();
    ASSERT_EQ(sent.size(), 1u);
    request::AnimalUpgradeStarReq req;
    ASSERT_TRUE(req.ParseFromString(sent[0].sendmsgreq().data()));
    // The first animal chosen is the target that gets the star, the second is the one consumed.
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
    // Slot 0 holds the base that fixes model and star for the rest, so freeing it empties the
    // other slot too and resets the model to -1.
    panel->OnMergeSlotClick(0);
    EXPECT_TRUE(panel->selectedSlots.empty());
    EXPECT_EQ(panel->selectedModelId, -1);
    for (const auto& c : panel->candidates) EXPECT_FALSE(c->Dimmed);

    panel->OnQuickMergeClick();
    EXPECT_EQ(results, std::vector<std::string>{"UpgradeSingleDialog"});
    // Plays the server's result of merging 2 into 3. The data changes before the message arrives
    // because the reload happens inside OnMessage.
    GameData::User().animal->animalMap.Remove(2);
    GameData::User().animal->animalMap.Item(3)->star = 2;
    ws_proto::GeneralMsgData answer;
    answer.set_event("animal.upgrade.star");
    GameMessageRouter::Instance().OnMessage(answer);
    // Animals 1 and 3 remain at stars 1 and 2, which no longer make a pair, so the quick merge
    // disappears.
    EXPECT_EQ(panel->candidates.size(), 2u);
    EXPECT_FALSE(panel->quickMergeShown);
}

// The dialog's views: the slot area flies in with the first card, the slots hold placeholders of
// the base and the result one star up, the production line follows the base, the buttons follow
// the slots.
TEST_F(AnimalUpgradePanelTest, TheDialogsSlotsResultAndProductionLineFollowTheChoice) {
    auto view = std::make_shared<::Core::Model::Animal::ViewAnimal>();
    // The career type picks which stat the production line shows: 2 here matches the key 2 of the
    // two stat maps filled below.
    view->modelId = 802;
    view->careerType = 2;
    AnimalQuery::GetAnimalData().viewAnimal.Set(802, view);
    auto& map = GameData::User().animal->animalMap;
    for (int32_t id : {1, 2, 3}) {
        auto data = std::make_shared<::Core::Model::Animal::AnimalData>();
        data->id = id;
        data->modelId = 802;
        data->star = 1;
        map.Set(id, data);
    }
    // Only animal 1 has stats, so the values checked later can come from no other base.
    map.Item(1)->careerStatMap.SetItem(2, 30);
    map.Item(1)->careerNextStatMap.SetItem(2, 45);
    AnimalUpgradeDialog::RegisterTemplate();
    auto* d = DialogUtil::ShowDialog<AnimalUpgradeDialog>(nullptr, DialogShowOption::kStack);
    ASSERT_NE(d, nullptr);
    Run(0.1f, 0.05f);  // the grid starts and binds its cards
    AnimalUpgradePanel* p = d->panel.Get();
    auto slot = [p](size_t i) { return p->mergeItems[i].Get(); };
    EXPECT_EQ(p->animRootCanvas->alpha, 0.0f);
    EXPECT_FALSE(p->mergeDetailInfo->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(p->quickMergeBtn->ActiveSelf());
    EXPECT_FALSE(p->normalMergeBtn->ActiveSelf());
    EXPECT_TRUE(slot(0)->NullState->ActiveSelf());
    EXPECT_TRUE(p->mergeItemResult->NullState->ActiveSelf());

    Card(p, 1).OnClick(Card(p, 1));
    // The slot is chosen at once but shown only when the flight ends, hence the checks before and
    // after the half second of Run.
    EXPECT_EQ(p->Flights(), 1);
    EXPECT_FALSE(p->maskCanvas->blocksRaycasts);  // no taps while the card flies
    EXPECT_FALSE(slot(0)->ShowState->ActiveSelf());
    Run(0.5f, 0.05f);
    EXPECT_EQ(p->Flights(), 0);
    EXPECT_TRUE(p->maskCanvas->blocksRaycasts);
    EXPECT_NEAR(p->animRootCanvas->alpha, 1.0f, 1e-4);
    // The result is a preview built from the base: the same model and star 1 + 1 = 2.
    const auto& result = *p->mergeItemResult->Item()->Model->Animal;
    EXPECT_EQ(std::make_pair(result.modelId, result.star), std::make_pair(802, 2));
    EXPECT_EQ(slot(0)->Item()->Model->Animal->id, 1);
    // The second slot: the base's model greyed, no animal yet.
    ASSERT_TRUE(slot(1)->ShowState->ActiveSelf());
    // Id 0 marks a placeholder, which tells an empty second slot from one holding a real animal.
    EXPECT_EQ(slot(1)->Item()->Model->Animal->id, 0);
    EXPECT_EQ(slot(1)->Item()->Model->Animal->modelId, 802);
    EXPECT_TRUE(slot(1)->Item()->Model->Dimmed);
    ASSERT_TRUE(p->mergeDetailInfo->GetGameObject()->ActiveSelf());
    EXPECT_EQ(p->mergeDetailInfo->careerIcon->sprite->name, "Icon_Careers_2");
    // The left value is the current stat of the base, 30, and the right one its next stat, 45.
    EXPECT_EQ(p->mergeDetailInfo->leftValue->text, "30/h");
    EXPECT_EQ(p->mergeDetailInfo->rightValue->text, "45/h");

    Card(p, 3).OnClick(Card(p, 3));
    Run(0.5f, 0.05f);
    // The real animal replaces the placeholder in the same slot, and the grey goes with it.
    EXPECT_EQ(slot(1)->Item()->Model->Animal->id, 3);
    EXPECT_FALSE(slot(1)->Item()->Model->Dimmed);
    EXPECT_TRUE(p->normalMergeBtn->ActiveSelf());
    EXPECT_FALSE(p->quickMergeBtn->ActiveSelf());
    for (const auto& c : p->candidates) EXPECT_TRUE(c->Dimmed) << c->Animal->id;  // full

    p->mergeItemResult->Item()->OnClick();  // the result slot does nothing
    EXPECT_EQ(p->selectedSlots.size(), 2u);
    slot(1)->Item()->OnClick();  // frees only its own slot
    EXPECT_EQ(p->selectedSlots.size(), 1u);
    // Freeing the second slot brings the placeholder back, because the base is still chosen.
    EXPECT_EQ(slot(1)->Item()->Model->Animal->id, 0);
    EXPECT_TRUE(slot(1)->Item()->Model->Dimmed);
    slot(0)->Item()->OnClick();  // the base clears all
    EXPECT_TRUE(p->selectedSlots.empty());
    EXPECT_TRUE(slot(0)->NullState->ActiveSelf());
    // The slot area hides at once; no Run is needed between the click and this check.
    EXPECT_EQ(p->animRootCanvas->alpha, 0.0f);
    EXPECT_FALSE(p->mergeDetailInfo->GetGameObject()->ActiveSelf());
}

// Two quick merges of one pair before the server answers: the sandbox applies the first, refuses
// the second; each answer reloads the grid from the player's animals.
TEST_F(AnimalUpgradePanelTest, TwoQuickMergesOfOnePairGiveOneStarAndEachAnswerReloads) {
    sandbox::game::AnimalScenario server;
    server.maxStar = 3;
    // The server's star 1 rule has to agree with the panel's, one material of star 1, or the first
    // merge would be refused.
    server.rules = {{1, {1, 1}}, {2, {1, 2}}};
    server.animals = {{1, {802, 1}}, {2, {802, 1}}};
    auto* panel = Panel({{1, 802, 1, false}, {2, 802, 1, false}});
    ASSERT_TRUE(panel->quickMergeShown);
    panel->OnQuickMergeClick();
    panel->OnQuickMergeClick();  // tapped again before the answer
    ASSERT_GE(sent.size(), 1u);
    std::vector<int32_t> answers;
    // The size is read again on each pass because a held request may be added to sent while the
    // loop runs.
    for (size_t i = 0; i < sent.size(); ++i) {  // the sender may hold the second until the first is answered
        // Copied, not referenced: the sender may push another request into sent during the loop,
        // and growing the vector would invalidate a reference.
        const ws_proto::Req req = sent[i];
        ws_proto::Resp ack;  // the server took the request
        ack.set_identifier(2008);
        ack.set_operation(req.operation());
        // The acknowledgement carries the request's own operation id and is separate from the
        // merge's answer, which comes through the router below.
        RequestSender::Instance().OnResponse(ack);
        for (const auto& reply : server.Handle(req.operation(), req.sendmsgreq().event(), req.sendmsgreq().data())) {
            answers.push_back(reply.errcode());
            // The player's animals as the server left them, then its answer.
            auto& map = GameData::User().animal->animalMap;
            // Both ids are checked, so the test does not depend on which animal was the target and
            // which was consumed.
            for (int32_t id : {1, 2}) {
                if (!server.animals.count(id))
                    map.Remove(id);
                else if (map.ContainsKey(id))
                    map.Item(id)->star = server.animals.at(id).star;
            }
            GameMessageRouter::Instance().OnMessage(reply);
            // Holds after the refusal as well: the second answer reloads the same single animal at
            // star 2.
            ASSERT_EQ(panel->candidates.size(), 1u);  // reloaded: the upgraded animal alone
            EXPECT_EQ(panel->candidates[0]->Animal->star, 2);
            EXPECT_FALSE(panel->quickMergeShown);
        }
        // Gives the sender time to release a request it held back.
        Run(0.5f, 0.1f);
    }
    // Two answers mean the second tap had an operation id of its own; a repeated id would have got
    // no reply from the scenario.
    EXPECT_EQ(answers, (std::vector<int32_t>{1, sandbox::game::AnimalScenario::kErrBadMerge}));
    ASSERT_EQ(server.animals.size(), 1u);
    EXPECT_EQ(server.animals.begin()->second.star, 2);  // one star, not two
}

}  // namespace
}  // namespace homeland_test
