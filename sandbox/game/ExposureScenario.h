#pragma once
// The sandbox game server's exposures: the user's exposure data (a gift of coins from a second
// user, a prop, a toy), more on command, and the server's rule for "user.gift.claim": only a
// gift the server holds for this user is granted, once; its items go into the user's bag record
// and its exposure is deleted, in one push with the answer. Any other claim is answered with an
// error code and changes nothing. A repeated operation is acted on once (the GameServer).
// Serve seeds the record at once: call it after the scenarios that set the user's set-up.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "proto/general_proto_msg.pb.h"
#include "proto/public/public.pb.h"

namespace Core::Model::Base {
struct UserData;
}
namespace Core::Model::Exposure {
struct ExposureData;
}

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class ExposureScenario {
public:
    using UserData = ::Core::Model::Base::UserData;
    static constexpr const char* kClaimEvent = "user.gift.claim";
    static constexpr const char* kGiftId = "gift_1";
    static constexpr const char* kGiftExposure = "exposure_gift_1";
    static constexpr const char* kPropExposure = "exposure_prop_1";
    static constexpr const char* kToyExposure = "exposure_toy_1";
    // Templates "exposure_entity_{n}".
    static constexpr int32_t kPropTemplate = 1, kToyTemplate = 2, kGiftTemplate = 3;
    static constexpr int32_t kCoinId = 1, kCoinType = 1, kGiftCoins = 100;
    static constexpr int32_t kPropId = 1;
    static constexpr int32_t kErrBadRequest = 40002;
    static constexpr int32_t kErrNoGift = 40021;

    struct Gift {
        std::string id;
        std::string senderId;
        std::vector<public_::Item> items;
    };

    explicit ExposureScenario(std::string senderId = "2");

    // The exposure record of a gift, a prop or a toy.
    static ::Core::Model::Exposure::ExposureData GiftExposure(const std::string& exposureId, const Gift& gift, int32_t priority = 5);
    static ::Core::Model::Exposure::ExposureData PropExposure(const std::string& exposureId, int32_t propId, int32_t priority = 3);
    static ::Core::Model::Exposure::ExposureData ToyExposure(const std::string& exposureId, int32_t priority = 1);

    // The three fixture exposures into the record, the gift held for `userId`.
    void Seed(UserData& user, const std::string& userId);
    // A new exposure (and the gift it offers, when one): its change push.
    std::vector<ws_proto::GeneralMsgData> Offer(UserData& user, const std::string& userId,
                                                const ::Core::Model::Exposure::ExposureData& exposure,
                                                const Gift* gift = nullptr);
    // "user.gift.claim" {ids} of `userId`: the answer (with the bag and exposure changes when granted).
    std::vector<ws_proto::GeneralMsgData> Answer(UserData& user, const std::string& userId, const std::string& data);
    // The gift is no longer the user's (claimed elsewhere).
    void Withdraw(const std::string& userId, const std::string& giftId);
    bool Holds(const std::string& userId, const std::string& giftId) const;
    int32_t Grants() const;

    void Serve(GameServer& server, int32_t userId);
    // The fixture gift offered again on a served server when the user holds it no longer (claimed
    // in an earlier session); false when it is still held.
    bool OfferGiftAgain(GameServer& server, int32_t userId);
    // Offer on a served server (a UserDataSync push of the new exposure).
    void Offer(GameServer& server, int32_t userId, const ::Core::Model::Exposure::ExposureData& exposure,
               const Gift* gift = nullptr);

private:
    Gift FixtureGift() const;
    struct Held {
        Gift gift;
        std::string exposureId;
    };
    std::string senderId_;
    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::string, Held>> held_;  // user -> gift id -> gift
    int32_t grants_ = 0;
};

}  // namespace sandbox::game
