#pragma once
// The phone's map app: a horizontally scrolled chart of the current land, one band per region
// between border bands, one cell per drawn tile (coloured by the mini-map configuration, the
// "icon_quest" icon at 7/9 scale on a locked tile that could already be bought), outlines where
// unlocked tiles meet locked ones, blinking cells that want attention, and the player's marker,
// which the content is scrolled to. Laid out once per showing; nothing refreshes while open.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/phone/PhoneDialog.h"

namespace engine {
class GameObject;
class Transform;
namespace tween {
class Tween;
}
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine
namespace Core::Model::WorldV2::LandConfig {
struct MiniMapTileCfg;
struct MiniMapRegionCfg;
}  // namespace Core::Model::WorldV2::LandConfig

namespace CoreGamePlay::Peripheral::View::MiniMap::Scripts {

using MiniMapTileCfg = ::Core::Model::WorldV2::LandConfig::MiniMapTileCfg;
using MiniMapRegionCfg = ::Core::Model::WorldV2::LandConfig::MiniMapRegionCfg;

// How a side bar grows to meet the up and down bars at the corners.
enum class EdgeExtend { All = 0, Up = 1, Down = 2 };

// One tile cell.
class MiniMapItemBase : public engine::Behaviour {
public:
    static constexpr float kLockedIconScale = 7.0f / 9.0f;
    engine::ui::Image* bgImage = nullptr;
    engine::ui::Image* mainIcon = nullptr;
    engine::ui::RectTransform* rect = nullptr;
    std::array<engine::ui::Image*, 4> edgeImages{};  // up, right, down, left

    virtual void StartBlink();
    virtual void Init(engine::Vector2 position, bool unlocked, const MiniMapTileCfg& cfg);
    // Shows bar i (up, right, down, left) when `shown[i]`, then lets the side bars meet the others.
    void SetOutlines(const std::array<bool, 4>& shown);
    bool Blinking() const { return blink_ != nullptr; }
    void OnDestroy() override;

    // "#RRGGBB" as a colour; any other text is black.
    static engine::Color ParseColor(std::string_view text);

private:
    std::shared_ptr<engine::tween::Tween> blink_;
};

// The player's marker: Init only places it.
class MiniMapPlayer : public MiniMapItemBase {
public:
    void Init(engine::Vector2 position, bool unlocked, const MiniMapTileCfg& cfg) override;
};

// A region's background band (or a border band).
class MiniMapRegionBg : public engine::Behaviour {
public:
    engine::ui::RectTransform* bgRect = nullptr;
    engine::ui::Image* bgImage = nullptr;
    engine::GameObject* bgContain = nullptr;
    engine::ui::Text* desc = nullptr;
    std::vector<engine::Color> colors{engine::Color(0.49f, 0.73f, 0.23f, 1.0f), engine::Color(0.42f, 0.65f, 0.2f, 1.0f)};
    engine::Color borderColor{0.0f, 0.45f, 0.97f, 1.0f};
    int32_t region = 0;  // 0: a border band
    std::vector<engine::ui::Image*> goods;
};

struct MiniMapDialogContext : DialogContext {};

class MiniMapDialog : public PhoneDialog {
public:
    static constexpr const char* kTemplate = "Dialog/MiniMapDialog";
    static constexpr const char* kItemAsset = "minimap_base_item";
    static constexpr const char* kPlayerAsset = "minimap_player_item";
    static constexpr const char* kBandAsset = "minimap_region_bg";
    static constexpr const char* kGoodsAsset = "minimap_goods_icon";  // a band's goods icon
    static constexpr float kOriginY = -604.0f;
    static constexpr float kViewWidth = 840.0f;

    engine::ui::Button* bgExitBtn = nullptr;
    engine::Transform* contentRoot = nullptr;
    engine::ui::RectTransform* contentRect = nullptr;
    MiniMapRegionBg* isLandBg = nullptr;
    engine::ui::RectTransform* miniMapBg = nullptr;
    float cellSize = 90.0f;

    void Show() override;
    void Close() override;
    void OnAppBackButton() override { CloseAction(); }

    int32_t MinColumn() const { return xMin_; }
    int32_t MaxColumn() const { return xMax_; }
    float ContentWidth() const { return width_; }
    const std::vector<MiniMapRegionBg*>& Bands() const { return bands_; }
    const std::vector<MiniMapItemBase*>& Cells() const { return cells_; }
    MiniMapPlayer* Marker() const { return marker_; }

    // The dialog and its item templates.
    static void RegisterTemplate();
    // Lays out `tiles` and `regions` (the configuration's) around the player at `player`.
    void Layout(const std::vector<std::shared_ptr<MiniMapTileCfg>>& tiles,
                const std::vector<std::shared_ptr<MiniMapRegionCfg>>& regions, engine::Vector3 player);

private:
    void CloseAction();
    void Clear();
    void AddBand(float left, float width, const MiniMapRegionCfg* region);

    int32_t xMin_ = 0, xMax_ = 0;
    float width_ = 0;
    std::vector<MiniMapRegionBg*> bands_;
    std::vector<MiniMapItemBase*> cells_;
    MiniMapPlayer* marker_ = nullptr;
};

}  // namespace CoreGamePlay::Peripheral::View::MiniMap::Scripts
