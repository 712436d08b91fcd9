#pragma once
// An image whose picture is loaded by address, asynchronously: a newer request wins (an older
// picture that arrives late is released, not shown); asking for the shown address again does
// nothing; the picture fades in over the given time.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
struct PictureAsset;
namespace ui {
class Image;
}
namespace tween {
class Tween;
}
}  // namespace engine

class AsyncImage : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> image;  // the image on this object, found on first use
    std::string currentPath;
    std::shared_ptr<engine::PictureAsset> heldAsset;

    void SetImage(const std::string& assetPath, float fadeTime = 0);
    // Removes the picture (alpha 0 when hiding, else 1) and releases the held one.
    void Clear(bool hide);
    void OnDestroy() override { Clear(true); }

private:
    engine::ui::Image* FindImage();
    std::shared_ptr<engine::tween::Tween> fade_;
};
