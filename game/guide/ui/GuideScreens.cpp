#include "game/guide/GuideScreens.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "game/guide/GuideManager.h"
#include "game/guide/ui/CommonGuideClick.h"
#include "game/guide/ui/CommonGuideDialog.h"
#include "game/guide/ui/DragGuideDialog.h"
#include "ui/dialogs/DialogUtil.h"

bool CommonGuideShowing() { return DialogUtil::IsDialogShowing<CommonGuideDialog>(); }

void MarkGuideTarget(engine::GameObject& object, GuideType type, engine::ui::Button* button) {
    CommonGuideClick* target = nullptr;
    switch (type) {
        case GuideType::DrawCard: target = object.AddComponent<DrawCardClick>(); break;
        case GuideType::Evolution: target = object.AddComponent<EvolutionClick>(); break;
        case GuideType::AnimalListUnlock: target = object.AddComponent<AnimalEntryClick>(); break;
        default: target = object.AddComponent<CommonGuideClick>(); break;
    }
    // Registered when made, under the type it had then: set the type first, then register again.
    GuideClickRegistry::Unregister(target);
    target->type = type;
    target->step = 1;
    target->clickButton = engine::Ref<engine::ui::Button>(button);
    GuideClickRegistry::Register(target);
}

DialogBase* ShowDragGuide(const engine::Vector3& from, const engine::Vector3& to) {
    if (!engine::Template::IsRegistered("Dialog/DragGuideDialog")) DragGuideDialog::RegisterTemplate();
    auto context = std::make_shared<DragGuideContext>();
    context->From = from;
    context->To = to;
    return DialogUtil::ShowDialog<DragGuideDialog>(context, DialogShowOption::ignoreQueue);
}
