/*
 * Runs the animal hub: a grid of the owned animals, the coin draw with its switchable draw count,
 * and the buttons to merging, management and the rarity draw. The selected draw is held as a pair,
 * `drawOptionIndex` and `drawOption`, which Select sets together and which the cost, the shine and
 * the draw button read. Item and draw events from the bus refresh the red dots and may move the
 * selection to an affordable option. A tapped cell opens the detail dialog with the grid's current
 * list, so paging there follows the grid's order.
 */
#include "game/animals/ui/AnimalListDialog.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/QuickFillUp.h"
#include "game/app/ConditionService.h"
#include "game/items/ItemKeys.h"
#include "game/gacha/ClawMachine.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuideScreens.h"
#include "game/items/ItemChangeHandler.h"
#include "game/animals/AnimalQuery.h"
#include "game/kit/UIShinyScale.h"
#include "game/activities/ActivityEvents.h"
#include "game/animals/ui/AnimalDetailDialog.h"
#include "game/animals/ui/AnimalUpgradeDialog.h"
#include "game/animals/AnimalViewData.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "game/animals/ui/NewAnimalTipDialog.h"
#include "game/animals/ui/RewardListDialog.h"
#include "game/animals/ui/WarehouseManagementDialog.h"
#include "game/items/ui/ResStars.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Animal.h"
#include "model/DrawArena.h"
#include "model/UserData.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

using DrawPtr = ClawMachine::DrawPtr;

namespace {
// Runs or stops a shine; a running loop is left as it is.
void SetShine(UIShinyScale* shine, bool on) {
    // RefreshRedDots comes here with each item change, so without the comparison the shine would
    // start over each time.
    if (!shine || on == shine->IsPlaying()) return;
    if (on)
        shine->Play();
    else
        shine->Stop();
}


// Returns a reference, so a missing list needs a static empty vector to refer to; callers then
// only test for empty, never for null. They fetch the list anew on each use, as a draw update can
// change it.
const std::vector<DrawPtr>& Options(DrawType type) {
    static const std::vector<DrawPtr> none;
    const auto* draws = ClawMachine::GetDraws(type);
    return draws ? *draws : none;
}

// The rewards of the reward-pool stage that holds the player's draw count, or null.
const std::vector<public_::Item>* PoolStage() {
    auto show = ClawMachine::GetShowConfig(DrawType::Coin);
    if (!show) return nullptr;
    const int32_t times = AnimalQuery::GetAnimalData().animalDrawTimes.Value();
    const std::vector<public_::Item>* stage = nullptr;
    // Stages are half-open ranges: with 0 to 10 and 10 to 20, a count of 9 is in the first and 10
    // in the second. If ranges overlap, the later entry wins; a count outside them leaves null.
    for (const auto& entry : show->rewardPool)
        if (entry && entry->start <= times && times < entry->end) stage = &entry->reward;
    return stage;
}

// The count is ignored, so a reward whose amount alone differs is the same reward to
// ShowNewPoolAnimals.
bool SameItem(const public_::Item& a, const public_::Item& b) { return a.id() == b.id() && a.type() == b.type(); }

engine::GameObject* Node(const char* name, engine::Transform* parent, engine::Vector2 size = {0, 0}) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
    return go;
}

// Returns the button's object rather than the button, since the callers hang red dots and texts
// under it and switch it on and off.
template <class T>
engine::GameObject* ButtonNode(const char* name, engine::Transform* parent, T* target, void (T::*method)()) {
    return ui::AddButton(*parent->GetGameObject(), name, target, method, {200, 100})->GetGameObject();
}

}  // namespace

// ---- cell

void AnimalListItem::Setup(AnimalListItemVm data, int) {
    // Stored before the lookup can return, because OnClick passes on Model and must name the
    // animal this cell was last given.
    Model = data;
    auto animal = AnimalQuery::TryGetAnimal(Model.AnimalId);
    if (!animal) return;
    if (aniName) aniName->text = ItemAssets::Name(animal->modelId);
    if (redDotNew) redDotNew->SetActive(showRedDot && AnimalQuery::IsNew(Model.AnimalId));
    // Only the return value counts, whether the animal has an element; the element itself is not
    // used.
    int32_t element = 0;
    if (deploy) deploy->SetActive(ElementQuery::TryGetAnimalElement(Model.AnimalId, element));
    if (rewardItem) rewardItem->SetItem(ItemKeys::MakeProtoItem(animal->modelId, 1));
    if (rarity) rarity->SetRarity(AnimalQuery::GetRarity(animal->modelId));
    if (stars) stars->SetStarCount(animal->star);
}

void AnimalListItem::OnClick() {
    if (OnItemClick) OnItemClick(Model);
}

// ---- grid

void AnimalListPanel::Refresh() {
    std::vector<std::shared_ptr<AnimalQuery::AnimalData>> animals;
    for (const auto& [id, animal] : AnimalQuery::GetAnimalData().animalMap)
        if (animal) animals.push_back(animal);
    items.clear();
    // The size before the push is the new entry's position: the first animal gets 0, the second 1.
    // Paging in the detail dialog relies on the index matching the place in this list.
    for (const auto& animal : AnimalQuery::SortAnimals(animals))
        items.push_back({animal->id, static_cast<int32_t>(items.size())});
    if (topText) topText->text = engine::Localization::Get("label_ui_owned") + ": " + std::to_string(items.size());
    // The grid may not have its Data yet when Refresh is called. The flag keeps the list waiting,
    // and the direct Update hands it over at once if the grid is ready; otherwise a later Update
    // does so. Several refreshes before that end in a single SetItems with the newest list.
    pending_ = true;
    Update();
}

void AnimalListPanel::Update() {
    if (pending_ && Data) {
        pending_ = false;
        SetItems(items);
    }
    GridAdapterBase<AnimalListItemVm>::Update();
}

void AnimalListPanel::InternalSetupView(GridViewsHolder<AnimalListItemVm>* holder, AnimalListItemVm model, int itemIndex) {
    // The model is a copy, so writing the position the grid is drawing does not alter the stored
    // list.
    model.Index = itemIndex;
    if (auto* cell = holder->GetViewItem<AnimalListItem>()) {
        engine::Ref<AnimalListPanel> self(this);
        // Assigned, not added: a recycled cell swaps its handler and does not gather one for each
        // time it is shown. The captured Ref lets a tap notice that the panel is gone.
        cell->OnItemClick = [self](const AnimalListItemVm& m) {
            if (!self) return;
            auto context = std::make_shared<AnimalDetailContext>();
            context->AnimalId = m.AnimalId;
            context->Index = m.Index;
            // Index and Entries have to describe the same list, since the detail dialog uses the
            // one as a position in the other.
            context->Entries = self->items;
            DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kStack, "AnimalDetailDialog");
        };
    }
    GridAdapterBase<AnimalListItemVm>::InternalSetupView(holder, model, itemIndex);
}

// ---- dialog

void AnimalListDialog::RegisterTemplates() {
    if (!engine::Template::IsRegistered(AnimalDetailDialog::kTemplate)) AnimalDetailDialog::RegisterTemplate();
    if (!engine::Template::IsRegistered(NewAnimalTipDialog::kTemplate)) NewAnimalTipDialog::RegisterTemplate();
    AnimalUpgradeDialog::RegisterTemplate();
    // The cell template goes in ahead of the dialog's, whose builder fetches it by name for the
    // grid.
    engine::Template::Register(kCellTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {200, 240};
        auto* views = Node("Views", root.GetTransform(), {200, 240});
        views->AddComponent<engine::ui::Image>();
        auto* cell = views->AddComponent<AnimalListItem>();
        views->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(cell, &AnimalListItem::OnClick);
        cell->aniName = engine::Ref<engine::ui::Text>(Node("Name", views->GetTransform(), {200, 40})->AddComponent<engine::ui::Text>());
        cell->rewardItem = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(views->GetTransform(), "Item"));
        auto* frame = Node("Rarity", views->GetTransform(), {200, 240});
        // The frame covers the whole cell, so it is left out of hit tests and a tap reaches the
        // cell's own image.
        frame->AddComponent<engine::ui::Image>()->raycastTarget = false;
        cell->rarity = engine::Ref<ResCardRarity>(frame->AddComponent<ResCardRarity>());
        // The position in the list is the rarity, starting at 0, so the names must be added in
        // this order.
        for (int32_t r = 0; r < AnimalRevealLayout::kRarities; ++r) cell->rarity->spriteNames.push_back("rarity_" + std::to_string(r));
        cell->stars = engine::Ref<ResStars>(Node("Stars", views->GetTransform(), {200, 40})->AddComponent<ResStars>());
        cell->deploy = engine::Ref<engine::GameObject>(Node("Deploy", views->GetTransform(), {40, 40}));
        cell->redDotNew = engine::Ref<engine::GameObject>(Node("New", views->GetTransform(), {20, 20}));
    });
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        auto* d = root.AddComponent<AnimalListDialog>();
        engine::Transform* t = root.GetTransform();
        auto* list = Node("Animals", t, {1000, 1200});
        auto* viewport = Node("Viewport", list->GetTransform());
        auto* vp = viewport->GetComponent<engine::ui::RectTransform>();
        // Anchors at opposite corners together with Node's default size of zero make the viewport
        // exactly as large as the list; a nonzero size would be added on top of that.
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        auto* panel = list->AddComponent<AnimalListPanel>();
        panel->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        panel->_Params.CellPrefab = engine::Template::Get(kCellTemplate);
        // Four cell widths of 250 make up the list's 1000, and each holds a view 200 wide.
        panel->_Params.cellWidth = 250;
        panel->_Params.defaultItemSize = 260;
        panel->topText = engine::Ref<engine::ui::Text>(Node("Owned", t, {400, 50})->AddComponent<engine::ui::Text>());
        d->animalListPanel = engine::Ref<AnimalListPanel>(panel);
        auto* draw = ButtonNode("Draw", t, d, &AnimalListDialog::OnButtonDrawCardClick);
        d->DrawCardBtnTrans = engine::Ref<engine::Transform>(draw->GetTransform());
        d->costView = engine::Ref<PurchaseCostView>(PurchaseCostView::Build(draw->GetTransform()));
        d->drawRedDot = engine::Ref<engine::GameObject>(Node("RedDot", draw->GetTransform(), {20, 20}));
        // The shines wait for the refresh to say whether a draw is affordable.
        auto shine = [](engine::GameObject* button) {
            auto* s = button->AddComponent<UIShinyScale>();
            s->playOnStart = false;
            s->scaleTarget = engine::Ref<engine::Transform>(button->GetTransform());
            return engine::Ref<UIShinyScale>(s);
        };
        d->uiShinyScale = shine(draw);
        auto* count = ButtonNode("DrawCount", t, d, &AnimalListDialog::OnButtonChangeDrawCount);
        // Only the switch button is hidden when there is nothing to switch to. The "x10" style
        // text below hangs on the draw button and so remains visible.
        d->drawTimesRoot = engine::Ref<engine::GameObject>(count);
        d->canDrawTimes = engine::Ref<engine::ui::Text>(Node("Text", draw->GetTransform(), {100, 40})->AddComponent<engine::ui::Text>());
        auto* upgrade = ButtonNode("Upgrade", t, d, &AnimalListDialog::OnButtonUpgradePanelOpen);
        d->upgradeRedDot = engine::Ref<engine::GameObject>(Node("RedDot", upgrade->GetTransform(), {20, 20}));
        // The draw-card guide presses the draw, the evolution guide the merge panel's button.
        MarkGuideTarget(*draw, GuideType::DrawCard, draw->GetComponent<engine::ui::Button>());
        MarkGuideTarget(*upgrade, GuideType::Evolution, upgrade->GetComponent<engine::ui::Button>());
        d->managementRedDot = engine::Ref<engine::GameObject>(
            Node("RedDot", ButtonNode("Management", t, d, &AnimalListDialog::OnButtonOpenManagement)->GetTransform(), {20, 20}));
        auto* gacha = ButtonNode("RarityDraw", t, d, &AnimalListDialog::OnButtonOpenGacha);
        d->rarityDrawBtn = engine::Ref<engine::GameObject>(gacha);
        d->rarityDrawRedDot = engine::Ref<engine::GameObject>(Node("RedDot", gacha->GetTransform(), {20, 20}));
        d->rarityUIShinyScale = shine(gacha);
    });
}

void AnimalListDialog::Awake() {
    // The bus is remembered so that OnDestroy can tell whether it is still the current one.
    // Without a bus the dialog works but is not refreshed by events.
    bus_ = ActivityEvents::Bus();
    if (!bus_) return;
    onItemChanged_ = EventHandler<ItemChangeEvent>(this, &AnimalListDialog::OnItemChanged);
    onDrawChanged_ = EventHandler<DrawInfoChangedEvent>(this, &AnimalListDialog::OnDrawOptionsChanged);
    bus_->Subscribe(onItemChanged_);
    bus_->Subscribe(onDrawChanged_);
}

void AnimalListDialog::OnDestroy() {
    // The remembered pointer is only compared, not used, when the bus has been replaced or is
    // gone. The handlers are members because unsubscribing takes the same ones that were
    // subscribed.
    if (!bus_ || bus_ != ActivityEvents::Bus()) return;
    bus_->Unsubscribe(onItemChanged_);
    bus_->Unsubscribe(onDrawChanged_);
}

void AnimalListDialog::Select(int32_t index) {
    const auto& options = Options(DrawType::Coin);
    // An empty list gives index 0 and a null option; the code that draws or shows a cost tests for
    // that null.
    if (options.empty()) {
        drawOptionIndex = 0;
        drawOption = nullptr;
    } else {
        // A list that shrank below the index falls back to the last option.
        drawOptionIndex = std::clamp<int32_t>(index, 0, static_cast<int32_t>(options.size()) - 1);
        drawOption = options[static_cast<size_t>(drawOptionIndex)];
    }
    // An option of ten draws reads "x10"; with no option the text is emptied.
    if (canDrawTimes) canDrawTimes->text = drawOption ? "x" + std::to_string(drawOption->drawCnt) : "";
}

void AnimalListDialog::Show() {
    DialogBase::Show();
    // Select comes first because the refreshes below read `drawOption`. RefreshCost follows
    // RefreshAll, so the selected option has the last word on the draw button's shine.
    Select(drawOptionIndex);
    RefreshAll();
    RefreshCost();
    GuideManager::TryRunStep(GuideType::DrawCard, 1);
    TryStartEvolutionGuide();
    // Taken when the dialog opens, so the stage the player already stands in is not announced;
    // only rewards of a stage reached later differ from it.
    if (const auto* stage = PoolStage()) seenPoolRewards = *stage;
}

// Runs on the return from a dialog stacked above. A draw made there can have brought the second
// animal the evolution guide waits for, moved the draw count into another pool stage and changed
// the grid, so the three are checked again.
void AnimalListDialog::OnRestore() {
    DialogBase::OnRestore();
    TryStartEvolutionGuide();
    ShowNewPoolAnimals();
    RefreshAll();
}

void AnimalListDialog::Close() {
    Dialog<AnimalListContext>::Close();
    // Closing the hub clears the marks of animals the player did not open as well, so a new dot
    // lasts for one visit at most.
    AnimalQuery::ClearAllNewMarks();
    // This event goes out on EventBusObj's bus, reached separately from `bus_`; either the object
    // or its bus can be absent, and then nothing is published.
    if (EventBusObj* obj = EventBusObj::Instance(); obj && obj->MyEventBus) obj->MyEventBus->Publish(EventShowProsperityTip{});
}

void AnimalListDialog::RefreshAll() {
    RefreshRedDots();
    if (animalListPanel) animalListPanel->Refresh();
    if (rarityDrawBtn) rarityDrawBtn->SetActive(ModuleUnlock::IsModuleUnlocked(ModuleType::CaptureGacha));
    // Comes after the red dots because it may select another option and refresh the cost, which
    // sets the draw button's shine again.
    RefreshDrawCountSwitch();
}

void AnimalListDialog::TryStartEvolutionGuide() {
    int owned = 0;
    for (const auto& [id, animal] : AnimalQuery::GetAnimalData().animalMap)
        if (animal && animal->modelId == kEvolutionModel) ++owned;
    // One animal of the model is not enough: the guide leads to the merge panel and starts from
    // two.
    if (owned > 1) GuideManager::TryRunStep(GuideType::Evolution, 1);
}

void AnimalListDialog::ShowNewPoolAnimals() {
    const auto* stage = PoolStage();
    if (!stage) return;
    std::vector<public_::Item> fresh;
    // With {A, B} seen and a stage of {B, C}, only C is fresh. The seen list then becomes {B, C},
    // not the union, so A would count as new again if a later stage brought it back.
    for (const auto& reward : *stage)
        if (std::none_of(seenPoolRewards.begin(), seenPoolRewards.end(), [&](const public_::Item& seen) { return SameItem(seen, reward); }))
            fresh.push_back(reward);
    if (fresh.empty()) return;
    auto context = std::make_shared<NewAnimalTipContext>();
    context->Items = std::move(fresh);
    context->FlyTarget = DrawCardBtnTrans;
    // Updated before the tip is shown, so the next restore finds nothing fresh and does not repeat
    // it.
    seenPoolRewards = *stage;
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::ignoreQueue, "NewAnimalTipDialog");
}

void AnimalListDialog::RefreshCost() {
    // Starts as true because an option without costs can always be drawn. Otherwise the first cost
    // is the one shown and compared, as in the draw button's handler.
    bool shine = true;
    if (drawOption && !drawOption->costs.empty()) {
        const auto& cost = drawOption->costs.front();
        if (costView) costView->Show(cost);
        shine = ItemStorageAccess::GetCount(ItemKeys::KeyOf(cost)) >= cost.count();
    } else if (costView) {
        costView->Show(public_::Item());
    }
    // Here the flag stands for the selected option, while RefreshRedDots sets it when some coin
    // draw is affordable. Whichever ran last decides, so the order of the two calls matters.
    drawShine = shine;
    SetShine(uiShinyScale.Get(), drawShine);
}

void AnimalListDialog::OnButtonDrawCardClick() {
    // Selects the same index again, to draw from the list as it is now and not from an option kept
    // since an earlier refresh.
    Select(drawOptionIndex);
    if (!drawOption) {
        engine::Log::Warning("animals: no draw to make");
        return;
    }
    if (!drawOption->costs.empty()) {
        const auto& cost = drawOption->costs.front();
        const int32_t key = ItemKeys::KeyOf(cost);
        const int64_t held = ItemStorageAccess::GetCount(key);
        if (held < cost.count()) {
            // Asks only for the shortfall: with a cost of 10 and 7 held, 3 are missing. The tap
            // ends here without a draw, and another tap is needed once the items are there.
            QuickFillUp::FillUp(key, cost.count() - held);
            return;
        }
    }
    // A single draw gets the reveal of one animal, a larger one the list of rewards. Their
    // templates are registered on first use unless that has already happened.
    if (drawOption->drawCnt == 1) {
        if (!engine::Template::IsRegistered("Dialog/DrawCardResultDialog")) DrawCardResultDialog::RegisterTemplate();
        auto context = std::make_shared<DrawResultContext>();
        context->ResultEvent = kResultEvent;
        // The animal is not drawn yet, so there is no rarity to pass.
        context->Rarity = AnimalRarity::None;
        DialogUtil::ShowDialog<DrawCardResultDialog>(context, DialogShowOption::kStack);
    } else {
        if (!engine::Template::IsRegistered("Dialog/RewardListDialog")) RewardListDialog::RegisterTemplate();
        auto context = std::make_shared<AnimalRewardListContext>();
        context->ResultEvent = kResultEvent;
        context->Title = engine::Localization::Get("label_ui_draw_result_title");
        DialogUtil::ShowDialog<RewardListDialog>(context, DialogShowOption::kStack);
    }
    // Sent last, when the dialog is already open and has been told by ResultEvent which event
    // brings the result; the other order could let the result arrive with no dialog waiting for
    // it.
    ClawMachine::RequestRandomReward(drawOption->drawId);
}

void AnimalListDialog::OnButtonChangeDrawCount() {
    const auto& options = Options(DrawType::Coin);
    if (options.empty()) return;
    // Steps through the options in a ring: with three, index 2 goes back to 0. If the next one
    // cannot be paid for, the step goes to 0 as well, without trying those after it.
    int32_t next = (drawOptionIndex + 1) % static_cast<int32_t>(options.size());
    if (!ClawMachine::IsAffordable(options[static_cast<size_t>(next)])) next = 0;
    Select(next);
    RefreshCost();
}

void AnimalListDialog::RefreshDrawCountSwitch() {
    const auto& options = Options(DrawType::Coin);
    const auto affordable = std::count_if(options.begin(), options.end(), [](const DrawPtr& d) { return ClawMachine::IsAffordable(d); });
    // With one affordable option or none, the switch would have nowhere to go.
    if (drawTimesRoot) drawTimesRoot->SetActive(affordable > 1);
    // Brings the index back within the list before the loop below uses it as a subscript.
    Select(drawOptionIndex);
    if (!drawOption || ClawMachine::IsAffordable(drawOption)) return;
    int32_t pick = 0;
    // Searches downwards from the selected option, so the choice falls to the nearest affordable
    // one before it: from 2, option 1 is tried before 0. Options after it are not considered, and
    // if none fits the first is selected.
    for (int32_t i = drawOptionIndex; i >= 0; --i)
        if (ClawMachine::IsAffordable(options[static_cast<size_t>(i)])) {
            pick = i;
            break;
        }
    Select(pick);
    RefreshCost();
}

void AnimalListDialog::RefreshRedDots() {
    // True if some coin draw is affordable, even when the selected one is not.
    drawShine = ClawMachine::HasAffordableDraw(DrawType::Coin);
    if (drawRedDot) drawRedDot->SetActive(drawShine);
    SetShine(uiShinyScale.Get(), drawShine);
    if (upgradeRedDot) upgradeRedDot->SetActive(AnimalQuery::HasMergeableAnimals());
    if (managementRedDot) managementRedDot->SetActive(AnimalQuery::HasSlotImprovement());
    rarityShine = ClawMachine::HasAffordableDraw(DrawType::Rare);
    if (rarityDrawRedDot) rarityDrawRedDot->SetActive(rarityShine);
    SetShine(rarityUIShinyScale.Get(), rarityShine);
}

void AnimalListDialog::OnItemChanged(const ItemChangeEvent& e) {
    RefreshRedDots();
    // Only changes from this source may move the selection; after others the dots are refreshed
    // and the chosen draw count stays.
    if (e.info.source() == "random.claw.animal") RefreshDrawCountSwitch();
}

void AnimalListDialog::OnDrawOptionsChanged(const DrawInfoChangedEvent&) {
    // The update can bring new option objects in another order, so the selected draw is found
    // again by its id and not by its index.
    if (!drawOption) return;
    const int32_t id = drawOption->drawId;
    const auto& options = Options(DrawType::Coin);
    // Counts down with an unsigned index: the test comes before the decrement, so three options
    // are visited as 2, 1, 0 and an empty list not at all. If an id occurs twice, the last one is
    // taken.
    for (size_t i = options.size(); i-- > 0;)
        if (options[i] && options[i]->drawId == id) {
            drawOption = options[i];
            drawOptionIndex = static_cast<int32_t>(i);
            break;
        }
    RefreshCost();
    // If the id is no longer listed, the loop changed nothing; the Select in here then puts the
    // old index within the new list and takes the option found there.
    RefreshDrawCountSwitch();
}

// Opened by name alone, which relies on RegisterTemplates having registered the upgrade dialog;
// the management dialog below is registered when first opened.
void AnimalListDialog::OnButtonUpgradePanelOpen() { DialogUtil::ShowDialog<DialogBase>(nullptr, DialogShowOption::kStack, "AnimalUpgradeDialog"); }

void AnimalListDialog::OnButtonOpenManagement() {
    if (!engine::Template::IsRegistered(WarehouseManagementDialog::kTemplate)) WarehouseManagementDialog::RegisterTemplates();
    DialogUtil::ShowDialog<WarehouseManagementDialog>(nullptr, DialogShowOption::kStack);
}

// RefreshAll shows the button for this only while the CaptureGacha module is unlocked.
void AnimalListDialog::OnButtonOpenGacha() { DialogUtil::ShowDialog<DialogBase>(nullptr, DialogShowOption::kStack, "CaptureGachaDialog"); }
