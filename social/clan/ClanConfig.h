#pragma once
// The game's social limits as the social kit reads them (the game's SocialGroupCfg derives from
// ClanConfig), their item records and the resource kinds. Header-only: the generated model
// records build on it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Reflection.h"

namespace Com::Vantor::SocialSdk {

enum class ResourceType : int32_t {
    None = 0,
    Diamond = 1,
    Gem = 2,
    Coin = 3,
    SplitToken = 4,
    MergeToken = 5,
    Dusts = 6,
    CardPoint = 7,
    BoxPoint = 8,
    Token = 9,
    RandomToken = 10,
    Score = 11,
    RandomCard = 12,
    Box = 13,
    RandomReward = 14,
    Prestige = 15,
    OptionalReward = 16,
    ValorMedal = 17,
    Power = 18,
    CommonToken = 19,
    AdvancedToken = 20,
    Wood = 21,
    BuildExp = 22,
    SceneSkin = 23,
    Card = 30,
    BenefitCard = 31,
    Senk = 32,
    EnergyFlask = 33,
};

// One priced or rewarded item.
struct ResourceData {
    // Fills a record from an item id and an amount; nothing installs it by default.
    static inline std::function<void(ResourceData&, int32_t itemId, int64_t amount)> ItemSetter;

    ResourceData() = default;
    // Sets nothing itself: the amount and kind come from ItemSetter when one is installed.
    ResourceData(int32_t itemId, int64_t amount) {
        if (ItemSetter) ItemSetter(*this, itemId, amount);
    }

    int32_t JoinId = 0;
    int64_t Num = 0;
    int32_t Type = 0;
    int32_t Id = 0;

    int32_t ResType() const { return Type; }
    // Write-only aliases of the configuration's keys.
    void set_count(int64_t value) { Num = value; }
    void set_itemCnt(int64_t value) { Num = value; }
    void set_itemId(int32_t value) {
        if (value != 0 && ItemSetter) ItemSetter(*this, value, Num);
    }

    // Diamond, Coin to RandomToken, Box, Prestige and ValorMedal.
    bool CanBatchExchange() const {
        switch (ResourceType(Type)) {
            case ResourceType::Diamond:
            case ResourceType::Coin:
            case ResourceType::SplitToken:
            case ResourceType::MergeToken:
            case ResourceType::Dusts:
            case ResourceType::CardPoint:
            case ResourceType::BoxPoint:
            case ResourceType::Token:
            case ResourceType::RandomToken:
            case ResourceType::Box:
            case ResourceType::Prestige:
            case ResourceType::ValorMedal:
                return true;
            default:
                return false;
        }
    }
};

struct Profile {
    std::string profile;
};

struct RewardConfig {
    int32_t itemId = 0;
    int32_t itemCnt = 0;
};

class ClanConfig {
public:
    virtual ~ClanConfig() = default;
    std::vector<ResourceData> createClanSpend;
    int32_t createClanCountryLevel = 0;
    int32_t clanRoleLimit = 0;
    int32_t clanMemberLimit = 0;
    std::vector<Profile> clanDefaultProfile;
    std::vector<int32_t> clanNameLimit;  // first the minimum, last the maximum
    int32_t friendLimit = 0;
    std::vector<int32_t> selectPower;
};

ENGINE_REFLECT(ResourceData, ENGINE_PROP(JoinId), ENGINE_PROP(Num), ENGINE_PROP(Type), ENGINE_PROP(Id))
ENGINE_REFLECT(Profile, ENGINE_PROP(profile))
ENGINE_REFLECT(RewardConfig, ENGINE_FIELD(itemId), ENGINE_FIELD(itemCnt))
ENGINE_REFLECT(ClanConfig, ENGINE_PROP(createClanSpend), ENGINE_PROP(createClanCountryLevel), ENGINE_PROP(clanRoleLimit),
               ENGINE_PROP(clanMemberLimit), ENGINE_PROP(clanDefaultProfile), ENGINE_PROP(clanNameLimit),
               ENGINE_PROP(friendLimit), ENGINE_PROP(selectPower))

}  // namespace Com::Vantor::SocialSdk
