/*
 * Fills one gender choice from list data and passes a click on it back to the choice's own
 * handler.
 */
#include "game/account/ui/GenderSelectItem.h"

#include "engine/ui/Graphic.h"

void GenderSelectItem::InitSelf(IRankData* data, int) {
    auto* choice = dynamic_cast<GenderOptionData*>(data);
    if (!choice) {
        // Dropping the former choice keeps a click from acting on data this item no longer shows.
        option.reset();
        return;
    }
    option = choice->Option;
    if (genderMark) genderMark->SetGender(option->Value);
    if (frameImage) frameImage->sprite = frameSprites.Get(option->Value);
    const bool selected = option->IsSelected && option->IsSelected(option->Value);
    if (selectMark && selectMark->ActiveSelf() != selected) selectMark->SetActive(selected);
}

void GenderSelectItem::OnItemClick() {
    if (option && option->OnClick) option->OnClick(*option);
}
