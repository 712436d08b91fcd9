/*
 * Requests a player's head picture from a web address, tints it by load state, and sets the gender
 * mark's sprite.
 */
#include "game/kit/ui/PlayerHeadItem.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "foundation/webimage/WebImage.h"

void PlayerHeadItem::Tint(size_t index) {
    if (spriteColor.empty() || !headIcon) return;
    headIcon->color = spriteColor[std::min(index, spriteColor.size() - 1)];
}

void PlayerHeadItem::SetHeadUrl(const std::string& url) {
    if (currentUrl != url) {
        currentUrl = url;
        Tint(0);
    }
    if (!headIcon) return;
    // The answer may come after this item is destroyed, so the callback holds a Ref and checks it
    // first.
    engine::Ref<PlayerHeadItem> self(this);
    headIcon->SetWebSprite(
        url,
        [self](bool loaded) {
            if (!self) return;
            self->lastLoaded = loaded;
            self->Tint(loaded ? 1 : 0);
        },
        defaultSprite);
}

void PlayerGenderMark::SetGender(Gender gender) {
    if (markImage) markImage->sprite = markSprites.Get(gender);
}
