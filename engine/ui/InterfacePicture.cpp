/*
 * Paints the active interface into an RGBA buffer in memory and saves it as a PNG.
 * WriteInterfacePng sizes the buffer and fills it with grey, then walks the scenes; Draw recurses
 * through each hierarchy and passes the graphics' screen rectangles to Canvas8, which clips and
 * blends them. Paint order is visiting order, so whatever is visited later covers what came
 * before.
 */
#include "engine/ui/InterfacePicture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

struct Canvas8 {
    int32_t width, height;
    std::vector<uint8_t> rgba;  // rows from the top

    // Does no bounds check: x and y must lie inside the canvas, which Fill ensures by clipping.
    // The alpha byte is left alone, so the picture stays opaque.
    void Blend(int32_t x, int32_t y, const Color& c, float alpha) {
        uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];  // screen y runs up
        const float channels[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            p[i] = uint8_t(std::lround(std::clamp(channels[i], 0.f, 1.f) * 255.f * alpha + p[i] * (1.f - alpha)));
    }
    void Fill(const Rect& r, const Color& c) {
        // Rounds outwards to whole pixels, with x1 and y1 exclusive: x 10.2 and width 5 cover
        // pixels 10 to 15.
        const int32_t x0 = std::max(0, int32_t(std::floor(r.x))), x1 = std::min(width, int32_t(std::ceil(r.x + r.width)));
        const int32_t y0 = std::max(0, int32_t(std::floor(r.y))), y1 = std::min(height, int32_t(std::ceil(r.y + r.height)));
        const float alpha = std::clamp(c.a, 0.f, 1.f);
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                const bool edge = x == x0 || x == x1 - 1 || y == y0 || y == y1 - 1;
                // The outline has at least half opacity, so a fully transparent graphic still
                // shows its bounds.
                if (edge) Blend(x, y, Color{c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1.f}, std::max(alpha, 0.5f));
                else if (alpha > 0) Blend(x, y, c, alpha);
            }
    }
};

void Draw(Canvas8& canvas, GameObject* object) {
    // An inactive object hides its whole subtree, as the recursion stops here.
    if (!object->ActiveInHierarchy()) return;
    for (auto* graphic : object->GetComponents<Graphic>())
        if (graphic->IsActiveAndEnabled()) canvas.Fill(graphic->GetRectTransform()->ScreenRect(), graphic->color);
    auto* t = object->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) Draw(canvas, t->GetChild(i)->GetGameObject());
}

}  // namespace

bool WriteInterfacePng(const std::string& path) {
    Canvas8 canvas{Screen::width(), Screen::height(), {}};
    if (canvas.width <= 0 || canvas.height <= 0) return false;
    canvas.rgba.assign(size_t(canvas.width) * size_t(canvas.height) * 4, 0);
    for (size_t i = 0; i < canvas.rgba.size(); i += 4) {
        canvas.rgba[i] = canvas.rgba[i + 1] = canvas.rgba[i + 2] = 48;
        canvas.rgba[i + 3] = 255;
    }
    std::vector<Scene*> scenes;
    for (int i = 0; i < SceneManager::SceneCount(); ++i) scenes.push_back(&SceneManager::GetSceneAt(i));
    // Added last, so its objects are painted over those of the other scenes.
    scenes.push_back(&SceneManager::DontDestroyOnLoadScene());
    for (auto* scene : scenes)
        for (auto* root : scene->GetRootGameObjects()) Draw(canvas, root);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(canvas.width);
    image.height = png_uint_32(canvas.height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed, as they are in rgba.
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, canvas.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace engine::ui
