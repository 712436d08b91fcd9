/*
 * Connects the game's domains to the engine by calling the registration function of each in one
 * fixed sequence. Before that it adds a hook on the end of a Player that empties the player's
 * record, item storages and user storage. Those are shared by the whole process, so without the
 * hook the next Player would start with the data of the last one.
 */
#include "game/Domains.h"

#include "engine/core/PlayerEnd.h"
#include "game/app/GameData.h"
#include "game/app/UserStorage.h"
#include "game/items/ItemStorageSet.h"

#include "game/account/AccountRegistration.h"
#include "game/activities/ActivitiesRegistration.h"
#include "game/arena/ArenaRegistration.h"
#include "game/battlepass/BattlePassRegistration.h"
#include "game/birds/BirdsRegistration.h"
#include "game/chat/ChatRegistration.h"
#include "game/clanorder/ClanOrderRegistration.h"
#include "game/gacha/GachaRegistration.h"
#include "game/guide/GuideRegistration.h"
#include "game/harvestbattle/HarvestBattleRegistration.h"
#include "game/homeland/HomelandRegistration.h"
#include "game/mail/MailRegistration.h"
#include "game/phone/PhoneRegistration.h"
#include "game/photo/PhotoRegistration.h"
#include "game/prosperity/ProsperityRegistration.h"
#include "game/race/RaceRegistration.h"
#include "game/settings/SettingsRegistration.h"
#include "game/shop/ShopRegistration.h"
#include "game/social/SocialRegistration.h"
#include "game/wishing/WishingRegistration.h"

void RegisterDomains() {
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a call made from inside one of the registrations returns at
    // once and does not add the hook again.
    registered = true;
    // The player's record, tables, item storages and settings prefix end with the world that
    // used them.
    engine::AddPlayerEndHook([] {
        GameData::Reset();
        // Assigns an empty set through the reference, so the object itself stays in place and
        // references to it remain valid.
        ItemStorageSet::Player() = ItemStorageSet();
        UserStorage::Clear();
    });
    RegisterHomeland();
    RegisterHomelandViews();
    RegisterShop();
    RegisterShopViews();
    RegisterGacha();
    RegisterMail();
    RegisterMailViews();
    RegisterPhone();
    RegisterPhoto();
    RegisterProsperity();
    RegisterSocial();
    RegisterChatViews();
    RegisterArena();
    RegisterActivities();
    RegisterActivityViews();
    RegisterBattlePass();
    RegisterHarvestBattle();
    RegisterRace();
    RegisterBirds();
    RegisterClanOrder();
    RegisterGuide();
    RegisterAccount();
    RegisterSettings();
    RegisterWishing();
}
