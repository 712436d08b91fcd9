/*
 * Builds the detail dialog's widget tree and the stage template its model is shown on, then
 * displays one animal at a time. Show creates the stage on first use, copies the starting animal
 * and position out of the context and hands over to ShowCurrent, which fills the widgets from the
 * animal whose id is in `current`. Paging only moves `index` and `current` and then runs the same
 * fill. The stage is an object apart from the dialog's own tree, so the dialog holds the reference
 * and destroys it in OnDestroy.
 */
#include "game/animals/ui/AnimalDetailDialog.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/animals/AnimalQuery.h"
#include "game/animals/AnimalBase.h"
#include "game/animals/Res3DRenderStandalone.h"
#include "game/survival/CharacterAnim.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/animals/ui/AnimalReveal.h"
#include "game/kit/ui/OneStarInfo.h"
#include "game/kit/ui/ResRenderDragEvent.h"
#include "model/Animal.h"

namespace {

engine::GameObject* Node(const char* name, engine::Transform* parent, engine::Vector2 size = {300, 80}) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
    return go;
}

void BuildStage(engine::GameObject& root) {
    auto* stage = root.AddComponent<Res3DRenderStandalone>();
    stage->resContent = engine::Ref<engine::Transform>(engine::GameObject::Create("ResContent", root.GetTransform())->GetTransform());
    stage->animalCacheRoot =
        engine::Ref<engine::Transform>(engine::GameObject::Create("AnimalCache", root.GetTransform())->GetTransform());
}

}  // namespace

void AnimalDetailDialog::RegisterTemplate() {
    // A stage template registered earlier under this name stays in use; the dialog's own template
    // below is registered without such a test.
    if (!engine::Template::IsRegistered(kStageTemplate)) engine::Template::Register(kStageTemplate, &BuildStage);
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        auto* d = root.AddComponent<AnimalDetailDialog>();
        engine::Transform* t = root.GetTransform();
        d->animalName = engine::Ref<engine::ui::Text>(Node("Name", t)->AddComponent<engine::ui::Text>());
        auto* stars = Node("Stars", t)->AddComponent<AnimalStarDisplay>();
        for (int i = 0; i < 5; ++i) {
            auto* slot = Node("Star", stars->GetTransform(), {40, 40})->AddComponent<OneStarInfo>();
            slot->star = engine::Ref<engine::ui::Image>(Node("On", slot->GetTransform(), {40, 40})->AddComponent<engine::ui::Image>());
            stars->startList.emplace_back(slot);
        }
        d->starDisplay = engine::Ref<AnimalStarDisplay>(stars);
        auto* rarity = Node("Rarity", t)->AddComponent<AssetRarityView>();
        rarity->panelImg = engine::Ref<engine::ui::Image>(rarity->GetGameObject()->AddComponent<engine::ui::Image>());
        rarity->rarityText = engine::Ref<engine::ui::Text>(Node("Label", rarity->GetTransform())->AddComponent<engine::ui::Text>());
        d->rarity = engine::Ref<AssetRarityView>(rarity);
        auto* attr = Node("AttrPanel", t, {800, 400})->AddComponent<BaseAnimalAttrTab>();
        d->attrPanel = engine::Ref<BaseAnimalAttrTab>(attr);
        auto* drag = Node("DragArea", t, {1080, 900});
        drag->AddComponent<engine::ui::Image>();
        d->dragEvent = engine::Ref<ResRenderDragEvent>(drag->AddComponent<ResRenderDragEvent>());
        // Pairs each node name with its handler, so both paging buttons are built by one body and
        // call the same dialog instance.
        for (auto [name, method] : {std::pair{"Left", &AnimalDetailDialog::LeftNextClick}, std::pair{"Right", &AnimalDetailDialog::RightNextClick}}) {
            auto* button = Node(name, t);
            button->AddComponent<engine::ui::Image>();
            button->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(d, method);
        }
    });
}

void AnimalDetailDialog::EnsureRender() {
    // One stage serves the dialog for its lifetime: a second Show finds the reference set and
    // neither builds another stage nor initialises the drag handler again.
    if (render) return;
    // A template already set on the dialog wins; the registered stage is only the fallback.
    if (!res3DRenderPre.IsValid() && engine::Template::IsRegistered(kStageTemplate))
        res3DRenderPre = engine::Template::Get(kStageTemplate);
    engine::GameObject* go = res3DRenderPre.IsValid() ? engine::Instantiate(res3DRenderPre) : nullptr;
    Res3DRender* stage = go ? go->GetComponent<Res3DRender>() : nullptr;
    // Without a stage component the new instance is destroyed at once, as no reference to it is
    // kept. `render` then stays empty and ShowCurrent still fills the text, stars and rarity.
    if (!stage) {
        if (go) engine::Destroy(go);
        engine::Log::Error("AnimalDetailDialog: the stage template has no stage");
        return;
    }
    render = engine::Ref<Res3DRender>(stage);
    // Dragging acts on the stage's content node, so this can only run once the stage exists.
    if (auto* drag = dragEvent.Get()) drag->Init(stage->ResContent());
}

void AnimalDetailDialog::Show() {
    DialogBase::Show();
    EnsureRender();
    if (!dialogContext) return;
    current = dialogContext->AnimalId;
    index = dialogContext->Index;
    ShowCurrent();
}

void AnimalDetailDialog::ShowCurrent() {
    auto animal = AnimalQuery::TryGetAnimal(current);
    // An id with no animal behind it leaves the widgets as they are.
    if (!animal) return;
    // The callback captures nothing of the dialog, so it does not depend on the dialog still
    // existing when the model is handed over. The model can be null.
    if (auto* stage = render.Get())
        stage->ShowAnimal(animal->modelId, [](AnimalBase* model) {
            if (!model) return;
            if (auto* anim = model->GetGameObject()->GetComponentInChildren<CharacterAnim>(true))
                anim->SetMoveState(MoveState::Idle, true);
        });
    // Clearing the mark here rather than in Show also covers the animals reached by paging.
    AnimalQuery::ClearNewMark(current);
    if (auto* attr = attrPanel.Get()) attr->ShowAnimal(current);
    if (animalName) animalName->text = ItemAssets::Name(animal->modelId);
    if (auto* stars = starDisplay.Get()) stars->Show(animal->star);
    if (auto* view = rarity.Get()) view->Show(animal->modelId);
    // The same stage and drag handler serve one animal after another, hence a reset with each
    // change.
    if (auto* drag = dragEvent.Get()) drag->Reset();
}

void AnimalDetailDialog::OnDestroy() {
    if (auto* stage = render.Get()) {
        // The stage is shut down before its object is destroyed. `render` is empty here if the
        // stage was never made.
        stage->Deactivate();
        engine::Destroy(stage->GetGameObject());
    }
    render = engine::Ref<Res3DRender>();
}

void AnimalDetailDialog::LeftNextClick() { Page(-1); }
void AnimalDetailDialog::RightNextClick() { Page(1); }

void AnimalDetailDialog::Page(int step) {
    if (!dialogContext || dialogContext->Entries.empty()) return;
    const int count = static_cast<int>(dialogContext->Entries.size());
    // In C++ the remainder of a negative number is negative, so the count is added before the
    // second remainder. With 5 entries, left from 0 gives (-1 + 5) % 5 = 4, and right from 4 gives
    // (0 + 5) % 5 = 0.
    index = ((index + step) % count + count) % count;
    current = dialogContext->Entries[static_cast<size_t>(index)].AnimalId;
    ShowCurrent();
}
