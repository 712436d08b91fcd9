/*
 * Lets the player choose a gender and a head picture in two grids and hands the choice to the
 * caller's callback. Show seeds the selection from the account's head and the context's gender,
 * then builds an item for each option. The items carry lambdas that read the selection live, so a
 * pick changes one field and Refresh redraws the cells without rebuilding the lists. Items reach
 * the grids through FillGrids, which Update retries until both grids can take them. A change of
 * the head list rebuilds the head items and goes through the same wait.
 */
#include "game/account/ui/PersonalizationDialog.h"

#include "data/observables/ObservableProperty.h"
#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/kit/ui/TipManager.h"
#include "game/app/GameData.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/account/ui/GenderSelectItem.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/settings/ui/AvatarSelectDialog.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "ui/lists/RankAdapters.h"
#include "ui/widgets/ButtonNode.h"

namespace {

// The default zero size suits a node whose anchors are stretched afterwards, like the viewport in
// Grid.
engine::GameObject* Node(const char* name, engine::GameObject& parent, engine::Vector2 size = {0, 0}) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
    return go;
}

// A button object whose click calls `method` of the dialog.
engine::GameObject* ButtonNode(const char* name, engine::GameObject& parent, PersonalizationDialog* dialog,
                               void (PersonalizationDialog::*method)()) {
    return ui::AddButton(parent, name, dialog, method, {240, 90})->GetGameObject();
}

// Cells are laid out as squares from the grid's width: 720 wide with 4 per row gives 720 / 4 = 180
// for both cellWidth and defaultItemSize, which matches the size the gender cell's template sets.
// perRow must be above zero.
EventsBasicGridAdapter* Grid(const char* name, engine::GameObject& parent, engine::Vector2 size, const char* cell, int perRow) {
    auto* go = Node(name, parent, size);
    auto* viewport = Node("Viewport", *go);
    auto* vp = viewport->GetComponent<engine::ui::RectTransform>();
    // Anchors from corner to corner, together with the zero sizeDelta from Node, make the viewport
    // fill the grid's own rectangle.
    vp->anchorMin = {0, 0};
    vp->anchorMax = {1, 1};
    auto* grid = go->AddComponent<EventsBasicGridAdapter>();
    grid->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
    grid->_Params.CellPrefab = engine::Template::Get(cell);
    grid->_Params.maxCellsPerGroup = perRow;
    grid->_Params.cellWidth = size.x / static_cast<float>(perRow);
    grid->_Params.defaultItemSize = size.x / static_cast<float>(perRow);
    return grid;
}

// Wraps a copy of each option in a shared record for the grid adapter. The branch is picked at
// compile time: a GenderItemData goes into GenderOptionData, and any other type has to fit
// ProfileChoiceData.
template <class T>
std::vector<RankDataPtr> AsData(const std::vector<T>& items) {
    std::vector<RankDataPtr> out;
    out.reserve(items.size());
    for (const T& item : items) {
        if constexpr (std::is_same_v<T, GenderItemData>) {
            auto d = std::make_shared<GenderOptionData>();
            d->Option = item;
            out.push_back(std::move(d));
        } else {
            auto d = std::make_shared<ProfileChoiceData>();
            d->Option = item;
            out.push_back(std::move(d));
        }
    }
    return out;
}

}  // namespace

// Makes a dialog without grids and with plain objects in place of the buttons. FillGrids and
// Refresh accept null grids, so showing and picking work on it as well.
PersonalizationDialog* PersonalizationDialog::Build(engine::GameObject* root) {
    auto* d = root->AddComponent<PersonalizationDialog>();
    d->saveBtn = engine::GameObject::Create("saveBtn", root->GetTransform());
    d->saveCloseBtn = engine::GameObject::Create("saveCloseBtn", root->GetTransform());
    return d;
}

// The cell templates are registered ahead of the dialog's own, because the dialog's factory passes
// their names to Grid, which looks them up with Template::Get.
void PersonalizationDialog::RegisterTemplate() {
    AvatarSelectDialog::RegisterTemplates();  // the head cell
    engine::Template::Register(kGenderCell, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {180, 180};
        auto* cell = root.AddComponent<GenderSelectItem>();
        auto* views = Node("Views", root, {180, 180});
        cell->frameImage = engine::Ref<engine::ui::Image>(views->AddComponent<engine::ui::Image>());
        views->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(cell, &GenderSelectItem::OnItemClick);
        auto* mark = Node("Mark", *views, {60, 60});
        auto* markView = mark->AddComponent<PlayerGenderMark>();
        markView->markImage = engine::Ref<engine::ui::Image>(mark->AddComponent<engine::ui::Image>());
        cell->genderMark = engine::Ref<PlayerGenderMark>(markView);
        cell->selectMark = engine::Ref<engine::GameObject>(Node("Selected", *views));
    });
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>();
        auto* d = root.AddComponent<PersonalizationDialog>();
        d->saveBtn = engine::Ref<engine::GameObject>(ButtonNode("saveBtn", root, d, &PersonalizationDialog::SaveBtnClick));
        d->saveCloseBtn = engine::Ref<engine::GameObject>(ButtonNode("saveCloseBtn", root, d, &PersonalizationDialog::SaveCloseBtnClick));
        ButtonNode("backBtn", root, d, &PersonalizationDialog::BackBtnClick);
        d->genderAdapter = engine::Ref<EventsBasicGridAdapter>(Grid("Genders", root, {720, 180}, kGenderCell, 4));
        d->avatarAdapter = engine::Ref<EventsBasicGridAdapter>(Grid("Heads", root, {720, 900}, AvatarSelectDialog::kPlayerCell, 4));
    });
}

// The typed context is stored before the base call, so it is in place by the time Show reads it. A
// context of another type casts to null; Show then starts from Female with no gender items, and
// saving calls nobody.
void PersonalizationDialog::ShowWithContext(std::shared_ptr<DialogContext> ctx) {
    context = std::dynamic_pointer_cast<PersonalizationContext>(ctx);
    PhoneDialog::ShowWithContext(std::move(ctx));
}

void PersonalizationDialog::Awake() {
    if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus)
        bus->MyEventBus->Subscribe<OnEventPlayerHeadListChange>(
            EventHandler<OnEventPlayerHeadListChange>(this, &PersonalizationDialog::OnHeadListChanged));
}

// The handler is built from the same object and method as in Awake, so that it names the same
// subscription. Without this the bus would keep a handler to a destroyed dialog.
void PersonalizationDialog::OnDestroy() {
    if (EventBusObj* bus = EventBusObj::Instance(); bus && bus->MyEventBus)
        bus->MyEventBus->Unsubscribe<OnEventPlayerHeadListChange>(
            EventHandler<OnEventPlayerHeadListChange>(this, &PersonalizationDialog::OnHeadListChanged));
}

// The account's social data and its head lists must be loaded before this runs, as they are
// dereferenced directly.
void PersonalizationDialog::Show() {
    const auto& social = *GameData::User().social;
    currentHead = social.profile.Value();
    const auto& unlocked = social.userProfileDataList->unlockList;
    // An account with no head set is treated as wearing the first unlocked one. Both currentHead
    // and selectedHead get it, so this default does not count as a change to save.
    if (currentHead.empty() && !unlocked.empty() && unlocked.front()) currentHead = unlocked.front()->profile;
    selectedHead = currentHead;
    selectedGender = context ? context->gender : Gender::Female;
    genderItems.clear();
    if (context)
        for (Gender g : context->genderOptions)
            genderItems.push_back({g, [this](Gender v) { return v == selectedGender; },
                                   [this](const GenderItemData& o) { PickGender(o); }});
    BuildHeads();
    // Marked pending before the first try: if a grid has not started yet, FillGrids returns early
    // and Update repeats the call each frame until it succeeds.
    gridsPending_ = true;
    FillGrids();
    Refresh();
}

// A grid counts as started once it has its Data, and a null grid does not hold up the other. Both
// are filled in the same call, so the flag can cover the two of them.
void PersonalizationDialog::FillGrids() {
    auto ready = [](const engine::Ref<EventsBasicGridAdapter>& grid) { return !grid || grid->Data; };
    if (!ready(genderAdapter) || !ready(avatarAdapter)) return;
    gridsPending_ = false;
    if (genderAdapter) genderAdapter->SetItems(AsData(genderItems));
    if (avatarAdapter) avatarAdapter->SetItems(AsData(avatarItems));
}

void PersonalizationDialog::Update() {
    if (gridsPending_) FillGrids();
}

// Unlocked heads come first and locked ones after them, and null entries are dropped. The
// isSelected lambda compares with selectedHead at the time of the call, so items stay valid when
// the selection moves; they capture this and must not outlive the dialog.
void PersonalizationDialog::BuildHeads() {
    avatarItems.clear();
    const auto& lists = *GameData::User().social->userProfileDataList;
    auto add = [this](const auto& list, bool locked) {
        for (const auto& info : list) {
            if (!info) continue;
            avatarItems.push_back({info->profile, info->tipKey, [this](const std::string& head) { return head == selectedHead; },
                                   locked, [this](const ProfileChoice& o) { PickHead(o); }});
        }
    };
    add(lists.unlockList, false);
    add(lists.lockList, true);
}

// Exactly one of the two buttons is active. With head "a" current, picking "b" shows saveBtn, and
// picking "a" again brings saveCloseBtn back. Without a context only the head is compared.
void PersonalizationDialog::Refresh() {
    const bool changed = selectedHead != currentHead || (context && selectedGender != context->gender);
    if (saveBtn) saveBtn->SetActive(changed);
    if (saveCloseBtn) saveCloseBtn->SetActive(!changed);
    // Grids still waiting have no items to redraw; FillGrids will hand them items that already
    // read the current selection.
    if (gridsPending_) return;
    if (genderAdapter) genderAdapter->RefreshItems();
    if (avatarAdapter) avatarAdapter->RefreshItems();
}

void PersonalizationDialog::PickGender(const GenderItemData& option) {
    selectedGender = option.Value;
    Refresh();
}

// A locked head shows its unlock hint and leaves the selection, and so the buttons, as they were.
void PersonalizationDialog::PickHead(const ProfileChoice& option) {
    if (option.locked) {
        TipManager::ShowTip(engine::Localization::Get(option.tipKey));
        return;
    }
    selectedHead = option.profile;
    Refresh();
}

// The selection is left alone. The new items compare against the same selectedHead, so the chosen
// head stays marked if it is still listed.
void PersonalizationDialog::OnHeadListChanged(const OnEventPlayerHeadListChange&) {
    BuildHeads();
    gridsPending_ = true;
    FillGrids();
}

// Runs each item's own predicate, in the order of avatarItems; an item without a predicate counts
// as not selected.
std::vector<bool> PersonalizationDialog::SelectedHeads() const {
    std::vector<bool> out;
    for (const auto& item : avatarItems) out.push_back(item.isSelected && item.isSelected(item.profile));
    return out;
}

// The context and both choices are copied to locals before Close, so the callback depends on
// nothing in the dialog once it has closed.
void PersonalizationDialog::SaveBtnClick() {
    auto ctx = context;
    const Gender gender = selectedGender;
    const std::string head = selectedHead;
    Close();
    if (ctx && ctx->onSave) ctx->onSave(gender, head);
}
