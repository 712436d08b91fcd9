// Exposure payloads and placement: the bytes as a gift's, a prop's and a toy's `ext` (as given and
// as the Base64 of the bytes, to reach the message parser), then a run of exposure records taken
// from the bytes placed by the manager on a small land of spots. Nothing throws; a payload that
// does not decode leaves its trigger inert.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Base64.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "game/homeland/GridCellNeighbourhood.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/GameData.h"
#include "game/exposure/ExposureEntityBase.h"
#include "game/exposure/ExposureManager.h"
#include "game/exposure/ExposurePayloads.h"
#include "game/exposure/ui/ExposureTriggers.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/Social.h"
#include "model/UserData.h"

namespace {

// Both triggers name "fuzz/bubble" as their uiPath, so that string must match the first
// registration. The entity names end in 2 and 3, while the records below carry template ids 1 to
// 3.
void RegisterTemplates() {
    engine::Template::Register("fuzz/bubble", [](engine::GameObject& root) {
        root.AddComponent<ExposureBubbleGift>()->canvasGroup = root.AddComponent<engine::ui::CanvasGroup>();
    });
    engine::Template::Register("exposure_entity_3", [](engine::GameObject& root) {
        root.AddComponent<ExposureEntityBase>()->meshRoot = engine::GameObject::Create("Mesh", root.GetTransform())->GetTransform();
        auto* t = engine::GameObject::Create("Trigger", root.GetTransform())->AddComponent<ExposureTriggerGift>();
        t->uiPath = "fuzz/bubble";
    });
    engine::Template::Register("exposure_entity_2", [](engine::GameObject& root) {
        root.AddComponent<ExposureEntityBase>();
        engine::GameObject::Create("Trigger", root.GetTransform())->AddComponent<ExposureTriggerToy>()->uiPath = "fuzz/bubble";
    });
}

// Enters a spot in the three places that describe it: the profile, the tile index and the element
// data. The tile index is filled by hand because no indexer runs here.
void AddSpot(LandDetail& land, int32_t id, int32_t tile, bool built) {
    auto profile = std::make_shared<homeland_model::ElementInfoProfile>();
    profile->basic->id = id;
    profile->basic->pos = {id, 0, 0};
    profile->attr->eleType = ExposureManager::kSpotType;
    land.ElementProfiles.Set(id, profile);
    land.ElementsByTile[tile].Add(id);
    auto data = std::make_shared<homeland_model::ElementData>();
    data->levelStage = std::make_shared<Core::Model::WorldV2::Element::LevelStage>();
    // A spot that is not built keeps its element data but has level 0.
    data->levelStage->lv.SetValue(built ? 1 : 0);
    land.Data->elementMap.SetItem(id, data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Templates and the player are set up once and kept for the run; the land, the user data and
    // the manager are made anew for each input.
    static engine::Player* player = [] {
        engine::Log::SetConsole(false);
        RegisterTemplates();
        return new engine::Player(std::make_shared<engine::ManualClock>());
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string encoded = engine::Base64::Encode(text);
    for (const std::string* ext : {&text, &encoded}) {
        (void)ExposurePayloads::DecodeGift("fuzz", *ext);
        (void)ExposurePayloads::DecodeProp("fuzz", *ext);
        (void)ExposurePayloads::DecodeToy("fuzz", *ext);
    }

    // [spots][records...]: each record is (template, priority, state, ext length) then its ext.
    GameData::Reset();
    auto land = std::make_shared<LandDetail>();
    land->Data = std::make_shared<homeland_model::LandDetailData>();
    HomelandContext::LandDetail = land;
    size_t at = 0;
    // An empty input gives no spots and leaves the offset at 0, so the record loop ends at once.
    const int32_t spots = size > 0 ? data[at++] % 8 : 0;
    // Seven spots get ids 100 to 106 on tiles 1, 2, 3, 1, 2, 3, 1, and only 103 is unbuilt. Tile 3
    // is not among the neighbour tiles below, so 102 and 105 lie outside the area.
    for (int32_t i = 0; i < spots; ++i) AddSpot(*land, 100 + i, 1 + i % 3, i % 4 != 3);
    GridCellNeighbourhood area;
    area.NeighbourTiles = {1, 2, 0, 0, 0, 0, 0, 0, 0};
    auto* go = engine::GameObject::Create("Exposures");
    auto* manager = go->AddComponent<ExposureManager>();
    // The manager is given the address of a local, so it must be released before this function
    // returns.
    manager->Init(&area);
    auto& map = GameData::User().exposureData->newExposureContentMap;
    // The test guarantees a whole four-byte header, which also keeps size - at - 4 from wrapping
    // below. At most 24 records bound the work for one input.
    for (int n = 0; at + 4 <= size && n < 24; ++n) {
        auto record = std::make_shared<Core::Model::Exposure::ExposureData>();
        // Twelve ids make repeats likely, and a repeat goes to the same map key. As 12 is a
        // multiple of 3, an id keeps its template: bytes 5 and 17 both give "e5" with template 3.
        record->exposureId = "e" + std::to_string(data[at] % 12);
        record->templateId = 1 + data[at] % 3;
        // The signed cast allows negative priorities: 0xFF becomes -1.
        record->priority = static_cast<int8_t>(data[at + 1]);
        record->exhibitState = data[at + 2] & 1;
        // Bit 0 is the exhibit state, bit 1 wraps the ext in Base64 and bit 2 announces an area
        // change after the record.
        const uint8_t flags = data[at + 2];
        const size_t n2 = std::min<size_t>(data[at + 3], size - at - 4);
        const std::string ext(reinterpret_cast<const char*>(data + at + 4), n2);
        record->ext = (flags & 2) ? engine::Base64::Encode(ext) : ext;
        at += 4 + n2;
        map.SetItem(*record->exposureId, record);
        // Without the bit, records pile up in the map until a later change, so placement meets
        // both single records and batches.
        if (flags & 4) area.Changed.Invoke(area);
    }
    for (const auto& [id, entity] : manager->Entities())
        if (auto* e = dynamic_cast<ExposureEntityBase*>(entity.Get()); e && e->Trigger()) e->Trigger()->OnPlayerEnter();
    // Release runs while the area, the land and the manager's object still exist. The tick then
    // gives outstanding work a frame after the object is gone, before the context is reset.
    manager->Release();
    engine::DestroyImmediate(go);
    player->Tick(0.02f);
    HomelandContext::Reset();
    return 0;
}
