/*
 * Keeps a growing list of star objects and shows a grade by switching them on or off. The colour
 * is written straight to the existing stars and not remembered, so stars made later do not get it:
 * set the count before the colour.
 */
#include "game/items/ui/ResStars.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Graphic.h"

void ResStars::SetStarCount(int32_t count) {
    engine::Transform* parent = starParent ? starParent.Get() : GetTransform();
    // The list never shrinks. Going from 5 to 3 keeps five entries and switches off indices 3 and
    // 4; zero or a negative count hides them all.
    while (int32_t(starList.size()) < count) {
        engine::GameObject* star = engine::Template::IsRegistered(starPre) ? engine::Instantiate(starPre, parent) : nullptr;
        if (!star) {
            star = engine::GameObject::Create("Star", parent);
            star->AddComponent<engine::ui::Image>();
        }
        starList.emplace_back(star);
    }
    for (size_t i = 0; i < starList.size(); ++i)
        if (auto* star = starList[i].Get()) star->SetActive(int32_t(i) < count);
}

void ResStars::SetStarColor(int32_t index) {
    if (index < 0 || size_t(index) >= starColors.size()) {
        engine::Log::Warning("stars: no colour " + std::to_string(index) + " of " + std::to_string(starColors.size()));
        return;
    }
    for (const auto& ref : starList)
        if (auto* star = ref.Get())
            if (auto* image = star->GetComponentInChildren<engine::ui::Image>(true)) image->color = starColors[size_t(index)];
}

int32_t ResStars::ShownCount() const {
    int32_t n = 0;
    for (const auto& ref : starList)
        if (auto* star = ref.Get(); star && star->ActiveSelf()) ++n;
    return n;
}
