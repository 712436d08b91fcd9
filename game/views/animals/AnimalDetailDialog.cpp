/*
 * Shows one animal at a time and steps through the entries of the context it was opened with. Show
 * copies the starting id and position out of that context, and both arrows go through Page, which
 * moves the position and takes the id from it. Either way ShowCurrent then looks the animal up by
 * id and fills the texts.
 */
#include "game/views/animals/AnimalDetailDialog.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/classes1/items/ItemAssets.h"
#include "game/classes3/services/AnimalQuery.h"
#include "model/Animal.h"

void AnimalDetailDialog::RegisterTemplate() {
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        auto* d = root.AddComponent<AnimalDetailDialog>();
        auto node = [&root](const char* name) {
            auto* go = engine::GameObject::Create(name, root.GetTransform());
            go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {300, 80};
            return go;
        };
        d->animalName = engine::Ref<engine::ui::Text>(node("Name")->AddComponent<engine::ui::Text>());
        d->starDisplay = engine::Ref<engine::ui::Text>(node("Stars")->AddComponent<engine::ui::Text>());
        for (auto [name, method] : {std::pair{"Left", &AnimalDetailDialog::LeftNextClick}, std::pair{"Right", &AnimalDetailDialog::RightNextClick}}) {
            auto* button = node(name);
            button->AddComponent<engine::ui::Image>();
            button->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(d, method);
        }
    });
}

void AnimalDetailDialog::Show() {
    DialogBase::Show();
    if (!dialogContext) return;
    current = dialogContext->AnimalId;
    index = dialogContext->Index;
    ShowCurrent();
}

void AnimalDetailDialog::ShowCurrent() {
    auto animal = AnimalQuery::TryGetAnimal(current);
    // An id the query cannot resolve leaves the previous texts and rarity in place, and its new
    // mark is not cleared.
    if (!animal) return;
    AnimalQuery::ClearNewMark(current);
    if (animalName) animalName->text = ItemAssets::Name(animal->modelId);
    if (starDisplay) starDisplay->text = std::to_string(animal->star);
    rarity = AnimalQuery::GetRarity(animal->modelId);
}

void AnimalDetailDialog::LeftNextClick() { Page(-1); }
void AnimalDetailDialog::RightNextClick() { Page(1); }

void AnimalDetailDialog::Page(int step) {
    // With no entries count would be 0 and the modulo below would divide by zero.
    if (!dialogContext || dialogContext->Entries.empty()) return;
    const int count = static_cast<int>(dialogContext->Entries.size());
    // In C++ the remainder keeps the sign of the dividend, so count is added before the second
    // modulo. With 5 entries, index 0 and step -1 give -1, then 4; index 4 and step 1 give 0.
    index = ((index + step) % count + count) % count;
    current = dialogContext->Entries[static_cast<size_t>(index)].AnimalId;
    ShowCurrent();
}
