/*
 * Connects each accessor to a holder that loads its table on the first read. Seven of the
 * accessors go through Installed, which prefers a static slot to the holder and fills an empty
 * slot from it; the others ask their holder directly. The slots are shared by every ConfigTables
 * object while the holders belong to one, so a new set keeps returning bundles installed before it
 * until Reset clears them. Land and segment tables get their holders on request, in two maps keyed
 * by name.
 */
#include "game/app/ConfigTables.h"

#include "game/app/ConfigTable.h"
#include "model/Activity.h"
#include "model/Component.h"
#include "model/DrawArena.h"
#include "model/ElementConfig.h"
#include "model/LandConfig.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "model/Shop.h"
#include "model/SocialMail.h"

namespace M = ::Core::Model;

// Destroying a set leaves these slots filled; only Reset, or an assignment from elsewhere, empties
// them.
std::shared_ptr<M::WorldV2::Resource::ResCfgBundle> ConfigTables::Res;
std::shared_ptr<M::WorldV2::LandConfig::MapAttrCfgBundle> ConfigTables::MapAttr;
std::shared_ptr<M::WorldV2::ElementConfig::ElementSkinCfgBundle> ConfigTables::Skins;
std::shared_ptr<M::WorldV2::Resource::PropCfgBundle> ConfigTables::Props;
std::shared_ptr<M::Account::AccountCfgBundle> ConfigTables::Account;
std::shared_ptr<M::WorldV2::RoleConfig::RoleCfgBundle> ConfigTables::Roles;
std::shared_ptr<M::WorldV2::BirdConfig::BirdCfgBundle> ConfigTables::Birds;

// Clears the slots only. A set that is still alive keeps what its holders loaded, so its next
// resource() call puts that same bundle back into Res. Callers that hold a bundle keep it alive
// through their own pointer.
void ConfigTables::Reset() {
    Res.reset();
    MapAttr.reset();
    Skins.reset();
    Props.reset();
    Account.reset();
    Roles.reset();
    Birds.reset();
}

// The holders are shared pointers because ConfigTable::Preload calls shared_from_this, which
// throws for a table that no shared_ptr owns.
struct ConfigTables::Holders {
    template <class T>
    using Table = std::shared_ptr<ConfigTable<T>>;
    // Loads nothing yet: the name is stored and reaches the loader at the first read. The compiler
    // doesn't check that a name fits its bundle type, so the two must be paired correctly in the
    // list below.
    template <class T>
    static Table<T> Named(const char* name) {
        return std::make_shared<ConfigTable<T>>(name);
    }

    Table<M::WorldV2::LandConfig::MapAttrCfgBundle> elementAttr = Named<M::WorldV2::LandConfig::MapAttrCfgBundle>("element_attr_config");
    Table<M::WorldV2::ElementConfig::ElementSkinCfgBundle> elementSkin =
        Named<M::WorldV2::ElementConfig::ElementSkinCfgBundle>("element_skin_config");
    Table<M::WorldV2::BirdConfig::BirdCfgBundle> bird = Named<M::WorldV2::BirdConfig::BirdCfgBundle>("bird_config");
    Table<M::WorldV2::RoleConfig::RoleCfgBundle> role = Named<M::WorldV2::RoleConfig::RoleCfgBundle>("role_config");
    Table<M::Room::RoomCfgBundle> room = Named<M::Room::RoomCfgBundle>("home_room_config");
    Table<M::MiniGame::GameplayCfgBundle> gameplay = Named<M::MiniGame::GameplayCfgBundle>("gameplay_info_cfg");
    Table<M::Activity::ActivityCfgBundle> activity = Named<M::Activity::ActivityCfgBundle>("common_activity_config");
    Table<M::Activity::ActivityDetailCfgBundle> activityDetail =
        Named<M::Activity::ActivityDetailCfgBundle>("activity_detail_config");
    Table<M::Prosperity::ProsperityCfgBundle> prosperity = Named<M::Prosperity::ProsperityCfgBundle>("prosperity_config");
    Table<M::Arena::ArenaCfgBundle> arena = Named<M::Arena::ArenaCfgBundle>("arena_basic_config");
    Table<M::ClientSettings::ClientSettingConfig> clientSettings =
        Named<M::ClientSettings::ClientSettingConfig>("client_settings_config");
    Table<M::ModuleGuide::ModuleGuideCfgBundle> moduleGuide = Named<M::ModuleGuide::ModuleGuideCfgBundle>("module_guide_config");
    Table<M::Account::AccountCfgBundle> accountLevel = Named<M::Account::AccountCfgBundle>("account_level_config");
    Table<M::Account::AccountCtrlCfgBundle> accountCtrl = Named<M::Account::AccountCtrlCfgBundle>("account_ctrl_config");
    Table<M::WorldV2::Resource::ResCfgBundle> resource = Named<M::WorldV2::Resource::ResCfgBundle>("basic_resource_cfg");
    Table<M::WorldV2::Resource::BoxCfgBundle> box = Named<M::WorldV2::Resource::BoxCfgBundle>("box_config");
    Table<M::WorldV2::Resource::PropCfgBundle> props = Named<M::WorldV2::Resource::PropCfgBundle>("props_config");
    Table<M::DrawCard::DrawCardInfoBundle> drawCard = Named<M::DrawCard::DrawCardInfoBundle>("draw_config");
    Table<M::Dynamic::DynamicCfgBundle> dynamicOutput = Named<M::Dynamic::DynamicCfgBundle>("dynamic_output_config");
    Table<M::Advertise::AdvertiseCfgBundle> advertise = Named<M::Advertise::AdvertiseCfgBundle>("advertise_config");
    Table<M::Social::SocialCfgBundle> social = Named<M::Social::SocialCfgBundle>("social_config");
    Table<M::Social::SensitiveWordsCfg> sensitiveWords = Named<M::Social::SensitiveWordsCfg>("sensitive_words");

    // Filled by the TryGet methods. byName leaves both maps out, so Table() can't find a land or
    // module table.
    std::map<std::string, Table<LandInfo>> landInfos;
    std::map<std::string, Table<SegmentLands>> segmentLands;

    // The tables of the list, by table name.
    std::map<std::string, std::shared_ptr<IConfigTable>> byName() const {
        std::map<std::string, std::shared_ptr<IConfigTable>> out;
        // Generic because each holder has its own type; the assignment converts it to
        // IConfigTable. The key is the table's own name, so of two holders with one name the later
        // add would win.
        auto add = [&out](const auto& table) { out[table->tableName] = table; };
        // A holder added to the list above must be added here as well, or Table() returns null for
        // its name.
        add(elementAttr), add(elementSkin), add(bird), add(role), add(room), add(gameplay), add(activity);
        add(activityDetail), add(prosperity), add(arena), add(clientSettings), add(moduleGuide), add(accountLevel);
        add(accountCtrl), add(resource), add(box), add(props), add(drawCard), add(dynamicOutput), add(advertise);
        add(social), add(sensitiveWords);
        return out;
    }
};

namespace {
// A bundle the homeland rules read: the installed one, else the holder's (then installed).
template <class T>
std::shared_ptr<T> Installed(std::shared_ptr<T>& installed, ConfigTable<T>& table) {
    // A filled slot wins without touching the holder, so nothing is loaded, even when the bundle
    // came from another set.
    if (installed) return installed;
    auto value = table.Value();
    // A load that yields nothing leaves the slot empty, and the next call asks the holder again.
    if (value) installed = value;
    return value;
}
}  // namespace

// Creates all the fixed holders at once, still unloaded.
ConfigTables::ConfigTables() : holders_(std::make_unique<Holders>()) {}
// Defaulted here, where Holders is complete: unique_ptr can't delete a type that is only declared.
ConfigTables::~ConfigTables() = default;

ConfigTables::Ptr<M::WorldV2::LandConfig::MapAttrCfgBundle> ConfigTables::elementAttr() {
    return Installed(MapAttr, *holders_->elementAttr);
}
ConfigTables::Ptr<M::WorldV2::ElementConfig::ElementSkinCfgBundle> ConfigTables::elementSkin() {
    return Installed(Skins, *holders_->elementSkin);
}
ConfigTables::Ptr<M::WorldV2::BirdConfig::BirdCfgBundle> ConfigTables::bird() { return Installed(Birds, *holders_->bird); }
ConfigTables::Ptr<M::WorldV2::RoleConfig::RoleCfgBundle> ConfigTables::role() { return Installed(Roles, *holders_->role); }
// No slot stands behind this one, so a new set loads its own bundle instead of taking over an
// earlier one.
ConfigTables::Ptr<M::Room::RoomCfgBundle> ConfigTables::room() { return holders_->room->Value(); }
ConfigTables::Ptr<M::MiniGame::GameplayCfgBundle> ConfigTables::gameplay() { return holders_->gameplay->Value(); }
ConfigTables::Ptr<M::Activity::ActivityCfgBundle> ConfigTables::activity() { return holders_->activity->Value(); }
ConfigTables::Ptr<M::Activity::ActivityDetailCfgBundle> ConfigTables::activityDetail() {
    return holders_->activityDetail->Value();
}
ConfigTables::Ptr<M::Prosperity::ProsperityCfgBundle> ConfigTables::prosperity() { return holders_->prosperity->Value(); }
ConfigTables::Ptr<M::Arena::ArenaCfgBundle> ConfigTables::arena() { return holders_->arena->Value(); }
ConfigTables::Ptr<M::ClientSettings::ClientSettingConfig> ConfigTables::clientSettings() {
    return holders_->clientSettings->Value();
}
ConfigTables::Ptr<M::ModuleGuide::ModuleGuideCfgBundle> ConfigTables::moduleGuide() { return holders_->moduleGuide->Value(); }
// The slot for this table is Account; accountCtrl() has none and reads its holder.
ConfigTables::Ptr<M::Account::AccountCfgBundle> ConfigTables::accountLevel() {
    return Installed(Account, *holders_->accountLevel);
}
ConfigTables::Ptr<M::Account::AccountCtrlCfgBundle> ConfigTables::accountCtrl() { return holders_->accountCtrl->Value(); }
ConfigTables::Ptr<M::WorldV2::Resource::ResCfgBundle> ConfigTables::resource() { return Installed(Res, *holders_->resource); }
ConfigTables::Ptr<M::WorldV2::Resource::BoxCfgBundle> ConfigTables::box() { return holders_->box->Value(); }
ConfigTables::Ptr<M::WorldV2::Resource::PropCfgBundle> ConfigTables::props() { return Installed(Props, *holders_->props); }
ConfigTables::Ptr<M::DrawCard::DrawCardInfoBundle> ConfigTables::drawCard() { return holders_->drawCard->Value(); }
ConfigTables::Ptr<M::Dynamic::DynamicCfgBundle> ConfigTables::dynamicOutput() { return holders_->dynamicOutput->Value(); }
ConfigTables::Ptr<M::Advertise::AdvertiseCfgBundle> ConfigTables::advertise() { return holders_->advertise->Value(); }
ConfigTables::Ptr<M::Social::SocialCfgBundle> ConfigTables::social() { return holders_->social->Value(); }
ConfigTables::Ptr<M::Social::SensitiveWordsCfg> ConfigTables::sensitiveWords() { return holders_->sensitiveWords->Value(); }

void ConfigTables::InstallHomelandRules() {
    // Called only for the side effect of filling the slots; the returned pointers are dropped.
    // Slots already filled stay as they are, so Reset must come first if this set's bundles are to
    // replace older ones.
    resource(), elementAttr(), elementSkin(), props(), accountLevel(), role(), bird();
}

// Loading or preloading the returned holder doesn't fill a slot. After a preload of "bird_config",
// Birds stays empty until bird() is called, which then takes the value from the holder. The map is
// rebuilt on each call, but the holders in it are the set's own.
std::shared_ptr<IConfigTable> ConfigTables::Table(const std::string& tableName) const {
    auto all = holders_->byName();
    auto it = all.find(tableName);
    return it == all.end() ? nullptr : it->second;
}

bool ConfigTables::TryGetLandInfo(const std::string& landName, Ptr<LandInfo>& info) {
    // operator[] adds an empty entry for a new name, which the next line fills. The entry stays
    // even if the load yields nothing, so a later call retries with the same holder.
    auto& holder = holders_->landInfos[landName];
    if (!holder) holder = std::make_shared<ConfigTable<LandInfo>>(landName);
    // Overwrites the caller's pointer in either case: it is null when the method returns false.
    info = holder->Value();
    return info != nullptr;
}

bool ConfigTables::TryGetSegmentLands(const std::string& moduleName, Ptr<SegmentLands>& lands) {
    auto& holder = holders_->segmentLands[moduleName];
    if (!holder) holder = std::make_shared<ConfigTable<SegmentLands>>(moduleName);
    lands = holder->Value();
    // Tests the pointer, not the size: a loaded list without entries still counts as found.
    return lands != nullptr;
}
