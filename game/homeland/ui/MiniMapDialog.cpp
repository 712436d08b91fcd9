/*
 * Draws the land as a row of coloured region bands, with a cell for each shown tile and a marker
 * for the player. Show builds the configuration and hands it to Layout, which clears the last
 * drawing, fixes the column range and width, then places bands, cells and marker in that order.
 * Positions are measured from the middle of the content, so xMin_ and width_ must be set before
 * anything is placed. Pieces come from the templates RegisterTemplate sets up, and a kind whose
 * template is not registered is left out. Closing hands the cameras back.
 */
#include "game/homeland/ui/MiniMapDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/MapGrid.h"
#include "game/homeland/MiniMapConfigBuilder.h"
#include "game/app/ConditionService.h"
#include "game/survival/SceneCameraManager.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CoreGame.h"
#include "game/survival/TileEntity.h"
#include "model/Component.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/LandConfig.h"
#include "protocol/model/ItemKey.h"

namespace CoreGamePlay::Peripheral::View::MiniMap::Scripts {

namespace {

using ::Core::Model::WorldV2::LandConfig::BlinkingCondition;

// World units along one side of a tile; dividing the player's position by it gives a position in
// map cells.
constexpr float kTileWorldSize = 6.0f;
const engine::Color kBlinkHigh{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kBlinkLow{0.3411f, 0.4941f, 0.1294f, 1.0f};

engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    return engine::GameObject::Create(name, parent.GetTransform());
}

// Reuses the rect the object already has and adds one only when there is none, so it can be called
// on a node more than once.
engine::ui::RectTransform* Rect(engine::GameObject* go) {
    auto* r = engine::ui::RectTransform::Of(go);
    return r ? r : go->AddComponent<engine::ui::RectTransform>();
}

void ShowSprite(engine::ui::Image* image, const std::string& key) {
    if (!image) return;
    // An empty key hides the whole object and leaves the old sprite in place; a later key shows it
    // again.
    image->GetGameObject()->SetActive(!key.empty());
    if (key.empty()) return;
    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->name = key;
    image->sprite = std::move(sprite);
}

const LandDetail* Land() { return HomelandContext::LandDetail.get(); }

// The element's stored amount is at least its capacity.
bool WarehouseFull(int32_t element) {
    HomelandLogic* logic = HomelandContext::Logic.get();
    // With no logic or no storage for the element the answer is false, so the tile does not blink.
    if (!logic) return false;
    IElementStorage* storage = nullptr;
    if (!logic->Storages().TryGetStorage(element, storage) || !storage) return false;
    return storage->GetFreeSpace(element) <= 0;
}

// The exchange element is on the map and the player holds some item it takes.
bool ResExchangeable(int32_t element) {
    const LandDetail* land = Land();
    if (!land || !HomelandContext::MapData) return false;
    const auto* entity = HomelandContext::MapData->Elements().Find(element);
    if (!entity || !entity->Get()) return false;
    const auto* profile = land->ElementProfiles.Find(element);
    if (!profile || !*profile || !(*profile)->attr || !(*profile)->attr->exchange) return false;
    for (const auto& item : (*profile)->attr->exchange->exchangeInventory)
        if (item && ItemStorageAccess::GetCount(item->exchangeId) >= 1) return true;
    return false;
}

// A condition other than these two gives false, so such a tile keeps its plain colour.
bool BlinkHolds(const MiniMapTileCfg& cfg) {
    switch (cfg.blinkingCond) {
        case BlinkingCondition::WarehouseFull: return WarehouseFull(cfg.blinkingEleId);
        case BlinkingCondition::ResExchangeable: return ResExchangeable(cfg.blinkingEleId);
        default: return false;
    }
}

engine::Vector3 PlayerPosition() {
    auto* game = HomelandContext::GameAs<CoreGame>();
    CharacterPlayer* player = game ? game->Player() : nullptr;
    // Without a player the map is laid out as if one stood at the world origin.
    return player ? player->GetTransform()->Position() : engine::Vector3{0, 0, 0};
}

int32_t Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Tile cells and the player marker share one tree and differ only in the component on the root.
// The edges start hidden, and only SetOutlines shows them.
void BuildItem(engine::GameObject& root, bool player) {
    MiniMapItemBase* item = player ? root.AddComponent<MiniMapPlayer>() : root.AddComponent<MiniMapItemBase>();
    item->rect = Rect(&root);
    item->bgImage = Node("Bg", root)->AddComponent<engine::ui::Image>();
    item->mainIcon = Node("Icon", root)->AddComponent<engine::ui::Image>();
    static const char* const kEdges[] = {"EdgeUp", "EdgeRight", "EdgeDown", "EdgeLeft"};
    for (size_t i = 0; i < 4; ++i) {
        engine::GameObject* edge = Node(kEdges[i], root);
        item->edgeImages[i] = edge->AddComponent<engine::ui::Image>();
        // Even slots, up and down, are lying bars of 90 by 6; odd slots, right and left, are
        // standing bars of 6 by 90. SetOutlines relies on this layout.
        Rect(edge)->sizeDelta = i % 2 == 0 ? engine::Vector2(90, 6) : engine::Vector2(6, 90);
        edge->SetActive(false);
    }
}

// Used both for the band template and for the hidden band in the dialog that holds the colours.
MiniMapRegionBg* BuildBand(engine::GameObject& root) {
    auto* band = root.AddComponent<MiniMapRegionBg>();
    engine::GameObject* rect = Node("Bg", root);
    band->bgRect = Rect(rect);
    band->bgImage = rect->AddComponent<engine::ui::Image>();
    band->bgContain = Node("Goods", root);
    band->desc = Node("Desc", root)->AddComponent<engine::ui::Text>();
    return band;
}

}  // namespace

// Reads "#RRGGBB" in either letter case. "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0,
// with alpha 1. Text of another length, without the #, or with a character that is not a hex digit
// gives opaque black.
engine::Color MiniMapItemBase::ParseColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return {0, 0, 0, 1};
    float channel[3];
    for (int i = 0; i < 3; ++i) {
        const int32_t hi = Hex(text[size_t(1 + 2 * i)]), lo = Hex(text[size_t(2 + 2 * i)]);
        if (hi < 0 || lo < 0) return {0, 0, 0, 1};
        channel[i] = float(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], 1};
}

// An unlocked tile shows its own colour and icon; a locked one has a clear background and the
// quest icon at the locked scale. A missing colour is passed on as empty text and so turns black.
void MiniMapItemBase::Init(engine::Vector2 position, bool unlocked, const MiniMapTileCfg& cfg) {
    if (rect) rect->anchoredPosition = position;
    if (bgImage) bgImage->color = unlocked ? ParseColor(cfg.bgColor.value_or("")) : engine::Color{1, 1, 1, 0};
    if (mainIcon) {
        mainIcon->GetTransform()->SetLocalScale(engine::Vector3::one * (unlocked ? 1.0f : kLockedIconScale));
        ShowSprite(mainIcon, unlocked ? cfg.iconAsset.value_or("") : std::string("icon_quest"));
    }
    // Must come after the colour is set, because the blink starts from the image's current colour.
    // Locked tiles never blink.
    if (unlocked && BlinkHolds(cfg)) StartBlink();
}

void MiniMapItemBase::StartBlink() {
    // One blink per cell: a second sequence would write the same colour as the first.
    if (!bgImage || blink_) return;
    engine::ui::Image* image = bgImage;
    auto get = [image] { return image->color; };
    auto set = [image](const engine::Color& c) { image->color = c; };
    auto sequence = engine::tween::NewSequence();
    sequence->Append(engine::tween::To<engine::Color>(get, set, kBlinkHigh, 0.5f));
    sequence->Append(engine::tween::To<engine::Color>(get, set, kBlinkLow, 0.5f));
    // Repeats without end, half a second to each colour, so something has to stop it. The link
    // ties it to this object, and OnDestroy kills it as well, because its callbacks hold a plain
    // pointer to the image.
    sequence->SetLoops(-1).SetLink(GetGameObject());
    blink_ = sequence;
}

void MiniMapItemBase::OnDestroy() {
    if (blink_) blink_->Kill(false);
    blink_.reset();
}

// Takes the sides in the order up, right, down, left. Standing bars are lengthened to meet a shown
// top or bottom bar, so the corners close. The new length is worked out from the bar's present
// size, so call this once on a freshly made cell.
void MiniMapItemBase::SetOutlines(const std::array<bool, 4>& shown) {
    for (size_t i = 0; i < 4; ++i)
        if (edgeImages[i]) edgeImages[i]->GetGameObject()->SetActive(shown[i]);
    const bool up = shown[0], down = shown[2];
    // With neither a top nor a bottom bar there is no corner to fill, and the side bars keep their
    // length.
    if (!up && !down) return;
    const EdgeExtend mode = up && down ? EdgeExtend::All : up ? EdgeExtend::Up : EdgeExtend::Down;
    for (size_t side : {size_t(1), size_t(3)}) {
        if (!shown[side] || !edgeImages[side]) continue;
        engine::ui::RectTransform* bar = Rect(edgeImages[side]->GetGameObject());
        // A side bar stands upright: its length runs along y, its thickness along x.
        const float length = bar->sizeDelta.y, thickness = bar->sizeDelta.x;
        switch (mode) {
            // A bar of 6 by 90 becomes 90 + 2 * 6 = 102 long and stays centred, as it grows
            // equally at both ends.
            case EdgeExtend::All: bar->sizeDelta.y = length + 2 * thickness; break;
            case EdgeExtend::Up:
                bar->sizeDelta.y = length + thickness;
                // The bar grows to 96, half of it at each end, so moving it up by 3 puts all the
                // extra length at the top and leaves the bottom end where it was.
                bar->anchoredPosition.y += thickness / 2;
                break;
            case EdgeExtend::Down:
                bar->sizeDelta.y = length + thickness;
                bar->anchoredPosition.y -= thickness / 2;
                break;
        }
    }
}

// The marker takes only its position. Leaving out the base version keeps the default tile
// configuration from painting its background black.
void MiniMapPlayer::Init(engine::Vector2 position, bool, const MiniMapTileCfg&) {
    if (rect) rect->anchoredPosition = position;
}

void MiniMapDialog::Show() {
    Dialog<>::Show();
    if (miniMapBg) miniMapBg->sizeDelta = engine::Vector2(float(engine::Screen::width()), float(engine::Screen::height()));
    if (bgExitBtn) bgExitBtn->onClick.Add([this] { CloseAction(); });
    const LandDetail* land = Land();
    // Without land data the configuration is built as if resource clusters were shown.
    const auto cfg = MiniMapConfigBuilder::Build(land ? land->ShowResourceClusters : true);
    std::vector<std::shared_ptr<MiniMapRegionCfg>> regions;
    for (const auto& [id, region] : cfg->regionCfg) regions.push_back(region);
    // Runs once the template has filled in the content fields. Layout clears first, so showing the
    // dialog again does not pile up a second drawing.
    Layout(cfg->tileCfg, regions, PlayerPosition());
    if (auto* cameras = SceneCameraManager::Instance()) cameras->SetPhoneCameraActive(true);
}

// Switches off the phone camera that Show switched on. It does not move to the player camera; only
// the exit button's CloseAction does that.
void MiniMapDialog::Close() {
    PhoneDialog::Close();
    if (auto* cameras = SceneCameraManager::Instance()) cameras->SetPhoneCameraActive(false);
}

void MiniMapDialog::CloseAction() {
    Close();
    if (auto* cameras = SceneCameraManager::Instance()) cameras->SwitchToPlayerCamera();
}

// Run at the start of each Layout. The lists are emptied along with the objects, so no pointer to
// a destroyed piece is kept.
void MiniMapDialog::Clear() {
    // Made by this dialog and referenced by nothing else: gone at once, not at the frame's end.
    for (auto* band : bands_)
        if (band) engine::DestroyImmediate(band->GetGameObject());
    for (auto* cell : cells_)
        if (cell) engine::DestroyImmediate(cell->GetGameObject());
    if (marker_) engine::DestroyImmediate(marker_->GetGameObject());
    bands_.clear();
    cells_.clear();
    marker_ = nullptr;
    xMin_ = xMax_ = 0;
}

// Places one band whose left edge lies `left` from the content's left side. A null region makes a
// plain border band. If the template is missing nothing is drawn, but Layout still moves on by the
// width, so later bands keep their places.
void MiniMapDialog::AddBand(float left, float width, const MiniMapRegionCfg* region) {
    if (!contentRoot || !engine::Template::IsRegistered(kBandAsset)) return;
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(kBandAsset), contentRoot);
    auto* band = go ? go->GetComponent<MiniMapRegionBg>() : nullptr;
    if (!band) return;
    if (isLandBg) {  // the scene's colours
        band->colors = isLandBg->colors;
        band->borderColor = isLandBg->borderColor;
    }
    // Listed before it is filled in, so Clear finds it whichever way this method returns.
    bands_.push_back(band);
    if (band->bgRect) {
        band->bgRect->sizeDelta.x = width;
        // Turns a left edge into a centre measured from the content's middle. With a content 12
        // cells wide, a band of 2 cells at left 0 lands at 1 - 6 = -5 cells, and so covers -6 to
        // -4.
        band->bgRect->anchoredPosition = engine::Vector2(width / 2 - width_ / 2 + left, 0);
    }
    if (!region) {
        if (band->bgImage) band->bgImage->color = band->borderColor;
        if (band->bgContain) band->bgContain->SetActive(false);
        if (band->desc) band->desc->GetGameObject()->SetActive(false);
        return;
    }
    band->region = region->Region;
    const int32_t rest = region->Region % 4;  // with the id's sign
    // Remainders 2 and 3 take the first colour and the rest take the second: region 5 gives 1 and
    // the second colour, region 6 gives 2 and the first. A negative id has a remainder of zero or
    // below, so it takes the second.
    if (band->bgImage && band->colors.size() >= 2) band->bgImage->color = band->colors[rest == 2 || rest == 3 ? 0 : 1];
    bool unlockedTile = false;
    if (const LandDetail* land = Land(); land && land->Data)
        for (const auto& [id, profile] : land->TileProfiles) {
            // One unlocked tile in the region is enough, so the search stops at the first.
            if (!profile || !profile->basic || profile->basic->regionId != region->Region) continue;
            const auto* data = land->Data->tileMap.Find(id);
            if (data && *data && (*data)->state == 1) {
                unlockedTile = true;
                break;
            }
        }
    // Goods and their caption appear only for a region that has an unlocked tile and at least one
    // exchange element.
    const bool goods = unlockedTile && !region->ExchangeEleId.empty();
    if (band->bgContain) band->bgContain->SetActive(goods);
    if (band->desc) band->desc->GetGameObject()->SetActive(goods);
    if (!goods || !band->bgContain || !engine::Template::IsRegistered(kGoodsAsset)) return;
    const LandDetail* land = Land();
    for (int32_t element : region->ExchangeEleId) {
        const auto* profile = land ? land->ElementProfiles.Find(element) : nullptr;
        if (!profile || !*profile || !(*profile)->attr || !(*profile)->attr->exchange) continue;
        for (const auto& item : (*profile)->attr->exchange->exchangeInventory) {
            if (!item) continue;
            // The icons are children of the band, so they go when Clear destroys it and need no
            // list of their own for that.
            engine::GameObject* icon = engine::Instantiate(engine::Template::Get(kGoodsAsset), band->bgContain->GetTransform());
            auto* image = icon ? icon->GetComponent<engine::ui::Image>() : nullptr;
            if (!image) continue;
            ShowSprite(image, ItemAssets::IconKey(item->exchangeId, IconStyle::normal));
            band->goods.push_back(image);
        }
    }
}

void MiniMapDialog::Layout(const std::vector<std::shared_ptr<MiniMapTileCfg>>& tiles,
                           const std::vector<std::shared_ptr<MiniMapRegionCfg>>& regions, engine::Vector3 player) {
    Clear();
    const float c = cellSize;
    // Both ends start at 0, so the range takes in column 0 even when all tiles lie on one side.
    // With no tiles it becomes -2 to 2, five cells, just the two border bands.
    int32_t lo = 0, hi = 0;
    for (const auto& t : tiles)
        if (t) {
            lo = std::min(lo, t->tileIndexX);
            hi = std::max(hi, t->tileIndexX);
        }
    // Adds two columns at each end. Tiles from -3 to 4 give -5 to 6, which is 12 cells. The
    // indexes close up around zero below, so those tiles fill 7 columns, leaving 2 for the left
    // border and 3 for the right.
    xMin_ = lo - 2;
    xMax_ = hi + 2;
    width_ = c * float(xMax_ - xMin_ + 1);
    if (contentRect) contentRect->sizeDelta = engine::Vector2(width_, contentRect->sizeDelta.y);

    float left = 0;
    AddBand(left, 2 * c, nullptr);
    left += 2 * c;
    std::vector<const MiniMapRegionCfg*> sorted;
    for (const auto& r : regions)
        if (r) sorted.push_back(r.get());
    // Bands are laid end to end by their widths, so this order decides where they fall; StartX is
    // not used as a position. Regions with the same start keep the order they came in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->StartX < b->StartX; });
    for (const MiniMapRegionCfg* r : sorted) {
        // EndX counts as part of the region: 3 to 5 is three columns wide.
        const float w = c * float(r->EndX - r->StartX + 1);
        AddBand(left, w, r);
        left += w;
    }
    AddBand(left, 3 * c, nullptr);

    const LandDetail* land = Land();
    if (land && land->Data && engine::Template::IsRegistered(kItemAsset) && contentRoot)
        for (const auto& t : tiles) {
            if (!t) continue;
            const auto* data = land->Data->tileMap.Find(t->tileId);
            const auto* profile = land->TileProfiles.Find(t->tileId);
            if (!data || !*data || !profile || !*profile || !(*profile)->basic) continue;
            const bool unlocked = (*data)->state == 1;
            const auto& unlock = (*profile)->basic->unlockCfg;
            // A locked tile is drawn only once its unlock conditions are met; until then its place
            // shows just the band behind.
            if (!unlocked && !ConditionService::AreAllMet(unlock ? unlock->condList : ConditionService::ConditionList{}))
                continue;
            // Closes the gap at zero: index 1 becomes 0 while -1 stays -1, so the two sit next to
            // each other.
            const int32_t x = t->tileIndexX > 0 ? t->tileIndexX - 1 : t->tileIndexX;
            // The same for rows, shifted up by two: -1 becomes 1 and 1 becomes 2.
            const int32_t z = t->tileIndexZ < 1 ? t->tileIndexZ + 2 : t->tileIndexZ + 1;
            engine::GameObject* go = engine::Instantiate(engine::Template::Get(kItemAsset), contentRoot);
            auto* cell = go ? go->GetComponent<MiniMapItemBase>() : nullptr;
            if (!cell) continue;
            cells_.push_back(cell);
            // With 12 columns starting at -5, a tile in column -3 lands at 1 + 2 - 6 = -3 cells
            // from the middle.
            cell->Init(engine::Vector2(c + c * float(x - xMin_) - width_ / 2, c * float(z) + kOriginY), unlocked, *t);
            // Outlines need the tile's place in the world. Without it the cell stays on the map
            // and its edges stay hidden.
            if (!HomelandContext::MapData) continue;
            const auto* entity = HomelandContext::MapData->Tiles().Find(t->tileId);
            if (!entity || !entity->Get()) continue;
            const engine::Vector3 at = entity->Get()->GetTransform()->Position();
            std::array<bool, 4> shown{};
            // Directions 1 to 4 fill slots 0 to 3, the order SetOutlines expects. Only an unlocked
            // tile is outlined, and only on sides whose neighbour is not unlocked, so a group of
            // unlocked tiles gets one border around it.
            for (int32_t d = 1; d <= 4; ++d) shown[size_t(d - 1)] = unlocked && !MapGrid::IsNeighbourUnlocked(d, at);
            cell->SetOutlines(shown);
        }

    const float px = player.x / kTileWorldSize, pz = player.z / kTileWorldSize;
    // A player at world x 9 is at 1.5 cells; with 12 columns starting at -5 that gives 0.5 + 6.5 -
    // 6 = 1 cell right of the middle.
    const float a = c / 2 + c * (px - float(xMin_)) - width_ / 2;
    const float markerY = (pz + 1.5f) * c + kOriginY;
    // Moves the content against the marker's offset, so the view follows the player: a marker one
    // cell further right pulls the content one cell further left.
    if (contentRect) contentRect->anchoredPosition.x = (kViewWidth - width_) / 2 - a;
    if (engine::Template::IsRegistered(kPlayerAsset) && contentRoot) {
        engine::GameObject* go = engine::Instantiate(engine::Template::Get(kPlayerAsset), contentRoot);
        marker_ = go ? go->GetComponent<MiniMapPlayer>() : nullptr;
        if (marker_) marker_->Init(engine::Vector2(a, markerY), true, MiniMapTileCfg{});
    }
}

// Registers the four piece templates before the dialog's own. Layout looks the pieces up by name
// when the dialog is shown, so they have to be registered by then.
void MiniMapDialog::RegisterTemplate() {
    engine::Template::Register(kItemAsset, [](engine::GameObject& root) { BuildItem(root, false); });
    engine::Template::Register(kPlayerAsset, [](engine::GameObject& root) { BuildItem(root, true); });
    engine::Template::Register(kGoodsAsset, [](engine::GameObject& root) { root.AddComponent<engine::ui::Image>(); });
    engine::Template::Register(kBandAsset, [](engine::GameObject& root) { BuildBand(root); });
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        auto* dialog = root.AddComponent<MiniMapDialog>();
        engine::GameObject* bg = Node("MiniMapBg", root);
        dialog->miniMapBg = Rect(bg);
        bg->AddComponent<engine::ui::Image>();
        dialog->bgExitBtn = Node("ExitBtn", root)->AddComponent<engine::ui::Button>();
        engine::GameObject* content = Node("Content", root);
        dialog->contentRect = Rect(content);
        // The width is only a start, as Layout replaces it; the height of 1200 is kept.
        dialog->contentRect->sizeDelta = engine::Vector2(840, 1200);
        dialog->contentRoot = content->GetTransform();
        engine::GameObject* band = Node("LandBg", root);
        dialog->isLandBg = BuildBand(*band);
        // This band is never drawn. It is kept only so that AddBand can copy its colours to each
        // new band.
        band->SetActive(false);
    });
}

}  // namespace CoreGamePlay::Peripheral::View::MiniMap::Scripts
