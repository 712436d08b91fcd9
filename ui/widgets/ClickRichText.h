#pragma once
// Tappable links in a rich text (namespace Vantor::UI::Widgets). A link id is a URL
// ("scheme://rest"); a tap hands the scheme and the rest to the process-wide handler, and links
// the handler does not take are opened by the system, for http and https only: other schemes
// (javascript:, file:, intent: ...) from chat or mail text are logged and dropped.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"

namespace Vantor::UI::Widgets {

class ClickRichText : public engine::Behaviour, public engine::ui::IPointerClickHandler {
public:
    using Handler = std::function<bool(const std::string& scheme, const std::string& rest,
                                       engine::ui::PointerEventData& e)>;
    static Handler& onRichTextClick();

    engine::Ref<engine::ui::RichText> text;

    void Awake() override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;

    // The scheme (lower case) and, in `rest`, the id without "scheme://"; nothing (logged
    // "Url is not correct. ...") when the id is no absolute URI.
    static std::optional<std::string> ParseLinkId(std::string_view linkId, std::string* rest);
    // Hands a link id to the handler, else opens it when it is a web address.
    static void Distribute(std::string_view linkId, engine::ui::PointerEventData& e);
    static void OpenUrl(std::string_view url);
};

}  // namespace Vantor::UI::Widgets
