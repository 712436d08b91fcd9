/*
 * Keeps one process-wide list of claims in the order they were sent; Expect appends to it and
 * Settle takes one entry out per answer, restoring the exposure's record if the claim was refused.
 */
#include "game/exposure/ExposureClaims.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/app/GameData.h"
#include "model/Social.h"
#include "model/UserData.h"

std::vector<ExposureClaims::Claim>& ExposureClaims::Pending() {
    static std::vector<Claim> pending;
    return pending;
}

void ExposureClaims::Expect(const std::string& event, const std::string& key, const std::string& exposureId) {
    // Equal claims are not merged; each entry needs its own answer.
    Pending().push_back({event, key, exposureId});
}

bool ExposureClaims::Waiting(const std::string& event, const std::string& key) {
    const auto& p = Pending();
    // Matches event and key exactly, without the fallback Settle has.
    return std::any_of(p.begin(), p.end(), [&](const Claim& c) { return c.event == event && c.key == key; });
}

std::string ExposureClaims::Settle(const std::string& event, const std::string& key, bool accepted) {
    auto& p = Pending();
    auto it = std::find_if(p.begin(), p.end(), [&](const Claim& c) { return c.event == event && c.key == key; });
    // With claims a and b waiting for one event, an answer for b settles b, while an answer with
    // an unknown key settles a.
    if (it == p.end()) it = std::find_if(p.begin(), p.end(), [&](const Claim& c) { return c.event == event; });
    if (it == p.end()) return {};
    // Copied out because the erase destroys the claim that holds it.
    const std::string exposureId = it->exposureId;
    p.erase(it);
    if (accepted) return exposureId;
    auto& map = GameData::User().exposureData->newExposureContentMap;
    std::shared_ptr<Core::Model::Exposure::ExposureData> record;
    if (!map.TryGetValue(exposureId, record) || !record) return exposureId;  // the server dropped it
    engine::Log::Info("Exposure " + exposureId + ": " + event + " refused, shown again");
    // A changed copy replaces the record through SetItem, so the object others may still hold is
    // not altered.
    auto back = std::make_shared<Core::Model::Exposure::ExposureData>(*record);
    back->exhibitState = 1;
    map.SetItem(exposureId, back);
    return exposureId;
}

void ExposureClaims::Clear() { Pending().clear(); }
