#include "game/guide/ui/GuideEightDialog.h"

#include <string>

#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

void GuideEightDialog::Update() {
    const engine::Vector2 p = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) pressStart = {p.x, p.y, 0};
    if (!engine::Input::GetMouseButton(0)) return;
    const float dx = p.x - pressStart.x, dy = p.y - pressStart.y;
    if (dx * dx + dy * dy > kDragPixels * kDragPixels) Close();
}

void GuideEightDialog::RegisterTemplate() {
    const std::string path = std::string("Dialog/") + kTemplate;
    if (engine::Template::IsRegistered(path)) return;
    engine::Template::Register(path, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<GuideEightDialog>();
    });
}
