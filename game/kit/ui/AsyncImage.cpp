/*
 * Swaps the sprite of an Image for one loaded in the background and releases the asset it lets go.
 * SetImage records the wanted path, empties the image and starts a load; the callback compares
 * that path with its own before it takes the asset, so currentPath settles races between loads.
 * Clear is the shared way back to an empty image.
 */
#include "game/kit/ui/AsyncImage.h"

#include <algorithm>

#include "engine/assets/PictureLoader.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

engine::ui::Image* AsyncImage::FindImage() {
    if (!image) image = engine::Ref<engine::ui::Image>(GetComponent<engine::ui::Image>());
    return image.Get();
}

void AsyncImage::SetImage(const std::string& assetPath, float fadeTime) {
    FindImage();
    if (!engine::PictureLoader::Exists(assetPath)) {
        // Storing the path even with nothing to load makes a load still under way fail the
        // callback's path test, so it can't fill the cleared image.
        currentPath = assetPath;
        Clear(true);
        return;
    }
    if (assetPath == currentPath) return;
    currentPath = assetPath;
    // With a fade time above 0 the image waits at alpha 0, where the later tween to 1 starts;
    // otherwise it stays at alpha 1.
    Clear(fadeTime > 0);
    engine::Ref<AsyncImage> self(this);
    const float fade = std::max(fadeTime, 0.f);
    engine::PictureLoader::LoadAsync(assetPath, [self, assetPath, fade](std::shared_ptr<engine::PictureAsset> asset) {
        AsyncImage* owner = self.Get();
        engine::ui::Image* shown = owner ? owner->image.Get() : nullptr;
        if (!asset) return;
        if (!shown || owner->currentPath != assetPath) {  // a newer request won, or the image is gone
            engine::PictureLoader::Release(asset);
            return;
        }
        if (owner->heldAsset && owner->heldAsset != asset) engine::PictureLoader::Release(owner->heldAsset);
        owner->heldAsset = asset;
        shown->sprite = asset->sprite;
        if (owner->fade_) owner->fade_->Kill();
        owner->fade_.reset();
        if (fade > 0) {
            owner->fade_ = engine::tween::DOFade(shown, 1.f, fade);
        } else {
            shown->color.a = 1;
        }
    });
}

void AsyncImage::Clear(bool hide) {
    if (fade_) fade_->Kill();
    fade_.reset();
    if (auto* shown = image.Get()) {
        shown->sprite.reset();
        shown->color.a = hide ? 0.f : 1.f;
    }
    if (heldAsset) engine::PictureLoader::Release(heldAsset);
    heldAsset.reset();
}
