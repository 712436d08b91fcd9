/*
 * Buys skins for land elements, or puts owned ones on, for one operate request. Apply first walks
 * the whole request, checking it and adding up its price, and changes stock, land or records only
 * once nothing can be refused. The skin tables it checks against are passed in; Skins supplies a
 * process-wide set, loaded on first use and replaceable through SetSkins, with both going through
 * one mutex.
 */
#include "sandbox/game/HomelandSkins.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/ElementFormatters.h"
#include "model/Item.h"
#include "model/Land.h"
#include "protocol/model/ItemKey.h"

namespace sandbox {

namespace {

namespace M = ::Core::Model;
using Land = M::WorldV2::Land::LandDetailData;
using ElementData = M::WorldV2::Element::ElementData;

// The same values as the enumerators of these names in HomelandScenario::Code.
constexpr int32_t kOk = 1, kUnknownId = 4004, kNotEnough = 4005, kNotAllowed = 4006;

std::mutex& SkinsMutex() {
    static std::mutex m;
    return m;
}
// The shared slot behind Skins and SetSkins; touch it only with SkinsMutex held. Null means not
// loaded yet.
std::shared_ptr<HomelandSkins::Config>& Given() {
    static std::shared_ptr<HomelandSkins::Config> skins;
    return skins;
}

// False also when the element has no entry or its entry has no list.
bool OfElement(const HomelandSkins::Config& skins, int32_t elementId, int32_t skinId) {
    const auto* info = skins.elementSkinInfoCfg.Find(elementId);
    if (!info || !*info || !(*info)->skinList) return false;
    const auto& list = *(*info)->skinList;
    return std::find(list.begin(), list.end(), skinId) != list.end();
}

}  // namespace

// The returned pointer keeps its tables alive even if SetSkins swaps them afterwards.
std::shared_ptr<HomelandSkins::Config> HomelandSkins::Skins() {
    std::lock_guard lock(SkinsMutex());
    auto& skins = Given();
    if (!skins) {
        const std::string path = engine::Paths::ResourcesPath() + "/" + ConfigLoader::FilePrefix + "element_skin_config.json";
        try {
            if (engine::File::Exists(path)) skins = ConfigLoader::Deserialize<Config>(engine::File::ReadAllBytes(path));
        } catch (const std::exception&) {
            skins.reset();
        }
        // A missing or unreadable file leaves empty tables, which are kept, so the file is not
        // tried again. With them OfElement fails for each pair and Apply answers kNotAllowed.
        if (!skins) skins = std::make_shared<Config>();
    }
    return skins;
}

// Passing null makes the next Skins call load the file again.
void HomelandSkins::SetSkins(std::shared_ptr<Config> skins) {
    std::lock_guard lock(SkinsMutex());
    Given() = std::move(skins);
}

int32_t HomelandSkins::Apply(Land& land, const Config& skins, const request::ElementOperateReq& req,
                             response::ElementOperateResp& resp, const HomelandSlots::Stock& stock,
                             HomelandSlots::Records& records) {
    const bool unlock = req.behavior() == public_::ElementOperateUnlockSkin;
    struct Step {
        std::shared_ptr<ElementData> element;
        int32_t skinId;
    };
    std::vector<Step> steps;
    std::map<int32_t, int64_t> price;  // key -> amount, over the whole request
    std::vector<int32_t> ids;
    for (const auto& [id, info] : req.operatemap()) ids.push_back(id);
    // A protobuf map has no fixed iteration order; sorting settles the order of the answer entries
    // and which refusal is returned first.
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids) {
        const auto& info = req.operatemap().at(id);
        const auto* element = land.elementMap.Find(info.eleid());
        if (!element || !*element) return kUnknownId;
        if (!OfElement(skins, info.eleid(), info.skinid())) return kNotAllowed;
        const bool owned = stock.Held(info.skinid()) > 0;
        if (unlock == owned) return kNotAllowed;  // buying an owned skin, or wearing one not owned
        if (unlock) {
            const auto* skin = skins.skinCfg.Find(info.skinid());
            if (skin && *skin && (*skin)->costs)
                for (const auto& cost : *(*skin)->costs) {
                    if (!cost) continue;
                    if (cost->count < 0) return kNotAllowed;
                    price[protocol::ItemKeyOf(cost->id, cost->type)] += cost->count;
                }
        }
        steps.push_back({*element, info.skinid()});
    }
    // Compares sums per item: with 100 held, two skins at 60 and 50 need 110 and the whole request
    // is refused, though either alone would pass.
    for (const auto& [key, amount] : price)
        if (stock.Held(key) < amount) return kNotEnough;

    for (const auto& [key, amount] : price) stock.Set(key, stock.Held(key) - amount);
    for (const auto& step : steps) {
        auto* r = resp.add_resplist();
        r->set_id(step.element->id);
        if (unlock) {
            // Owning a skin is a stock count under its id, which the Held check above reads.
            stock.Set(step.skinId, 1);
            continue;
        }
        // Changes a copy and swaps it into the map, so holders of the old element don't see it
        // change.
        auto dressed = std::make_shared<ElementData>(*step.element);
        dressed->skinId = step.skinId;
        land.elementMap.SetItem(dressed->id, dressed);
        const auto bytes = engine::MessagePackSerializer::Serialize(*dressed);
        records["landPool.detailMap." + std::to_string(HomelandSlots::kLandId) + ".elementMap." + std::to_string(dressed->id)] =
            std::string(bytes.begin(), bytes.end());
    }
    // The total goes on the first entry only. A price exists only if a step does, so entry 0 is
    // there.
    if (unlock)
        for (const auto& [key, amount] : price) *resp.mutable_resplist(0)->add_costs() = protocol::ItemFromKey(key, amount);
    return kOk;
}

}  // namespace sandbox
