// The land's characters: slotted animals follow the animal-in-element map, waiting animals on
// the adventure land, ids and avoidance priorities, the player's skin.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/game/homeland/HomelandFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "game/app/GameData.h"
#include "game/homeland/ui/RoleManager.h"
#include "game/homeland/CharacterPlayerSkin.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPlayer.h"
#include "model/Animal.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"
#include "game/survival/ui/FavorabilityMainTipDialog.h"
#include "ui/dialogs/DialogUtil.h"
#include "engine/ui/EventSystem.h"
#include "game/guide/ui/GuideCamera.h"
#include "game/guide/NpcGreeting.h"
#include "game/homeland/HomelandGame.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/ui/HeadTipBubble.h"
#include "game/items/ui/ResStars.h"
#include "game/homeland/HeadTipStars.h"
#include "game/guide/PlayerProximityDetected.h"

namespace homeland_test {
namespace {

using ::Core::Model::Animal::AnimalData;
using ::Core::Model::Animal::AnimalDataBundle;
using ::Core::Model::Animal::ViewAnimal;
using ::Core::Model::WorldV2::RoleConfig::NpcRoleCfg;
using ::Core::Model::WorldV2::RoleConfig::RoleCfgBundle;

// kNoTemplate has a model entry, but no character template is registered under its name.
constexpr int32_t kHen = 11, kCow = 12, kNoTemplate = 13;

// Sets up models, templates and empty player data around a RoleManager that is not initialised
// yet. A test fills in animals and slots first and calls Init itself; later map changes must then
// reach the manager without another call.
class RoleManagerTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        GameData::Reset();
        GameData::User().animal = std::make_shared<AnimalDataBundle>();
        GameData::User().social = std::make_shared<::Core::Model::Social::SocialData>();
        ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
        ConfigTables::Roles = std::make_shared<RoleCfgBundle>();
        for (auto [model, prefab] : {std::pair{kHen, "hen"}, {kCow, "cow"}, {kNoTemplate, "ghost"}}) {
            auto m = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
            m->id = model;
            m->modelPrefab = prefab;
            ConfigTables::Res->assetsModel.Set(model, m);
        }
        // A character's template is named after the model prefab plus _npc. ghost_npc is absent,
        // so animals of kNoTemplate can't get a character.
        for (const char* name : {"hen_npc", "cow_npc"})
            engine::Template::Register(name, [](engine::GameObject& root) { root.AddComponent<CharacterNPC>(); });
        // Not the adventure land, so no waiting animals appear unless a test switches the type.
        detail_->LandType = 2;
        sink_ = engine::Log::AddSink([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Warning) warnings_.push_back(e.text);
        });
        roles_ = engine::GameObject::Create("Roles")->AddComponent<RoleManager>();
    }
    // The sink captures this fixture and must go before the fixture does. The statics are reset so
    // the next test starts without this one's player data or context.
    void TearDown() override {
        engine::Destroy(roles_->GetGameObject());
        engine::Log::RemoveSink(sink_);
        GameData::Reset();
        HomelandContext::Reset();
        HomelandFixture::TearDown();
    }
    void Own(int32_t animalId, int32_t model) {
        auto a = std::make_shared<AnimalData>();
        a->id = animalId;
        a->modelId = model;
        a->attrMap.SetItem(1, 5.0f);
        GameData::User().animal->animalMap.SetItem(animalId, a);
    }
    // After Init the manager follows this map, so these calls show in its answers without a
    // further Init.
    void Slot(int32_t animalId, int32_t elementId) { detail_->Data->animalInElementMap.SetItem(animalId, elementId); }
    void Unslot(int32_t animalId) { detail_->Data->animalInElementMap.Remove(animalId); }
    // A role standing at an unbuilt element of the adventure land, its model seen by the player.
    void WaitingRole(int32_t model, int32_t elementId) {
        // A waiting animal needs three things that this supplies together: a role config bound to
        // the element, the tag on that element's profile and a viewAnimal entry for the model. The
        // land type and the element's level are up to the test.
        auto cfg = std::make_shared<NpcRoleCfg>();
        cfg->modelId = model;
        cfg->bindId = elementId;
        cfg->worldPos = {4, 0, 6};
        cfg->worldRotate = 90;
        ConfigTables::Roles->animalModelCfg.Set(model, cfg);
        AddProfile(elementId, 3)->attr->tags.Add("visible_when_locked");
        auto view = std::make_shared<ViewAnimal>();
        view->modelId = model;
        GameData::User().animal->viewAnimal.SetItem(model, view);
    }

    RoleManager* roles_ = nullptr;
    std::vector<std::string> warnings_;
    int sink_ = 0;
};

TEST_F(RoleManagerTest, SlottedAnimalsFollowTheMapAndAMovedOneGetsANewCharacter) {
    Own(1, kHen);
    Own(2, kCow);
    Slot(1, 300);
    Slot(2, 301);
    Slot(3, 302);  // not the player's
    roles_->Init();
    ASSERT_EQ(roles_->SlotCount(), 2u);
    CharacterNPC* hen = roles_->SlotNpc(1);
    CharacterNPC* cow = roles_->SlotNpc(2);
    ASSERT_TRUE(hen && cow);
    EXPECT_EQ(hen->BindElementId(), 300);
    EXPECT_EQ(hen->ModelId(), kHen);
    // The nth character made gets the id n * 100 + 5. Which animal comes first is not fixed here,
    // so the two ids are compared as a set.
    EXPECT_EQ(std::set<int32_t>({hen->Id(), cow->Id()}), std::set<int32_t>({105, 205}));
    EXPECT_EQ(hen->Config().BehaviourTreePath, "NpcBehavior");
    int32_t animal = 0;
    EXPECT_TRUE(roles_->TryGetAnimalId(cow, animal));
    EXPECT_EQ(animal, 2);

    // The character is replaced, not moved: a third one is made, with the id 305. Element 301 also
    // holds the cow, whose character must survive the change.
    Slot(1, 301);  // the hen moves
    CharacterNPC* moved = roles_->SlotNpc(1);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, hen);
    EXPECT_EQ(moved->BindElementId(), 301);
    EXPECT_EQ(moved->Id(), 305);
    EXPECT_EQ(roles_->SlotNpc(2), cow);  // untouched
    EXPECT_FALSE(roles_->TryGetAnimalId(hen, animal));

    Unslot(2);
    EXPECT_EQ(roles_->SlotCount(), 1u);
    EXPECT_EQ(roles_->SlotNpc(2), nullptr);
    // NpcCount counts characters made, not those present, so it stays at 3 while one is left.
    EXPECT_EQ(roles_->NpcCount(), 3);
}

// Priorities run from 1 to 99 and start again, while the id goes on rising: the 99th character has
// id 9905 and priority 99, the 100th has 10005 and priority 1. Looking up by character id keeps
// the check independent of the order in which the animals are handled.
TEST_F(RoleManagerTest, PrioritiesRollFrom99BackTo1WhileIdsKeepGrowing) {
    for (int32_t id = 1; id <= 100; ++id) {
        Own(id, kHen);
        Slot(id, 1000 + id);
    }
    roles_->Init();
    std::map<int32_t, int32_t> priorityById;
    for (int32_t id = 1; id <= 100; ++id) {
        const CharacterNPC* npc = roles_->SlotNpc(id);
        ASSERT_NE(npc, nullptr);
        priorityById[npc->Id()] = npc->Config().AvoidancePriority;
    }
    ASSERT_EQ(priorityById.size(), 100u);
    EXPECT_EQ(priorityById.begin()->first, 105);
    EXPECT_EQ(std::next(priorityById.begin())->first, 205);
    EXPECT_EQ(priorityById[105], 1);
    EXPECT_EQ(priorityById[9905], 99);
    EXPECT_EQ(priorityById[10005], 1);  // the 100th
}

TEST_F(RoleManagerTest, AWaitingAnimalServesOnlyItsOwnModelAtItsElement) {
    // The land type has to be set before Init, which is where the waiting animal is made.
    detail_->LandType = RoleManager::kAdventureLand;
    WaitingRole(kHen, 400);
    roles_->Init();
    CharacterNPC* waiting = nullptr;
    ASSERT_TRUE(roles_->TryGetWaitingAnimal(400, waiting));
    EXPECT_EQ(waiting->ModelId(), kHen);
    EXPECT_NEAR(waiting->GetTransform()->Position().x, 4 * detail_->ScaleFactor, 1e-4);
    EXPECT_NEAR(waiting->GetTransform()->Position().z, 6 * detail_->ScaleFactor, 1e-4);

    // The cow comes first to show that sharing element 400 is not enough: the model has to match
    // as well.
    Own(8, kCow);
    Slot(8, 400);  // another model: a character of its own, the hen keeps waiting
    ASSERT_NE(roles_->SlotNpc(8), nullptr);
    EXPECT_NE(roles_->SlotNpc(8), waiting);
    EXPECT_EQ(roles_->WaitingCount(), 1u);

    Own(7, kHen);
    Slot(7, 400);  // its own model: the waiting one is taken over
    EXPECT_EQ(roles_->SlotNpc(7), waiting);
    EXPECT_EQ(roles_->WaitingCount(), 0u);
    EXPECT_EQ(roles_->NpcCount(), 2);
    EXPECT_EQ(waiting->Data().BaseAttributes.at(1), 5.0f);  // the animal's own attributes
}

TEST_F(RoleManagerTest, WaitingAnimalsNeedTheAdventureLandAnUnbuiltTaggedElementAndASeenModel) {
    // Each row after the first two takes away one condition, so each is shown to be necessary on
    // its own.
    struct Case {
        const char* what;
        int32_t landType;
        int32_t builtLevel;  // -1: no element data
        bool tagged, seen;
        size_t waiting;
    } cases[] = {
        {"adventure, unbuilt", 1, -1, true, true, 1}, {"level 0 counts as unbuilt", 1, 0, true, true, 1},
        {"homeland", 2, -1, true, true, 0},           {"built", 1, 2, true, true, 0},
        {"untagged", 1, -1, false, true, 0},          {"model not seen", 1, -1, true, false, 0},
    };
    // The rounds share one manager and one set of tables, so both are emptied first. In the first
    // round Release runs before any Init and must cope with that.
    for (const auto& c : cases) {
        roles_->Release();
        ConfigTables::Roles->animalModelCfg.Clear();
        GameData::User().animal->viewAnimal.Clear();
        detail_->Data->elementMap.Clear();
        detail_->LandType = c.landType;
        WaitingRole(kHen, 400);
        if (!c.tagged) detail_->ElementProfiles.Find(400)->get()->attr->tags.Clear();
        if (!c.seen) GameData::User().animal->viewAnimal.Clear();
        // -1 adds no element at all and 0 adds one at level 0; both have to count as unbuilt.
        if (c.builtLevel >= 0) AddElement(400, c.builtLevel);
        roles_->Init();
        EXPECT_EQ(roles_->WaitingCount(), c.waiting) << c.what;
    }
}

TEST_F(RoleManagerTest, AMissingTemplateSkipsTheAnimalWithOneWarning) {
    Own(1, kNoTemplate);
    Own(2, kHen);
    Slot(1, 300);
    Slot(2, 301);
    roles_->Init();
    EXPECT_EQ(roles_->SlotCount(), 1u);
    EXPECT_EQ(roles_->SlotNpc(1), nullptr);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("ghost_npc"), std::string::npos);
    EXPECT_EQ(roles_->NpcCount(), 1);  // nothing counted for it
    // Animal 1 is still in the map when animal 3 joins it, so the warning count staying at 1 shows
    // that a missing template is not reported again on each sync.
    Own(3, kCow);
    Slot(3, 302);  // the next sync tries again, silently
    EXPECT_EQ(roles_->SlotCount(), 2u);
    EXPECT_EQ(warnings_.size(), 1u);
}

TEST_F(RoleManagerTest, ReleaseDestroysTheCharactersAndStopsFollowingTheMap) {
    Own(1, kHen);
    Slot(1, 300);
    roles_->Init();
    // Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<CharacterNPC> hen(roles_->SlotNpc(1));
    ASSERT_TRUE(hen);
    roles_->Release();
    // Gives a deferred destruction time to happen before the Ref is checked.
    Run(0.5f);
    EXPECT_FALSE(hen);
    EXPECT_EQ(roles_->SlotCount(), 0u);
    // The map still changes after Release; a subscription left over would make a character here.
    Own(2, kHen);
    Slot(2, 301);
    EXPECT_EQ(roles_->SlotCount(), 0u);
}

TEST_F(RoleManagerTest, ThePlayerWearsTheSkinOfItsGender) {
    auto* go = engine::GameObject::Create("Player");
    auto* player = go->AddComponent<CharacterPlayer>();
    auto* skin = go->AddComponent<CharacterPlayerSkin>();
    // Set without an event, so the skin can get the 1 only from Init reading the current value.
    // The 0 below then arrives through the change event.
    GameData::User().social->gender.SetValueWithoutEvent(1);
    roles_->player = player;
    roles_->Init();
    EXPECT_EQ(skin->gender, 1);
    GameData::User().social->gender.SetValue(0);
    EXPECT_EQ(skin->gender, 0);
    roles_->Release();
    // The data changes to 1 and the skin keeps 0, which shows that following the gender ended with
    // Release.
    GameData::User().social->gender.SetValue(1);
    EXPECT_EQ(skin->gender, 0);
    engine::Destroy(go);
}

TEST_F(RoleManagerTest, ThePlayerStandsAtItsConfiguredSpotScaledAtHeightOne) {
    // x and z are multiplied by the scale 2.5 and the configured height is replaced by 1: 2, 7, -3
    // becomes 5, 1, -7.5. Without a usable entry the player stays where it was, at 8, 8, 8.
    struct Case {
        const char* what;
        int32_t playerId;
        std::vector<float> worldPos;
        engine::Vector3 expected;
    } cases[] = {
        {"configured", kPlayer, {2, 7, -3}, {5, 1, -7.5f}},
        {"configured below the land", kPlayer, {0, -4, 4}, {0, 1, 10}},
        {"no entry for the player's id", 999, {2, 7, -3}, {8, 8, 8}},
        {"an entry without a position", kPlayer, {}, {8, 8, 8}},
    };
    detail_->ScaleFactor = 2.5f;
    // Each round writes the position to the profile of kPlayer, so the row with id 999 has a
    // position in the table but none under its own id. The fixture has to provide that profile, as
    // it is dereferenced straight away.
    for (const auto& c : cases) {
        (*detail_->ElementProfiles.Find(kPlayer))->basic->worldPos = c.worldPos;
        auto* go = engine::GameObject::Create("Player");
        go->GetTransform()->SetPosition({8, 8, 8});
        auto* player = go->AddComponent<CharacterPlayer>();
        player->id = c.playerId;
        roles_->player = player;
        roles_->Init();
        const engine::Vector3 at = go->GetTransform()->Position();
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.what;
        EXPECT_FLOAT_EQ(at.z, c.expected.z) << c.what;
        roles_->Release();
        engine::DestroyImmediate(go);
    }
}

TEST_F(RoleManagerTest, AClaimOfIdleRewardsLetsOneOfTheElementsOwnAnimalsSpeak) {
    auto cfg = std::make_shared<NpcRoleCfg>();
    cfg->modelId = kHen;
    // Two sets of lines tell whether the right key is used. With one label in each, the line
    // spoken is known in advance.
    cfg->dialogueMap.Set(RoleManager::kChangeAddLines, {"label_hen_happy"});
    cfg->dialogueMap.Set(1, {"label_hen_other"});
    ConfigTables::Roles->animalModelCfg.Set(kHen, cfg);
    Own(1, kHen);
    // Speakers are found through the element's slots, not through characters: animalInElementMap
    // is not filled here. Occupant 99 comes first and has to be passed over, which leaves animal 1
    // as the one possible speaker.
    auto slots = std::make_shared<::Core::Model::WorldV2::Element::ElementSlotData>();
    for (int32_t occupant : {99, 1}) {  // 99 is not the player's
        auto s = std::make_shared<::Core::Model::WorldV2::Element::ElementSlotDetailData>();
        s->occupant.SetValueWithoutEvent(occupant);
        slots->slotInfoMap.Add(s);
    }
    detail_->Data->elementSlotMap.SetItem(500, slots);
    // The tip stays out of the dialog stack: its template records each one made.
    static std::vector<FavorabilityMainTipDialog*> tips;  // outlives the test with the template
    engine::Template::Register("Dialog/FavorabilityMainTipDialog",
                               [](engine::GameObject& root) { tips.push_back(FavorabilityMainTipDialog::Build(&root)); });
    roles_->Init();
    struct Case {
        const char* what;
        public_::ElementOperate behaviour;
        int32_t element;
        bool products;
        bool speaks;
    } cases[] = {
        {"claimed with products", public_::ElementOperateClaimIdleRwd, 500, true, true},
        {"nothing claimed", public_::ElementOperateClaimIdleRwd, 500, false, false},
        {"another operation", public_::ElementOperateCropUpdate, 500, true, false},
        {"an element without slots", public_::ElementOperateClaimIdleRwd, 501, true, false},
    };
    // A tip needs a claim, products and an element whose slots hold an owned animal; the three
    // silent rows each miss one of these.
    for (const auto& c : cases) {
        tips.clear();
        response::ElementOperateResp resp;
        resp.set_behavior(c.behaviour);
        auto* d = resp.add_resplist();
        d->set_id(c.element);
        if (c.products) d->add_products()->set_count(3);
        roles_->OnOperateResult(resp);
        EXPECT_EQ(tips.size(), c.speaks ? 1u : 0u) << c.what;
        FavorabilityMainTipDialog* tip = tips.empty() ? nullptr : tips.back();
        if (tip && tip->dialogContext) {
            EXPECT_EQ(tip->dialogContext->NpcModelId, kHen) << c.what;
            EXPECT_EQ(tip->dialogContext->Text, engine::Localization::Get("label_hen_happy")) << c.what;
        }
    }
    tips.clear();
    DialogUtil::CloseAll();
}

}  // namespace
}  // namespace homeland_test

namespace homeland_test {
namespace {

TEST_F(RoleManagerTest, ACharacterFoundByIdGivesAHighFiveDuringTheCameraVisit) {
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), NpcGreeting::kHelloText, "Hello!");
    engine::Template::Register(GuideCamera::kRigTemplate, [](engine::GameObject&) {});
    engine::Template::Register("HeadTipBubble", [](engine::GameObject& root) { root.AddComponent<HeadTipBubble>(); });
    // Registered again with an animation component, since the test reads requestedState. It has to
    // happen before Init makes the character.
    engine::Template::Register("hen_npc", [](engine::GameObject& root) {
        root.AddComponent<CharacterNPC>();
        root.AddComponent<CharacterAnim>();
    });
    auto* events = engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    HomelandGame game;
    // HighFive takes just an id, so the context has to lead it to the manager that knows the
    // character.
    game.roleManager = roles_;
    HomelandContext::Game = &game;
    Own(1, kHen);
    Slot(1, 300);
    roles_->Init();
    CharacterNPC* hen = roles_->SlotNpc(1);
    ASSERT_NE(hen, nullptr);
    CharacterNPC* found = nullptr;
    EXPECT_TRUE(roles_->TryGetNpc(hen->Id(), found));
    EXPECT_EQ(found, hen);
    EXPECT_FALSE(roles_->TryGetNpc(hen->Id() + 1, found));
    EXPECT_EQ(found, nullptr);

    // An unknown id must be refused with input left on, or the event system would stay disabled
    // with no visit to enable it again.
    EXPECT_FALSE(NpcGreeting::HighFive(hen->Id() + 1));
    EXPECT_TRUE(events->Enabled());
    ASSERT_TRUE(NpcGreeting::HighFive(hen->Id()));
    EXPECT_FALSE(events->Enabled());
    Run(0.9f, 0.1f);  // the visit shows the character after 0.5 + 0.5 s
    EXPECT_NE(hen->Anim()->requestedState(), MoveState::HighFive);
    Run(0.2f, 0.1f);
    EXPECT_EQ(hen->Anim()->requestedState(), MoveState::HighFive);
    ASSERT_NE(hen->GetHeadTipBubble(), nullptr);
    EXPECT_EQ(hen->GetHeadTipBubble()->Message(), "Hello!");
    Run(3.f, 0.1f);  // 4.1 s: the visit is over
    EXPECT_EQ(hen->Anim()->requestedState(), MoveState::Idle);
    EXPECT_TRUE(events->Enabled());
    // game is a local, so the context must let go of it before the body ends; TearDown runs later
    // than that.
    HomelandContext::Game = nullptr;
    engine::DestroyImmediate(events->GetGameObject());
}

}  // namespace
}  // namespace homeland_test

namespace homeland_test {
namespace {

TEST_F(RoleManagerTest, TheAreaUnderAnOwnedAnimalsCharacterShowsItsStarsWhileThePlayerIsNear) {
    // Counts the bubbles made. The template holds its own share of the counter, so its lambda
    // stays valid after the test's variables are gone.
    auto made = std::make_shared<int>(0);
    engine::Template::Register("HeadTipBubble", [made](engine::GameObject& root) {
        ++*made;
        HeadTipBubble::Build(root);
    });
    HomelandGame game;
    game.roleManager = roles_;
    HomelandContext::Game = &game;
    Own(1, kHen);
    GameData::User().animal->animalMap.Find(1)->get()->star = 4;
    Slot(1, 300);
    roles_->Init();
    CharacterNPC* hen = roles_->SlotNpc(1);
    ASSERT_NE(hen, nullptr);
    auto* area = engine::GameObject::Create("Near", hen->GetTransform())->AddComponent<PlayerProximityDetected>();
    ASSERT_EQ(area->Npc(), hen);
    auto* player = engine::GameObject::Create("Player")->AddComponent<CharacterPlayer>();
    auto* other = engine::GameObject::Create("Other")->AddComponent<CharacterNPC>();

    area->OnActorEnter(other);  // only the player counts
    EXPECT_FALSE(area->IsPlayerNear());
    // The bubble is made on the player's first approach, not together with the character.
    EXPECT_EQ(*made, 0);
    area->OnActorEnter(player);
    EXPECT_TRUE(area->IsPlayerNear());
    HeadTipBubble* bubble = hen->GetHeadTipBubble();
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(bubble->tipStars);
    EXPECT_TRUE(bubble->Showing());
    EXPECT_TRUE(bubble->tipStars->GetGameObject()->ActiveSelf());
    EXPECT_EQ(bubble->tipStars->starDisplay->ShownCount(), 4);
    area->OnActorExit(player);
    EXPECT_FALSE(area->IsPlayerNear());
    // The bubble counts as hidden straight away, while its row is switched off by the end of the
    // fade, hence the wait below.
    EXPECT_FALSE(bubble->Showing());
    Run(0.3f, 0.1f);  // faded out: the row goes off
    EXPECT_FALSE(bubble->tipStars->GetGameObject()->ActiveSelf());

    // A character that stands for no animal of the player's: near, but never a tip.
    auto* stranger = engine::GameObject::Create("Stranger")->AddComponent<CharacterNPC>();
    auto* strangerArea = engine::GameObject::Create("Near", stranger->GetTransform())->AddComponent<PlayerProximityDetected>();
    strangerArea->OnActorEnter(player);
    EXPECT_TRUE(strangerArea->IsPlayerNear());
    // Still the one from the hen: nearness is tracked here too, while a tip also needs an animal
    // of the player's behind the character.
    EXPECT_EQ(*made, 1);
    // No character above the area at all.
    auto* loose = engine::GameObject::Create("Loose")->AddComponent<PlayerProximityDetected>();
    loose->OnActorEnter(player);
    EXPECT_TRUE(loose->IsPlayerNear());
    EXPECT_EQ(*made, 1);
    HomelandContext::Game = nullptr;
}

}  // namespace
}  // namespace homeland_test
