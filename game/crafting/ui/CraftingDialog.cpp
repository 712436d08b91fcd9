/*
 * Shows one workshop's crafting queue and recipes and turns the player's gestures into crafting
 * requests. OpenCrafting registers the template and passes a context; Show looks up the element's
 * profile and crafting data and hands them to CraftingPanel::Init. The panel wires its child views
 * to its own TryCraft, TryClaim, Cancel and SpeedUp, which check the entry's state before they
 * submit anything. The panel is redrawn when an operate result arrives for its element, not by the
 * request methods themselves. Paging closes the dialog and lets the neighbouring element open its
 * own.
 */
#include "game/crafting/ui/CraftingDialog.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/kit/ui/TipManager.h"
#include "game/homeland/BuildingUpgradeButton.h"
#include "game/homeland/RegisteredEntity.h"
#include "game/crafting/ui/CraftingQueueActions.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/ElementStorageLogic.h"
#include "proto/game/response.pb.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConditionService.h"
#include "game/crafting/ui/CraftingQueuePanel.h"
#include "model/ElementConfig.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

using namespace homeland_model;

namespace {
engine::GameObject* Node(engine::Transform* parent, const char* name, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    go->SetActive(active);
    return go;
}
// Null while the event bus object or its engine bus does not exist, so callers have to check.
EventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    EngineEventBus* eb = obj ? obj->MyEventBus.Get() : nullptr;
    return eb ? eb->Bus() : nullptr;
}
// Null when the entity found under this id does not implement the opener interface.
ICraftingDialogOpener* OpenerOf(int32_t id) { return dynamic_cast<ICraftingDialogOpener*>(EntityRegistry::Find(id)); }
}  // namespace

// --- panel

CraftingPanel* CraftingPanel::Build(engine::Transform* parent, int tiles) {
    engine::GameObject* go = Node(parent, "CraftingPanel");
    auto* panel = go->AddComponent<CraftingPanel>();
    panel->craftablePanel = CraftablePanel::Build(go->GetTransform(), tiles);
    panel->recipeInfoPanel = RecipeInfoPanel::Build(go->GetTransform());
    panel->craftingQueuePanel = CraftingQueuePanel::Build(go->GetTransform());
    return panel;
}

void CraftingPanel::Awake() {
    if (EventBus* bus = Bus()) {
        // subscribed_ is set only when a bus was there, so OnDestroy undoes exactly what happened
        // here.
        bus->Subscribe<LocalOperateResultEvent>(EventHandler<LocalOperateResultEvent>(this, &CraftingPanel::OnResult));
        subscribed_ = true;
    }
}

void CraftingPanel::OnDestroy() {
    if (!subscribed_) return;
    // The handler is built again from the same object and method as in Awake, as the subscribed
    // one is not stored.
    if (EventBus* bus = Bus()) bus->Unsubscribe<LocalOperateResultEvent>(EventHandler<LocalOperateResultEvent>(this, &CraftingPanel::OnResult));
    subscribed_ = false;
}

// A response can carry several elements. The first one with this panel's id triggers a single full
// refresh, and results for other elements are ignored.
void CraftingPanel::OnResult(const LocalOperateResultEvent& e) {
    if (!e.Resp || !model_.Profile) return;
    for (const auto& d : e.Resp->resplist())
        if (d.id() == ElementId()) {
            Refresh();
            return;
        }
}

// 0 stands for a panel without a profile or basic data.
int32_t CraftingPanel::ElementId() const { return model_.Profile && model_.Profile->basic ? model_.Profile->basic->id : 0; }

void CraftingPanel::Init(CraftingPanelData model) {
    model_ = std::move(model);
    Refresh();
}

// Rebinds the child views from the current model and runs both on Init and after each matching
// result. It needs the profile and the crafting data; if either is missing the views stay as they
// are.
void CraftingPanel::Refresh() {
    if (!model_.Profile || !model_.CraftingData) return;
    engine::Ref<CraftingPanel> self(this);
    CraftingQueuePanelData queue;
    queue.ElementId = ElementId();
    queue.CraftingData = model_.CraftingData;
    // The slot's state decides what a tap means: a waiting entry is cancelled, a running one sped
    // up and a finished one claimed. Each handler checks the panel's Ref first, as the queue panel
    // stores it.
    queue.OnWaitingSlot = [self](int32_t slot) {
        if (auto* p = self.Get()) p->Cancel(slot);
    };
    queue.OnSpeedUpSlot = [self](int32_t slot) {
        if (auto* p = self.Get()) p->SpeedUp(slot);
    };
    queue.OnFinishedSlot = [self](int32_t slot) {
        if (auto* p = self.Get()) p->TryClaim(slot);
    };
    if (craftingQueuePanel) craftingQueuePanel->Init(std::move(queue));
    CraftablePanelData list;
    list.Profile = model_.Profile;
    list.OnRecipeSelected = [self](const RecipeInfo& r) {
        if (auto* p = self.Get(); p && p->recipeInfoPanel) p->recipeInfoPanel->Show(r);
    };
    list.OnCraft = [self](const CraftingItemInfo& item) {
        if (auto* p = self.Get()) p->TryCraft(item);
    };
    // While a recipe is dragged, the queue panel highlights the empty slot it can be dropped on.
    list.OnDragging = [self](bool on) {
        if (auto* p = self.Get(); p && p->craftingQueuePanel) p->craftingQueuePanel->HighlightEmptySlot(on);
    };
    list.DragGuideId = kCraftingDragStep;
    if (craftablePanel) craftablePanel->Init(std::move(list));
    // The info panel is only redrawn from the recipe it already holds; a new one reaches it
    // through OnRecipeSelected.
    if (recipeInfoPanel) recipeInfoPanel->Refresh();
}

void CraftingPanel::TryCraft(const CraftingItemInfo& item) { TryCraft(item, false); }

// Starts the recipe if the queue has a free slot, otherwise tries to free one. With maxSlotCnt 3
// and 2 entries it starts at once. With 3 entries it claims the first finished one and tries
// again, or failing that offers to speed up the first running one. If all entries are waiting,
// nothing happens.
void CraftingPanel::TryCraft(const CraftingItemInfo& item, bool retried) {
    if (!model_.CraftingData || !ConditionService::AreAllMet(item.condList)) return;
    const RecipeInfo* recipe = ElementDataExtensions::FindRecipe(item.recipeId);
    if (!recipe) return;
    const auto& queue = model_.CraftingData->slotQueue;
    if (queue.Count() < model_.CraftingData->maxSlotCnt.Value()) {
        CraftingQueueActions::StartRecipe(ElementId(), *recipe);
        return;
    }
    // TryClaim reports that a claim was submitted, not that the slot is free. This stops the retry
    // from claiming again, and so from recursing, when the queue is still full.
    if (retried) return;
    for (int32_t i = 0; i < queue.Count(); ++i)
        if (CraftingQueueActions::IsEntryInState(*model_.CraftingData, i, QueueState::Finish)) {
            if (TryClaim(i)) {
                TryCraft(item, true);
                return;
            }
            // If the first finished entry cannot be claimed, later ones are not tried and the
            // search goes on to a running entry.
            break;
        }
    for (int32_t i = 0; i < queue.Count(); ++i)
        if (CraftingQueueActions::IsEntryInState(*model_.CraftingData, i, QueueState::Crafting)) {
            engine::Ref<CraftingPanel> self(this);
            // The follow-up may run after this call has returned, when the caller's reference may
            // no longer be valid, so it shares ownership of a copy.
            auto copy = std::make_shared<CraftingItemInfo>(item);
            SpeedUp(i, [self, copy] {
                // Starts over with retried false, so this new pass may claim a finished entry to
                // make room.
                if (auto* p = self.Get()) p->TryCraft(*copy, false);
            });
            return;
        }
}

// Submits the claim of one finished entry if the storage has room for its whole output. For an
// output of 5, free space of 5 is enough, while 4 shows the warehouse tip and returns false. An
// entry in another state or without a known recipe returns false with no tip.
bool CraftingPanel::TryClaim(int32_t slot) {
    if (!model_.CraftingData || !CraftingQueueActions::IsEntryInState(*model_.CraftingData, slot, QueueState::Finish)) return false;
    const RecipeInfo* recipe = ElementDataExtensions::FindRecipe(model_.CraftingData->slotQueue[static_cast<size_t>(slot)]->recipeId);
    if (!recipe) return false;
    // Without homeland logic the free space counts as 0, so an output of one or more is refused.
    const int64_t room = HomelandContext::Logic ? HomelandContext::Logic->Storages().GetFreeSpace(CraftingQueueActions::PlayerId()) : 0;
    if (room >= recipe->outputItem.count()) {
        CraftingRequests::ClaimCrafting(ElementId(), slot, 1);
        return true;
    }
    TipManager::ShowTip(engine::Localization::Get("label_homeland_warehouse_full"));
    return false;
}

// Only waiting entries can be cancelled; for a running or finished one the call does nothing.
void CraftingPanel::Cancel(int32_t slot) {
    if (!model_.CraftingData || !CraftingQueueActions::IsEntryInState(*model_.CraftingData, slot, QueueState::Waiting)) return;
    if (!ElementDataExtensions::FindRecipe(model_.CraftingData->slotQueue[static_cast<size_t>(slot)]->recipeId)) return;
    CraftingRequests::CancelCrafting(ElementId(), slot);
}

// A tap on a slot passes no follow-up, whereas TryCraft passes its own retry to be run by the
// confirm step.
void CraftingPanel::SpeedUp(int32_t slot, std::function<void()> followUp) {
    if (model_.CraftingData) CraftingQueueActions::SpeedUpWithConfirm(ElementId(), *model_.CraftingData, slot, std::move(followUp));
}

// --- dialog

namespace {
// The building's upgrade button where the homeland registered it, else a plain node.
engine::GameObject* UpgradeNode(engine::Transform* parent) {
    // The plain node has no IBuildingUpgradeButton component, which is why Show looks for it
    // before calling Init.
    if (!engine::Template::IsRegistered(IBuildingUpgradeButton::kTemplate)) return Node(parent, "UpgradeBtn");
    engine::GameObject* go = engine::Instantiate(IBuildingUpgradeButton::kTemplate, parent);
    go->SetName("UpgradeBtn");
    return go;
}
}  // namespace

// Registers the template once; later calls return early, so OpenCrafting can call it each time.
void CraftingDialog::RegisterTemplate() {
    static constexpr const char* kName = "Dialog/CraftingDialog";
    if (engine::Template::IsRegistered(kName)) return;
    engine::Template::Register(kName, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* d = root.AddComponent<CraftingDialog>();
        d->title = Node(root.GetTransform(), "Title")->AddComponent<engine::ui::Text>();
        d->craftingPanel = CraftingPanel::Build(root.GetTransform(), kTiles);
        d->upgradeBtn = UpgradeNode(root.GetTransform());
        // Hidden until Show knows that there is more than one page.
        d->middleBtnRoot = Node(root.GetTransform(), "MiddleBtns", false);
        ui::MakeButton(*Node(d->middleBtnRoot->GetTransform(), "Left"), d, &CraftingDialog::OnClickLeft);
        ui::MakeButton(*Node(d->middleBtnRoot->GetTransform(), "Right"), d, &CraftingDialog::OnClickRight);
    });
}

// Collects the built elements of the land that can craft, in the order of elementMap. Without land
// data the result is empty.
std::vector<int32_t> CraftingDialog::LandWorkshops() {
    std::vector<int32_t> out;
    auto land = ElementDataExtensions::LandDetail();
    if (!land || !land->Data) return out;
    for (const auto& [id, data] : land->Data->elementMap) {
        std::shared_ptr<ElementInfoProfile> profile;
        if (!data || !ElementQuery::IsBuiltData(*data) || !ElementDataExtensions::TryGetProfile(id, profile) || !profile->attr) continue;
        if (!ElementDataExtensions::HasCapability(*profile->attr, public_::Capability_Crafting)) continue;
        // Page opens a neighbour through its opener, so an element without one would be a page
        // that cannot be reached.
        if (OpenerOf(id)) out.push_back(id);
    }
    return out;
}

// Fills the dialog from its context. The crafting panel is initialised only when both profile and
// crafting data are found, while the upgrade button and the paging depend on the id alone.
void CraftingDialog::Show() {
    DialogBase::Show();
    if (!dialogContext) return;
    const int32_t id = dialogContext->ElementId;
    std::shared_ptr<ElementInfoProfile> profile;
    std::shared_ptr<ElementCraftingData> data;
    const bool hasProfile = ElementDataExtensions::TryGetProfile(id, profile) && profile;
    if (hasProfile && ElementQuery::TryGetCrafting(id, data) && data && craftingPanel) craftingPanel->Init({profile, data});
    if (upgradeBtn) {
        upgradeBtn->SetActive(true);
        if (auto* button = upgradeBtn->GetComponent<IBuildingUpgradeButton>()) button->Init(id, true);
    }
    // A list given by the opener wins and keeps its order; the land is searched only when that
    // list is empty.
    pages_ = dialogContext->ElementIds.empty() ? LandWorkshops() : dialogContext->ElementIds;
    // Stays -1 when the element is not among the pages. Page copes with that: a step of 1 leads to
    // page 0, and a step of -1 gives -2 and wraps to the last page.
    index_ = -1;
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == id) {
            index_ = static_cast<int32_t>(i);
            break;
        }
    if (middleBtnRoot) middleBtnRoot->SetActive(pages_.size() > 1);
    if (hasProfile && profile->attr && title) title->text = engine::Localization::Get("name_" + profile->attr->modelId.value_or(""));
}

// Moves through the pages in a circle. With 3 pages, a step of 1 from index 2 gives 3 and wraps to
// 0, and a step of -1 from index 0 gives -1 and wraps to 2.
void CraftingDialog::Page(int step) {
    if (pages_.empty()) return;
    const int32_t n = static_cast<int32_t>(pages_.size());
    int32_t target = index_ + step;
    if (target < 0) target = n - 1;
    if (target >= n) target = 0;
    const int32_t id = pages_[static_cast<size_t>(target)];
    // The id and the page list are copied before Close, so nothing after it reads this dialog's
    // members. Passing the list on keeps the same page order in the next dialog.
    const auto pages = pages_;
    Close();
    if (ICraftingDialogOpener* opener = OpenerOf(id)) opener->OpenCraftingDialog(pages);
}

// An empty page list makes Show collect the land's workshops itself. The template has to be
// registered before ShowDialog asks for the dialog.
void OpenCrafting(int32_t elementId, std::vector<int32_t> pageElementIds, std::function<void()> onClosed) {
    CraftingDialog::RegisterTemplate();
    auto ctx = std::make_shared<CraftingDialogContext>();
    ctx->ElementId = elementId;
    ctx->ElementIds = std::move(pageElementIds);
    ctx->onCloseAction = std::move(onClosed);
    DialogUtil::ShowDialog<CraftingDialog>(ctx, DialogShowOption::kStack);
}
