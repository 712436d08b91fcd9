// Every configuration document of the repository loads into its root record.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "model/Activity.h"
#include "model/Component.h"
#include "model/DrawArena.h"
#include "model/ElementConfig.h"
#include "model/LandConfig.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "model/Shop.h"
#include "model/SocialMail.h"
#include "protocol/model/component/utils/IPeriodModelUtils.h"
#include "protocol/model/json/DocumentJson.h"

namespace {

// Adds ".json" itself, so the bare document name serves both for finding the file and for the
// load. A file that cannot be opened gives an empty text.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(RECORD_FIXTURE_DIR) + "/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Loads the document of that name and runs the check on its root record.
template <class T>
std::function<void()> Doc(const char* name, std::function<void(const T&)> check) {
    // Nothing is loaded here: the returned function does the work when it is run. It copies the
    // check, since the parameter is gone by then, but holds name as a bare pointer, so the name
    // must outlive the function, as a string literal does.
    return [name, check] {
        const auto root = protocol::LoadDocument<T>(name, Fixture(name));
        // ASSERT_NE returns from the function it stands in, which must therefore return void. Here
        // that is the lambda alone, so a document that fails to load skips its own check and the
        // test goes on to the next one.
        ASSERT_NE(root, nullptr) << name;
        // The check borrows the record by reference while root keeps it alive, so it must not hold
        // on to the reference after it returns.
        check(*root);
    };
}

TEST(ConfigFixtures, EveryDocumentLoads) {
    namespace A = Core::Model::Activity;
    namespace R = Core::Model::WorldV2::Resource;
    // The name stands twice in an entry: the first labels failures, the second picks the file and
    // is passed to the load, so change both together. The record type is spelled out because it
    // cannot be deduced from a lambda passed as a std::function.
    const std::pair<const char*, std::function<void()>> docs[] = {
        {"element_attr_config", Doc<Core::Model::WorldV2::LandConfig::MapAttrCfgBundle>("element_attr_config", [](const auto& r) {
             EXPECT_EQ(r.elementAttrMap.Count(), 1);
         })},
        {"element_skin_config", Doc<Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle>("element_skin_config", [](const auto& r) {
             // buffCfg is optional, so the dereference relies on the fixture giving it for skin 3.
             // Skin 4 shows the other side, an optional list left out.
             EXPECT_EQ((*r.skinCfg.At(3)->buffCfg)[0]->buffType, Core::Model::WorldV2::Effect::BuffType::SaleVal);
             EXPECT_FALSE(r.skinCfg.At(4)->costs.has_value());
             // The list is compared as a whole, so the order of 3 and 4 counts as well as their
             // presence.
             EXPECT_EQ(*r.elementSkinInfoCfg.At(5)->skinList, (std::vector<int32_t>{3, 4}));
         })},
        {"bird_config", Doc<Core::Model::WorldV2::BirdConfig::BirdCfgBundle>("bird_config", [](const auto& r) {
             EXPECT_EQ(r.birdBasicCfg.At(901)->unlockPercent, 0.3f);
             // A failed ASSERT here leaves only this check, in time to keep the next line from
             // following a null pointer.
             ASSERT_NE(r.birdGuide, nullptr);
             EXPECT_EQ(r.birdGuide->birdId, 901);
         })},
        {"role_config", Doc<Core::Model::WorldV2::RoleConfig::RoleCfgBundle>("role_config", [](const auto& r) {
             EXPECT_EQ(r.playerRoleCfg.At(1)->VehicleEffectId, 1);  // default kept
             // The dictionary is keyed by an enum, so the number 2 is cast to the key type before
             // the lookup; careerTagMap below works the same way.
             EXPECT_EQ(r.playerRoleCfg.At(1)->basicAttr.At(static_cast<public_::BasicAttr>(2)), 1.5f);
             EXPECT_EQ(r.animalModelCfg.At(10)->VehicleEffectId, 3);
             EXPECT_EQ(r.animalModelCfg.At(10)->dialogueMap.At(1).size(), 2u);
             EXPECT_EQ(r.careerTagMap.At(static_cast<public_::CareerType>(2)), "mine");
             ASSERT_NE(r.animalStarCfg, nullptr);  // absent: a default one
             EXPECT_EQ(r.animalStarCfg->AnimalMaxStar, 0);
             EXPECT_TRUE(r.animalStarCfg->ShowStatSort.empty());
         })},
        {"home_room_config", Doc<Core::Model::Room::RoomCfgBundle>("home_room_config", [](const auto& r) {
             // unlockList is a plain list and can be asked for its size directly, while unlockCost
             // is optional and has no value when the document leaves it out.
             EXPECT_EQ(r.roomList[0]->unlockList.size(), 2u);
             EXPECT_FALSE(r.roomList[0]->furnitureInfoMap.At(12)->unlockCost.has_value());
         })},
        {"gameplay_info_cfg", Doc<Core::Model::MiniGame::GameplayCfgBundle>("gameplay_info_cfg", [](const auto& r) {
             const auto& game = *r.gameInfo[0];
             EXPECT_EQ(game.gameType, public_::GameType(1));
             // The loaded game is handed on to Season, so this entry also checks a calculation
             // made on a loaded record, not just the values of its fields.
             EXPECT_EQ(Core::Model::Component::Utils::IPeriodModelUtils::Season(game, 1700000000 + 604800), 2);
         })},
        {"prosperity_config", Doc<Core::Model::Prosperity::ProsperityCfgBundle>("prosperity_config", [](const auto& r) {
             // stageCfg is a list, so [1] is the second stage in the document's order and not a
             // stage with the key 1. Reordering the fixture would break this check.
             EXPECT_EQ(r.stageCfg[1]->end, -1);
             EXPECT_EQ(r.moduleListCfg[1]->moduleId, Core::Model::Prosperity::ModuleProsperityType::Animal);
             EXPECT_EQ(r.activityCfg->taskId, 9);
         })},
        {"arena_basic_config", Doc<Core::Model::Arena::ArenaCfgBundle>("arena_basic_config", [](const auto& r) {
             EXPECT_EQ(r.arenaStage[0]->nameAsset, std::optional<std::string>("bronze"));  // inherited
             EXPECT_EQ(r.arenaStage[0]->periodRewards[0].count(), 100);
         })},
        {"client_settings_config", Doc<Core::Model::ClientSettings::ClientSettingConfig>("client_settings_config", [](const auto& r) {
             // A new record holds 3000 here, so 4000 can only have come from the document.
             EXPECT_EQ(r.networkCfg->messageSendTimeout, 4000);
         })},
        {"module_guide_config", Doc<Core::Model::ModuleGuide::ModuleGuideCfgBundle>("module_guide_config", [](const auto& r) {
             EXPECT_EQ(r.guideCfg.Count(), 1);
         })},
        {"account_level_config", Doc<Core::Model::Account::AccountCfgBundle>("account_level_config", [](const auto& r) {
             EXPECT_EQ(r.accountLevelCfg->size(), 2u);
         })},
        {"account_ctrl_config", Doc<Core::Model::Account::AccountCtrlCfgBundle>("account_ctrl_config", [](const auto& r) {
             EXPECT_EQ(r.userProfileList[1]->profile, "avatar_2");
         })},
        {"basic_resource_cfg", Doc<R::ResCfgBundle>("basic_resource_cfg", [](const auto& r) {
             // At takes the key written in the document, 501, and the item found under it has an
             // id of its own, 502.
             EXPECT_EQ(r.productConvert.At(501)->tranItem.id(), 502);
             EXPECT_EQ(r.assetsModel.At(5)->tags.Count(), 1);
             // This dictionary is keyed by text, so the key must match exactly as written, slash
             // included.
             EXPECT_EQ(r.resUiCfg.At("ui/home")->resourceTypes.size(), 2u);
             EXPECT_EQ(r.formulaTypeAParam.At(1)->intervalList[0]->costEnd, 10);
         })},
        {"box_config", Doc<R::BoxCfgBundle>("box_config", [](const auto& r) { EXPECT_EQ(r.fixBoxes[0]->rewards[0].count(), 10); })},
        {"props_config", Doc<R::PropCfgBundle>("props_config", [](const auto& r) {
             EXPECT_EQ(r.effectValueInfoMap.At(3)->buffList[0]->buffType, Core::Model::WorldV2::Effect::BuffType::RoleMovementSpeed);
         })},
        {"draw_config", Doc<Core::Model::DrawCard::DrawCardInfoBundle>("draw_config", [](const auto& r) {
             // The path runs from a dictionary entry through a list to an optional list, which is
             // dereferenced without a test and so relies on the fixture giving rarityShow.
             EXPECT_EQ((*r.drawShowCfg.At(1)->rewardProbability[0]->rarityShow)[0]->probability, 0.9f);
             EXPECT_EQ(r.counterReward[0]->convertCost.count(), 5);
         })},
        {"advertise_config", Doc<Core::Model::Advertise::AdvertiseCfgBundle>("advertise_config", [](const auto& r) {
             // These rewards are held by pointer and have a plain count field. Those of the arena
             // and box entries are protocol messages held by value and read through count().
             EXPECT_EQ(r.advertiseMap.At(4)->rewards[0]->count, 20);
         })},
        {"social_config", Doc<Core::Model::Social::SocialCfgBundle>("social_config", [](const auto& r) {
             ASSERT_NE(r.socialGroupCfg, nullptr);
             EXPECT_EQ(r.socialGroupCfg->clanNameLimit.back(), 12);  // inherited from the clan configuration
             EXPECT_EQ(r.socialGroupCfg->clanVerifyOption[1]->option, 1);
         })},
        {"sensitive_words", Doc<Core::Model::Social::SensitiveWordsCfg>("sensitive_words", [](const auto& r) {
             EXPECT_EQ(r.words->list.size(), 2u);
         })},
        {"common_activity_config", Doc<A::ActivityCfgBundle>("common_activity_config", [](const auto& r) {
             EXPECT_EQ(r.activityIdMap.Count(), 2);
             // One path crosses four kinds of binding: a dictionary keyed by text, a nested
             // record, a dictionary keyed by number and an enum value.
             EXPECT_EQ(r.activitySourceMap.At("act_src_1")->taskInfo->allRwdRuleMap.At(2)->ruleType, A::RwdRuleType::RangeStepRule);
         })},
        {"activity_detail_config", Doc<A::ActivityDetailCfgBundle>("activity_detail_config", [](const auto& r) {
             EXPECT_EQ(r.reverseScoringResource.At(31), "act_2");
         })},
        {"dynamic_output_config", Doc<Core::Model::Dynamic::DynamicCfgBundle>("dynamic_output_config", [](const auto& r) {
             EXPECT_EQ(r.dynTriggerMap.Count(), 2);
             EXPECT_EQ(r.activityLandBpScore->paramA, 1.5f);
         })},
    };
    // Keeps the number of documents in step with the table: adding or removing an entry means
    // changing 22 as well. As an EXPECT, it reports a wrong count and still lets the documents
    // run.
    EXPECT_EQ(std::size(docs), 22u);
    for (const auto& [name, run] : docs) {
        // The checks do not print a document name of their own. This trace adds it to failures
        // raised while run() is active and ends with the loop step, so a name never sticks to the
        // next document.
        SCOPED_TRACE(name);
        run();
    }
}

}  // namespace
