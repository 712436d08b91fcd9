// Link ids and rich-text markup from chat and mail: parsing, hit-testing and distribution never
// crash, and nothing but an http(s) address reaches the URL opener.
#include <cstddef>
#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/UrlOpener.h"
#include "engine/ui/RichTextLinks.h"
#include "ui/widgets/ClickRichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool init = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)init;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The list of opened addresses is shared by the whole process; clearing it first means the
    // check below sees only what this input opened.
    engine::UrlOpener::Clear();
    engine::ui::PointerEventData e;
    Vantor::UI::Widgets::ClickRichText::Distribute(text, e);
    for (const auto& url : engine::UrlOpener::Opened()) {
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
            const auto lower = [&] {
                std::string l(url.substr(0, 8));
                for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                return l;
            }();
            if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) std::abort();
        }
    }
    // Each link span must lie within the shown text: with 5 characters shown, a link at 3 of
    // length 2 passes, and one of length 3 aborts.
    const auto parsed = engine::ui::ParseRichText(text);
    for (const auto& l : parsed.links)
        if (l.firstCharacter < 0 || l.characterCount < 0 ||
            static_cast<size_t>(l.firstCharacter + l.characterCount) > parsed.shown.size())
            std::abort();
    return 0;
}
