/*
 * Paints a canvas's object tree in software into an RGBA buffer and writes it as a PNG through
 * stb. WriteCanvasPng starts from a transparent picture, and Walk draws each object before its
 * children, so later graphics blend over earlier ones. Label texts lose their markup in
 * ParseRichText and are drawn glyph by glyph, while other graphics become filled rectangles. Both
 * ways end in Picture::Blend, which turns canvas coordinates, with y upwards, into rows stored
 * from the top.
 */
#include "engine/ui/Snapshot.h"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichTextLinks.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Four bytes per pixel, rows packed without padding. The buffer must hold w * h * 4 bytes before
// the first Blend, which checks coordinates against w and h only.
struct Picture {
    int w, h;
    std::vector<uint8_t> rgba;
    // Colour and alpha are expected in 0..1, as only the stored alpha is capped. A channel of 200
    // under r = 1 and a = 0.5 becomes 100 + 127.5, rounded to 228.
    void Blend(int x, int y, float r, float g, float b, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        // Flips the row: in a picture 100 high, y = 0 lands in row 99, the bottom one.
        uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        const float ia = 1 - a;
        p[0] = static_cast<uint8_t>(std::lround(p[0] * ia + r * 255 * a));
        p[1] = static_cast<uint8_t>(std::lround(p[1] * ia + g * 255 * a));
        p[2] = static_cast<uint8_t>(std::lround(p[2] * ia + b * 255 * a));
        p[3] = static_cast<uint8_t>(std::min(255.0f, p[3] + 255 * a));
    }
    void Fill(const Rect& r, const Color& c, float alpha) {
        // Rounds outwards, so partly covered pixels are filled whole: x = 10.4 to 15.6 fills
        // pixels 10 to 15. Clamping here also keeps the loops short for rectangles reaching far
        // outside the picture.
        const int x0 = std::max(0, static_cast<int>(std::floor(r.x))), x1 = std::min(w, static_cast<int>(std::ceil(r.xMax())));
        const int y0 = std::max(0, static_cast<int>(std::floor(r.y))), y1 = std::min(h, static_cast<int>(std::ceil(r.y + r.height)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Blend(x, y, c.r, c.g, c.b, c.a * alpha);
    }
};

// stb keeps a pointer to the font bytes inside info, so data has to outlive info and stay where it
// is.
struct Font {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    bool ok = false;
    Font() {
        try {
            data = File::ReadAllBytes(kFontPath);
        } catch (...) {
            return;  // no font: rectangles only
        }
        ok = stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) != 0;
    }
};

// Loaded at the first use and kept for the life of the process; a failed load is kept too and not
// tried again.
const Font& TheFont() {
    static Font font;
    return font;
}

// Draws a line of text from the rectangle's top left, clipped to it.
void DrawText(Picture& pic, const Rect& r, const std::u32string& text, float size, const Color& c, float alpha) {
    const Font& f = TheFont();
    if (!f.ok || size <= 0) return;
    const float scale = stbtt_ScaleForPixelHeight(&f.info, size);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    float penX = r.x;
    // The scaled ascent below the top edge is the first baseline, so the font's ascent line
    // touches the rectangle's top.
    float baseline = r.y + r.height - ascent * scale;  // canvas y grows upwards
    for (char32_t ch : text) {
        if (ch == U'\n') {
            penX = r.x;
            baseline -= size;
            continue;
        }
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&f.info, static_cast<int>(ch), &adv, &lsb);
        int bw = 0, bh = 0, xoff = 0, yoff = 0;
        // The offsets are relative to the pen and baseline with y downwards, hence the subtraction
        // below: yoff = -12 puts the first bitmap row 12 above the baseline.
        unsigned char* bmp = stbtt_GetCodepointBitmap(&f.info, 0, scale, static_cast<int>(ch), &bw, &bh, &xoff, &yoff);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                const float px = penX + static_cast<float>(xoff + x);
                const float py = baseline - static_cast<float>(yoff + y);
                // Clips pixel by pixel. Lines are not wrapped here, so text beyond the right edge
                // is cut off.
                if (px < r.x || px >= r.xMax() || py < r.y || py >= r.y + r.height) continue;
                pic.Blend(static_cast<int>(px), static_cast<int>(py), c.r, c.g, c.b,
                          c.a * alpha * static_cast<float>(bmp[y * bw + x]) / 255.0f);
            }
        // stb allocates a bitmap per glyph, so each one is released before the next.
        stbtt_FreeBitmap(bmp, nullptr);
        penX += static_cast<float>(adv) * scale;
    }
}

// Multiplies group alphas from the object up to the root: 0.5 inside 0.5 gives 0.25. A group that
// ignores its parents still counts itself, then ends the climb.
float GroupAlpha(const GameObject* go) {
    float a = 1;
    for (const GameObject* g = go; g;) {
        for (auto* group : g->GetComponents<CanvasGroup>()) {
            a *= group->alpha;
            if (group->ignoreParentGroups) return a;
        }
        Transform* p = g->GetTransform()->Parent();
        g = p ? p->GetGameObject() : nullptr;
    }
    return a;
}

void Walk(Picture& pic, GameObject* go) {
    // An inactive object ends the walk for its whole subtree.
    if (!go->ActiveInHierarchy()) return;
    const float alpha = GroupAlpha(go);
    for (auto* c : go->GetComponents<Component>()) {
        auto* g = dynamic_cast<Graphic*>(c);
        if (!g || !g->IsActiveAndEnabled()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        const Rect r = rt->ScreenRect();
        // Both text kinds are graphics as well, so they are tested before the fallback, which
        // would fill their rectangles with the text colour.
        if (auto* t = dynamic_cast<Text*>(g)) {
            std::u32string s;
            for (char32_t ch : ParseRichText(t->text).shown) s += ch;
            DrawText(pic, r, s, static_cast<float>(t->fontSize), t->color, alpha);
        } else if (auto* t = dynamic_cast<RichText*>(g)) {
            std::u32string s;
            for (char32_t ch : ParseRichText(t->text).shown) s += ch;
            DrawText(pic, r, s, static_cast<float>(t->fontSize), t->color, alpha);
        } else {
            pic.Fill(r, g->color, alpha);
            if (auto* img = dynamic_cast<Image*>(g); img && img->sprite) {
                std::u32string name;
                // Takes each byte as one code point without decoding UTF-8. The unsigned cast
                // keeps bytes from 0x80 up from turning into huge values where char is signed.
                for (char ch : img->sprite->name) name += static_cast<char32_t>(static_cast<unsigned char>(ch));
                DrawText(pic, r, name, std::min(16.0f, r.height), Color{0, 0, 0, 1}, alpha);
            }
        }
    }
    Transform* t = go->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) Walk(pic, t->GetChild(i)->GetGameObject());
}

}  // namespace

bool WriteCanvasPng(const Canvas* canvas, const std::string& path) {
    if (!canvas || !canvas->GetGameObject()) return false;
    Picture pic;
    pic.w = std::max(1, static_cast<int>(std::lround(canvas->size.x)));
    pic.h = std::max(1, static_cast<int>(std::lround(canvas->size.y)));
    // All zero bytes: pixels that nothing draws on stay fully transparent.
    pic.rgba.assign(static_cast<size_t>(pic.w) * static_cast<size_t>(pic.h) * 4, 0);
    Walk(pic, canvas->GetGameObject());
    if (!stbi_write_png(path.c_str(), pic.w, pic.h, 4, pic.rgba.data(), pic.w * 4)) {
        Log::Error("canvas snapshot not written: " + path);
        return false;
    }
    return true;
}

}  // namespace engine::ui
