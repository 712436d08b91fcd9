/*
 * Builds the merge dialog's object tree in code and registers it, together with the card its grid
 * uses, as named templates. Small helpers create a node under a parent, and larger ones stack
 * these into cards, slots and buttons. The dialog's builder then wires the resulting views into
 * the panel's references, so the panel itself does not search the tree. After that the dialog's
 * own part is small: on opening it tells the panel to load and show its candidates.
 */
#include "game/animals/ui/AnimalUpgradeDialog.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/animals/ui/AnimalUpgradePanel.h"
#include "game/kit/ui/RewardDisplayItem.h"

namespace {

// Adds the RectTransform before returning, so callers can fetch it with GetComponent and set a
// position or anchors without a null check.
engine::GameObject* Node(const char* name, engine::Transform* parent, engine::Vector2 size = {0, 0}) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
    return go;
}

// Shorthand for a child node with one component, returned as a Ref ready to be stored in a view's
// field.
template <class T>
engine::Ref<T> Part(const char* name, engine::Transform* parent, engine::Vector2 size = {40, 40}) {
    return engine::Ref<T>(Node(name, parent, size)->template AddComponent<T>());
}

// A card: icon and count, the marks, the selection's border, icon and mask; a tap runs its model.
AnimalAdapterItem* BuildCard(engine::Transform* parent) {
    auto* views = Node("Views", parent, {200, 240});
    views->AddComponent<engine::ui::Image>();
    auto* card = views->AddComponent<AnimalAdapterItem>();
    auto* t = views->GetTransform();
    card->displayItem = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(t));
    card->upMark = Part<engine::ui::Image>("Up", t);
    card->deployedBG = Part<engine::ui::Image>("DeployedBg", t);
    card->deployed = Part<engine::ui::Image>("Deployed", t);
    card->redDot = Part<engine::ui::Image>("RedDot", t, {20, 20});
    card->selectIcon = engine::Ref<engine::GameObject>(Node("SelectIcon", t));
    card->selectBorder = engine::Ref<engine::GameObject>(Node("SelectBorder", t));
    card->selectMask = engine::Ref<engine::GameObject>(Node("SelectMask", t));
    auto* button = views->AddComponent<engine::ui::Button>();
    // The delegate holds a plain pointer to the card. Button and card sit on the same object, so
    // they go away together.
    button->onClick += engine::Delegate<void()>(card, &AnimalAdapterItem::OnClick);
    card->guideButton = engine::Ref<engine::ui::Button>(button);
    return card;
}

// A slot has two sibling subtrees, one for the empty state and one holding a full card. The card
// comes from BuildCard, so slots and grid cells share one layout and one tap path through the
// bound model.
AnimalMergeItem* BuildSlot(const char* name, engine::Transform* parent, engine::Vector2 at) {
    auto* go = Node(name, parent, {200, 240});
    go->GetComponent<engine::ui::RectTransform>()->anchoredPosition = at;
    auto* slot = go->AddComponent<AnimalMergeItem>();
    slot->NullState = engine::Ref<engine::GameObject>(Node("Null", go->GetTransform(), {200, 240}));
    auto* show = Node("Show", go->GetTransform(), {200, 240});
    slot->ShowState = engine::Ref<engine::GameObject>(show);
    slot->item = engine::Ref<AnimalAdapterItem>(BuildCard(show->GetTransform()));
    return slot;
}

// The panel must exist before its buttons are built, since the click delegate binds its pointer
// together with the member function.
engine::GameObject* ButtonNode(const char* name, engine::Transform* parent, AnimalUpgradePanel* panel,
                               void (AnimalUpgradePanel::*method)()) {
    auto* go = Node(name, parent, {240, 100});
    go->AddComponent<engine::ui::Image>();
    go->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(panel, method);
    return go;
}

}  // namespace

// Both registrations are guarded separately, so repeated calls add nothing and a card template
// that is already registered is kept. The card comes first because the dialog's builder fetches it
// with Template::Get for the grid's CellPrefab.
void AnimalUpgradeDialog::RegisterTemplate() {
    if (!engine::Template::IsRegistered(kCardTemplate))
        engine::Template::Register(kCardTemplate, [](engine::GameObject& root) {
            root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {200, 240};
            BuildCard(root.GetTransform());
        });
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        auto* d = root.AddComponent<AnimalUpgradeDialog>();
        engine::Transform* t = root.GetTransform();
        auto* panelGo = Node("AnimalUpgradePanel", t, {1080, 1920});
        auto* p = panelGo->AddComponent<AnimalUpgradePanel>();
        d->panel = engine::Ref<AnimalUpgradePanel>(p);
        engine::Transform* pt = panelGo->GetTransform();

        auto* area = Node("SlotArea", pt, {1000, 500});
        area->GetComponent<engine::ui::RectTransform>()->anchoredPosition = {0, 600};
        p->animRootCanvas = engine::Ref<engine::ui::CanvasGroup>(area->AddComponent<engine::ui::CanvasGroup>());
        // The number of entries here sets how many animals can be chosen: with two, SlotCount()
        // returns 2, one base and one material. Index 0 has to be the base slot, which stands at x
        // -300, with the material at 0 and the result at 300.
        p->mergeItems = {engine::Ref<AnimalMergeItem>(BuildSlot("MergeItem0", area->GetTransform(), {-300, 0})),
                         engine::Ref<AnimalMergeItem>(BuildSlot("MergeItem1", area->GetTransform(), {0, 0}))};
        p->mergeItemResult = engine::Ref<AnimalMergeItem>(BuildSlot("MergeItemResult", area->GetTransform(), {300, 0}));
        auto* detail = Node("MergeDetailInfo", area->GetTransform(), {600, 60});
        auto* info = detail->AddComponent<MergeDetailInfo>();
        info->careerIcon = Part<engine::ui::Image>("CareerIcon", detail->GetTransform());
        info->leftValue = Part<engine::ui::Text>("LeftValue", detail->GetTransform(), {200, 40});
        info->rightValue = Part<engine::ui::Text>("RightValue", detail->GetTransform(), {200, 40});
        p->mergeDetailInfo = engine::Ref<MergeDetailInfo>(info);

        auto* list = Node("Animals", pt, {1000, 900});
        auto* viewport = Node("Viewport", list->GetTransform());
        auto* vp = viewport->GetComponent<engine::ui::RectTransform>();
        // Anchors from 0 to 1 with the default zero sizeDelta stretch the viewport over its
        // parent, here 1000 by 900. Resizing the list node therefore resizes the viewport as well.
        vp->anchorMin = {0, 0};
        vp->anchorMax = {1, 1};
        auto* grid = list->AddComponent<AnimalAdapter>();
        grid->_Params.viewport = engine::Ref<engine::ui::RectTransform>(vp);
        grid->_Params.CellPrefab = engine::Template::Get(kCardTemplate);
        grid->_Params.cellWidth = 250;
        grid->_Params.defaultItemSize = 260;
        p->upgradeAdapter = engine::Ref<AnimalAdapter>(grid);
        // Holds touches on the grid while a card flies.
        p->maskCanvas = engine::Ref<engine::ui::CanvasGroup>(list->AddComponent<engine::ui::CanvasGroup>());

        // Both buttons are built at the same default position. The panel's RefreshMergeButtons
        // shows at most one of them at a time.
        p->normalMergeBtn = engine::Ref<engine::GameObject>(ButtonNode("NormalMerge", pt, p, &AnimalUpgradePanel::OnNormalMergeClick));
        p->quickMergeBtn = engine::Ref<engine::GameObject>(ButtonNode("QuickMerge", pt, p, &AnimalUpgradePanel::OnQuickMergeClick));
    });
}

// Init runs on each opening, after the base class has done its part. It reloads the animals and
// drops any earlier selection, so a reopened dialog starts with empty slots.
void AnimalUpgradeDialog::Show() {
    Dialog<DialogContext>::Show();
    if (auto* p = panel.Get()) p->Init();
}
