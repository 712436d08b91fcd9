#pragma once
// The animals at work: one tab per career listing the active slotted elements of that career
// with their slots, stored materials, output per hour and (careers other than 2 and 3) earnings
// per hour; two title lines sum output and earnings over every row of the tab. A tab's red dot
// tells that one of its elements could take a better or a missing animal.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "game/app/UiItemPool.h"
#include "ui/dialogs/Dialog.h"
#include "ui/lists/GridAdapterBase.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace ws_proto {
class GeneralMsgData;
}
class ElementSlotPreviewPanel;
class WareHouseTopInfoItem;

// The exchange reward of one unit of an item: the reward's item key and count.
struct WarehouseExchangeReward {
    int32_t key = 0;
    int64_t count = 0;
};

struct WarehouseItemData {
    int32_t ElementId = 0;
    std::shared_ptr<const engine::Dictionary<int32_t, WarehouseExchangeReward>> Items;  // the exchange reward of one unit per item key
    int32_t Career = 0;
    int64_t Rate = 0;   // output per hour
    int64_t Value = 0;  // earnings per hour

    // Careers 2 and 3 earn nothing.
    static bool HasProfit(int32_t career) { return career != 2 && career != 3; }
    // Rate and Value from the element's bag, storage and land; false without bag data
    // (the values stay). A revenue that is not finite counts 0.
    bool Compute();
};

class WarehouseManagementTabTitleItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::ui::Text> valueText;
    engine::Ref<engine::ui::Image> titleImage;

    // "<short number>/h" with the sprite named `sprite`.
    void Show(int64_t value, const std::string& sprite);
    void Hide();
};

class WarehouseManagementTabBtn : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> selectBtn;
    engine::Ref<engine::GameObject> unSelectBtn;
    engine::Ref<engine::ui::Image> tabImage;
    engine::Ref<engine::ui::Text> selectText;
    engine::Ref<engine::GameObject> redDot;
    std::function<void(int)> onSelect;
    int index = 0;

    void Init(int32_t career, int tabIndex, std::function<void(int)> action);
    void SetSelected(bool selected);
    void OnTabClick();
};

class WareHouseManagementItem : public engine::Behaviour, public IGridViewItem<WarehouseItemData> {
public:
    static constexpr const char* kTopItemTemplate = "Common/WareHouseTopInfoItem";
    std::string topItemPre = kTopItemTemplate;  // a stored material's icon; a bare icon when not registered
    engine::Ref<engine::Transform> itemRoot;    // the stored-material icons
    engine::Ref<ElementSlotPreviewPanel> infoPanel;
    engine::Ref<WarehouseManagementTabTitleItem> profit;
    engine::Ref<engine::ui::Text> capacity;
    engine::Ref<engine::ui::Text> elementName;
    engine::Color greyColor{0.5f, 0.5f, 0.5f, 1.0f};
    WarehouseItemData Model;
    std::optional<UiItemPool<WareHouseTopInfoItem>> topPool;  // made on first use

    void Setup(WarehouseItemData data, int itemIndex) override;
    // The stored-material icons' sprite names and whether each is white (the land holds it).
    std::vector<std::pair<std::string, bool>> Materials() const;
};

class WarehouseManagementAdapter : public GridAdapterBase<WarehouseItemData> {};

class WarehouseManagementDialog : public Dialog<> {
public:
    static constexpr const char* kTemplate = "Dialog/WarehouseManagementDialog";
    static constexpr const char* kTabTemplate = "Common/WarehouseManagementTabBtn";
    static constexpr const char* kRowTemplate = "Common/WareHouseManagementItem";

    engine::Template tabBtn;
    std::vector<int32_t> careerTypes{1, 2, 3, 4};
    engine::Ref<engine::Transform> tabBtnContent;
    engine::Ref<WarehouseManagementAdapter> warehouseAdapter;
    std::vector<engine::Ref<WarehouseManagementTabTitleItem>> titleItems;  // [0] output, [1] earnings

    std::vector<WarehouseItemData> rows;
    std::vector<engine::Ref<WarehouseManagementTabBtn>> tabButtons;
    std::optional<UiItemPool<WarehouseManagementTabBtn>> tabPool;  // copies of tabBtn, made on first use
    std::map<int32_t, std::vector<int32_t>> elementsByCareer;
    std::shared_ptr<engine::Dictionary<int32_t, WarehouseExchangeReward>> exchangeRewards;
    int32_t currentCareer = 0;

    static void RegisterTemplates();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void BuildTabs();
    void CollectExchangeRewards();
    void GroupElements();
    void OnTabSelected(int tab);
    void ShowRows();
    void RefreshTotals();
    void RefreshTabDots();
    void OnBatchResult(const ws_proto::GeneralMsgData& message);

protected:
    void Show() override;

private:
    void FillGrid();
    uint64_t subscription_ = 0;
    bool gridPending_ = false;
};
