/*
 * Lists the built elements of one career at a time, with their stored materials, capacity and
 * hourly figures, under a row of career tabs. Show gathers the exchange rewards and groups the
 * elements by career; choosing a tab then turns one group into row models, passes them to the grid
 * and sums them for the two titles. The models in rows are the shared state: the grid draws from
 * them and the totals read them, so ShowRows has to run before RefreshTotals. A batch answer that
 * touches slots repeats these steps for the current tab.
 */
#include "game/animals/ui/WarehouseManagementDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/GameMessageRouter.h"
#include "game/animals/AnimalQuery.h"
#include "game/homeland/ui/ElementSlotDialogs.h"
#include "game/storage/ui/WareHouseTopInfo.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

namespace {

// Used for both subscribing and unsubscribing, which must name the same event.
constexpr const char* kBatchEvent = "element.operate.batch.v2";
constexpr int32_t kCoinKey = 101;

// Borrowed pointer into the shared land detail, null while there is none; callers fetch it anew
// instead of storing it.
homeland_model::LandDetailData* Land() {
    const auto& d = HomelandContext::LandDetail;
    return d && d->Data ? d->Data.get() : nullptr;
}

std::shared_ptr<engine::ui::Sprite> SpriteNamed(const std::string& name) {
    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->name = name;
    return sprite;
}

// Adds the RectTransform itself, so callers can fetch that component straight away, as the dialog
// template does for its viewport.
engine::GameObject* Node(const char* name, engine::Transform* parent, engine::Vector2 size = {0, 0}) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
    return go;
}

WarehouseManagementTabTitleItem* Title(const char* name, engine::Transform* parent) {
    auto* go = Node(name, parent, {300, 60});
    auto* title = go->AddComponent<WarehouseManagementTabTitleItem>();
    // The title's root is its own object, so Hide switches off the icon and the value together.
    title->root = engine::Ref<engine::GameObject>(go);
    title->titleImage = engine::Ref<engine::ui::Image>(Node("Icon", go->GetTransform(), {50, 50})->AddComponent<engine::ui::Image>());
    title->valueText = engine::Ref<engine::ui::Text>(Node("Value", go->GetTransform(), {200, 50})->AddComponent<engine::ui::Text>());
    return title;
}

// A stored material's icon: the item's icon, no count.
void FillTopItem(engine::GameObject& go) {
    go.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {80, 80};
    go.AddComponent<WareHouseTopInfoItem>()->resIcon = go.AddComponent<engine::ui::Image>();
}

// Builds the same icon as the registered template, since both go through FillTopItem. Setup hands
// it to the icon pool along with topItemPre.
WareHouseTopInfoItem* BareTopItem(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("WareHouseTopInfoItem", parent);
    FillTopItem(*go);
    return go->GetComponent<WareHouseTopInfoItem>();
}

}  // namespace

// ---- row model

bool WarehouseItemData::Compute() {
    // Returns false only when the element has no bag, and then leaves Rate and Value untouched. A
    // career without profit, or missing storage or land data, still returns true, with Rate set
    // and Value 0.
    std::shared_ptr<homeland_model::ElementBagData> bag;
    if (!ElementQuery::TryGetBag(ElementId, bag) || !bag) return false;
    const float revenue = bag->revenue.Value();
    // Converting NaN or infinity to an integer is undefined, so such a revenue counts as 0. Other
    // values lose their fraction: 12.9 becomes 12.
    Rate = std::isfinite(revenue) ? static_cast<int64_t>(revenue) : 0;
    Value = 0;
    if (!HasProfit(Career)) return true;
    const homeland_model::ElementInfoProfile* profile = ElementDataExtensions::FindProfile(ElementId);
    const auto* land = Land();
    if (!profile || !profile->attr || !profile->attr->storage || !land) return true;
    // The element's storable materials that its land offers.
    int64_t sum = 0, keys = 0;
    for (int32_t key : profile->attr->storage->storageItems) {
        // A material the land does not offer is left out of both the sum and the count, so it does
        // not pull the average down.
        if (!land->resMap.ContainsKey(key)) continue;
        // Counted before the reward lookup: an offered material without an exchange reward adds 0
        // to the sum but still lowers the average.
        ++keys;
        if (Items)
            if (const auto* reward = Items->Find(key)) sum += reward->count;
    }
    // The average is taken first, in whole numbers, and then multiplied. With rewards of 5 and
    // none, sum is 5 and keys is 2, so the average is 2, and a Rate of 10 gives 20, not 25. The
    // check also keeps the division from running with no keys.
    if (keys > 0) Value = sum / keys * Rate;
    return true;
}

// ---- titles and tabs

void WarehouseManagementTabTitleItem::Show(int64_t value, const std::string& sprite) {
    // Switches the title back on, since an earlier career may have hidden it.
    if (root) root->SetActive(true);
    if (valueText) valueText->text = ItemAssets::ShortNumber(value) + "/h";
    if (titleImage) titleImage->sprite = SpriteNamed(sprite);
}

void WarehouseManagementTabTitleItem::Hide() {
    if (root) root->SetActive(false);
}

// Puts the button into a known state, unselected and without a dot, because BuildTabs runs on each
// Show. The dialog sets the selection and the dots afterwards, so Init must come before both.
void WarehouseManagementTabBtn::Init(int32_t career, int tabIndex, std::function<void(int)> action) {
    SetSelected(false);
    if (redDot) redDot->SetActive(false);
    if (tabImage) tabImage->sprite = SpriteNamed("Icon_Careers_Tab_" + std::to_string(career));
    onSelect = std::move(action);
    index = tabIndex;
}

void WarehouseManagementTabBtn::SetSelected(bool selected) {
    if (selectBtn) selectBtn->SetActive(selected);
    if (unSelectBtn) unSelectBtn->SetActive(!selected);
}

void WarehouseManagementTabBtn::OnTabClick() {
    // Reports the position given to Init, which is the tab's index in careerTypes and not the
    // career number.
    if (onSelect) onSelect(index);
}

// ---- row view

void WareHouseManagementItem::Setup(WarehouseItemData data, int) {
    // The row keeps its own copy of the model and computes it again further down, so the figures
    // drawn come from the bag at drawing time.
    Model = std::move(data);
    const homeland_model::ElementInfoProfile* profile = ElementDataExtensions::FindProfile(Model.ElementId);
    if (elementName) elementName->text = std::to_string(Model.ElementId);
    if (itemRoot) {
        // Created on the first Setup and kept for later ones, so topItemPre has to be set before
        // the first row is shown.
        if (!topPool) topPool.emplace(topItemPre, &BareTopItem);
        const auto* land = Land();
        const bool stores = profile && profile->attr && profile->attr->storage;
        // An element without storage asks for 0 icons instead of skipping the call, so the pool
        // gets the right count for whichever element the row now shows.
        const auto icons = topPool->TakeMany(stores ? size_t(profile->attr->storage->storageItems.Count()) : 0, itemRoot.Get());
        size_t i = 0;
        if (stores)
            for (int32_t key : profile->attr->storage->storageItems) {
                // Stops when the pool gave fewer icons than there are materials, which keeps the
                // index inside the list.
                if (i == icons.size()) break;
                WareHouseTopInfoItem* icon = icons[i++];
                icon->SetItem(key);
                // White marks a material the land offers; the rest get greyColor, and with no land
                // loaded that is all of them. Materials() reads this tint back.
                if (auto* image = icon->Icon()) image->color = land && land->resMap.ContainsKey(key) ? engine::Color{1, 1, 1, 1} : greyColor;
            }
    }
    if (infoPanel) infoPanel->Init(Model.ElementId);
    // Without a bag the method ends here: name, icons and info panel are already updated, while
    // the capacity and profit views keep what they showed before.
    if (!Model.Compute()) return;
    if (capacity) capacity->text = std::to_string(ElementStorageLogic().GetCapacity(Model.ElementId));
    if (!profit) return;
    if (WarehouseItemData::HasProfit(Model.Career))
        profit->Show(Model.Value, ItemAssets::IconKey(kCoinKey, IconStyle::outline));
    else
        profit->Hide();
}

std::vector<std::pair<std::string, bool>> WareHouseManagementItem::Materials() const {
    std::vector<std::pair<std::string, bool>> out;
    if (!topPool) return out;
    // The flag is true for an icon tinted exactly white, so it depends on Setup using that same
    // colour for offered materials.
    for (WareHouseTopInfoItem* item : topPool->Taken())
        if (auto* image = item->Icon()) out.emplace_back(image->sprite ? image->sprite->name : "", image->color == engine::Color{1, 1, 1, 1});
    return out;
}

// ---- dialog

void WarehouseManagementDialog::RegisterTemplates() {
    // The dialog's builder further down looks up the tab and row templates by name, so they are
    // registered ahead of it.
    engine::Template::Register(kTabTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {160, 100};
        root.AddComponent<engine::ui::Image>();
        auto* tab = root.AddComponent<WarehouseManagementTabBtn>();
        root.AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(tab, &WarehouseManagementTabBtn::OnTabClick);
        tab->selectBtn = engine::Ref<engine::GameObject>(Node("Selected", root.GetTransform(), {160, 100}));
        tab->unSelectBtn = engine::Ref<engine::GameObject>(Node("Unselected", root.GetTransform(), {160, 100}));
        tab->tabImage = engine::Ref<engine::ui::Image>(Node("Icon", root.GetTransform(), {60, 60})->AddComponent<engine::ui::Image>());
        // Placed under the selected-state object, so the text shows and hides with it; selectBtn
        // must therefore be assigned first.
        tab->selectText = engine::Ref<engine::ui::Text>(Node("Text", tab->selectBtn->GetTransform())->AddComponent<engine::ui::Text>());
        tab->redDot = engine::Ref<engine::GameObject>(Node("RedDot", root.GetTransform(), {20, 20}));
    });
    engine::Template::Register(WareHouseManagementItem::kTopItemTemplate, FillTopItem);
    engine::Template::Register(kRowTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {900, 300};
        // The row component sits on this child and not on the template's root, so a lookup on the
        // root object alone does not find it.
        auto* views = Node("Views", root.GetTransform(), {900, 300});
        auto* row = views->AddComponent<WareHouseManagementItem>();
        row->elementName = engine::Ref<engine::ui::Text>(Node("Name", views->GetTransform(), {300, 50})->AddComponent<engine::ui::Text>());
        row->itemRoot = engine::Ref<engine::Transform>(Node("Materials", views->GetTransform(), {400, 80})->GetTransform());
        row->capacity = engine::Ref<engine::ui::Text>(Node("Capacity", views->GetTransform(), {200, 50})->AddComponent<engine::ui::Text>());
        row->profit = engine::Ref<WarehouseManagementTabTitleItem>(Title("Profit", views->GetTransform()));
        row->infoPanel = engine::Ref<ElementSlotPreviewPanel>(ElementSlotPreviewPanel::Build(views->GetTransform()));
    });
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        auto* d = root.AddComponent<WarehouseManagementDialog>();
        d->tabBtn = engine::Template::Get(kTabTemplate);
        d->tabBtnContent = engine::Ref<engine::Transform>(Node("Tabs", root.GetTransform(), {1000, 100})->GetTransform());
        auto* titles = Node("Titles", root.GetTransform(), {1000, 60});
        // The order matters: RefreshTotals writes the revenue to entry 0 and the profit to entry
        // 1.
        d->titleItems = {engine::Ref<WarehouseManagementTabTitleItem>(Title("Output", titles->GetTransform())),
                         engine::Ref<WarehouseManagementTabTitleItem>(Title("Earnings", titles->GetTransform()))};
        auto* list = Node("Rows", root.GetTransform(), {900, 1500});
        auto* viewport = Node("Viewport", list->GetTransform());
        auto* vp = viewport->GetComponent<engine::ui::RectTransform>();
        // Stretched anchors together with Node's zero size make the viewport fill the list, 900 by
        // 1500.
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        auto* grid = list->AddComponent<WarehouseManagementAdapter>();
        grid->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        grid->_Params.CellPrefab = engine::Template::Get(kRowTemplate);
        // One cell per group gives a single column; with 300 high rows, about five fit into the
        // 1500 high viewport.
        grid->_Params.maxCellsPerGroup = 1;
        grid->_Params.cellWidth = 900;
        grid->_Params.defaultItemSize = 300;
        d->warehouseAdapter = engine::Ref<WarehouseManagementAdapter>(grid);
    });
}

void WarehouseManagementDialog::Awake() {
    // The handler holds a Ref, so a message that arrives after the dialog is gone does nothing.
    // The subscription lasts from Awake to OnDestroy, however often Show runs.
    engine::Ref<WarehouseManagementDialog> self(this);
    subscription_ = GameMessageRouter::Instance().Subscribe(kBatchEvent, [self](const ws_proto::GeneralMsgData& m) {
        if (self) self->OnBatchResult(m);
    });
}

void WarehouseManagementDialog::OnDestroy() { GameMessageRouter::Instance().Unsubscribe(kBatchEvent, subscription_); }

void WarehouseManagementDialog::Show() {
    DialogBase::Show();
    // The tabs must exist before one is selected, and the rewards and groups must be ready because
    // selecting a tab computes its rows from them. The dots need both the buttons and the groups,
    // so they come last.
    BuildTabs();
    CollectExchangeRewards();
    GroupElements();
    OnTabSelected(0);
    RefreshTabDots();
}

void WarehouseManagementDialog::BuildTabs() {
    tabButtons.clear();
    // Without a template there are no buttons, but Show still selects index 0, so the first
    // career's rows appear anyway.
    if (!tabBtn.IsValid()) return;
    // The pool is made once and its builder keeps a copy of tabBtn, so assigning another template
    // later does not affect it.
    if (!tabPool)
        tabPool.emplace([original = tabBtn](engine::Transform* parent) -> WarehouseManagementTabBtn* {
            engine::GameObject* go = engine::Instantiate(original, parent);
            if (auto* tab = go->GetComponent<WarehouseManagementTabBtn>()) return tab;
            engine::Log::Warning("warehouse tabs: template '" + original.Name() + "' has no tab button");
            // An instance without the tab component is of no use here and is destroyed at once, so
            // that it does not stay behind under the tab bar.
            engine::DestroyImmediate(go);
            return nullptr;
        });
    const auto tabs = tabPool->TakeMany(careerTypes.size(), tabBtnContent ? tabBtnContent.Get() : GetTransform());
    for (size_t i = 0; i < tabs.size(); ++i) {
        WarehouseManagementTabBtn* tab = tabs[i];
        engine::Ref<WarehouseManagementDialog> self(this);
        tab->Init(careerTypes[i], static_cast<int>(i), [self](int index) {
            if (self) self->OnTabSelected(index);
        });
        tabButtons.emplace_back(tab);
    }
}

void WarehouseManagementDialog::CollectExchangeRewards() {
    // A new dictionary replaces the old one instead of clearing it, because row models share the
    // pointer and earlier ones may still be reading it.
    exchangeRewards = std::make_shared<engine::Dictionary<int32_t, WarehouseExchangeReward>>();
    const auto& land = HomelandContext::LandDetail;
    if (!land) return;
    for (const auto& [id, profile] : land->ElementProfiles) {
        if (!profile || !profile->attr || !profile->attr->exchange) continue;
        // Rewards are filed by exchange id, which Compute looks up with the storage material's
        // key. The reward's own key joins type and id: type 1 with id 20 gives 1 + 20 * 100 =
        // 2001.
        for (const auto& entry : profile->attr->exchange->exchangeInventory)
            if (entry && entry->exchangeReward)
                exchangeRewards->Set(entry->exchangeId, {entry->exchangeReward->type() + entry->exchangeReward->id() * 100,
                                                        entry->exchangeReward->count()});
    }
}

void WarehouseManagementDialog::GroupElements() {
    elementsByCareer.clear();
    const auto* land = Land();
    if (!land) return;
    for (const auto& [id, slots] : land->elementSlotMap) {
        const homeland_model::ElementInfoProfile* profile = ElementDataExtensions::FindProfile(id);
        // An element needs slot data, a profile with attributes and a finished building to be
        // listed; failing one of these, it appears under no tab and adds nothing to the totals or
        // dots.
        if (!slots || !profile || !profile->attr || !ElementQuery::IsBuilt(id)) continue;
        elementsByCareer[profile->attr->effectCareer].push_back(id);
    }
}

void WarehouseManagementDialog::OnTabSelected(int tab) {
    for (size_t i = 0; i < tabButtons.size(); ++i)
        if (tabButtons[i]) tabButtons[i]->SetSelected(static_cast<int>(i) == tab);
    // An index outside careerTypes, such as -1, leaves all buttons unselected and sets the career
    // to 0.
    currentCareer = tab >= 0 && static_cast<size_t>(tab) < careerTypes.size() ? careerTypes[static_cast<size_t>(tab)] : 0;
    ShowRows();
    RefreshTotals();
}

void WarehouseManagementDialog::ShowRows() {
    rows.clear();
    // Looked up with find, so a career without elements gives an empty list and does not add an
    // empty group to the map.
    if (auto it = elementsByCareer.find(currentCareer); it != elementsByCareer.end()) {
        // Sorts a copy by id, which gives the rows a fixed order whatever order the land's slot
        // map is walked in.
        std::vector<int32_t> ids = it->second;
        std::sort(ids.begin(), ids.end());
        for (int32_t id : ids) {
            WarehouseItemData row;
            row.ElementId = id;
            row.Items = exchangeRewards;
            row.Career = currentCareer;
            // The result is ignored on purpose of the list: an element without a bag still gets
            // its row.
            row.Compute();  // the totals count rows the grid has not drawn
            rows.push_back(std::move(row));
        }
    }
    // Set before the attempt, so that if the grid is not ready the request survives and Update
    // tries again on later frames.
    gridPending_ = true;
    FillGrid();
}

void WarehouseManagementDialog::FillGrid() {
    if (!warehouseAdapter) {
        // With no grid there is nothing to wait for; clearing the flag stops Update from retrying
        // each frame.
        gridPending_ = false;
        return;
    }
    if (!warehouseAdapter->Data) return;  // the grid starts with the next frame
    gridPending_ = false;
    warehouseAdapter->SetItems(rows);
    // Returns to the top on each refill, so a batch answer that rebuilds the rows also resets the
    // scroll position.
    if (!rows.empty()) warehouseAdapter->SetScrollOffset(0);
}

void WarehouseManagementDialog::Update() {
    if (gridPending_) FillGrid();
}

void WarehouseManagementDialog::RefreshTotals() {
    // Sums the models and not the drawn cells, so rows scrolled out of view count too. With no
    // rows both totals are 0.
    int64_t revenue = 0, profit = 0;
    for (const auto& row : rows) {
        revenue += row.Rate;
        profit += row.Value;
    }
    if (!titleItems.empty() && titleItems[0])
        titleItems[0]->Show(revenue, "Icon_Careers_" + std::to_string(currentCareer) + "_outline");
    if (titleItems.size() < 2 || !titleItems[1]) return;
    if (!WarehouseItemData::HasProfit(currentCareer)) {
        titleItems[1]->Hide();
        return;
    }
    // The earnings icon comes from the first reward the dictionary yields, whichever tab is open;
    // the key stays 0 when there are no rewards.
    int32_t first = 0;
    if (exchangeRewards)
        for (const auto& [key, reward] : *exchangeRewards) {
            first = reward.key;
            break;
        }
    titleItems[1]->Show(profit, ItemAssets::IconKey(first, IconStyle::outline));
}

void WarehouseManagementDialog::RefreshTabDots() {
    // Bounded by both lists, since there can be fewer buttons than careers, for instance when the
    // tab template is missing.
    for (size_t i = 0; i < tabButtons.size() && i < careerTypes.size(); ++i) {
        if (!tabButtons[i] || !tabButtons[i]->redDot) continue;
        bool dot = false;
        if (auto it = elementsByCareer.find(careerTypes[i]); it != elementsByCareer.end())
            for (int32_t id : it->second) dot = dot || AnimalQuery::CanImproveSlot(id);
        tabButtons[i]->redDot->SetActive(dot);
    }
}

void WarehouseManagementDialog::OnBatchResult(const ws_proto::GeneralMsgData& message) {
    response::ElementOperateBatchResp batch;
    if (!batch.ParseFromString(message.data())) {
        engine::Log::Warning("warehouse: an element answer that does not decode; ignored");
        return;
    }
    // One answer can carry several operations; a single slot unlock or slot update among them is
    // enough to refresh, and other kinds leave the view alone.
    bool slots = false;
    for (const auto& resp : batch.resplist())
        slots = slots || resp.behavior() == public_::ElementOperateSlotUnlock || resp.behavior() == public_::ElementOperateSlotUpdate;
    if (!slots) return;
    // Computes the rows again from the current bags but reuses the groups and rewards gathered in
    // Show, and stays on the open tab.
    ShowRows();
    RefreshTotals();
    RefreshTabDots();
}
