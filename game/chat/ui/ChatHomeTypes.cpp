/*
 * Registers the world chat view as a component that template data can name, tying string keys to
 * the view's members and its buttons' clicks to its handlers.
 */
#include "game/chat/ChatRegistration.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/chat/ui/WorldChatView.h"

void RegisterChatHomeTypes() {
    using engine::TemplateData;
    using engine::ui::Button;
    using CoreGamePlay::Peripheral::View::HomeMainUI::Main::Script::WorldChatView;
    // The keys are plain strings apart from the C++ names: renaming a member does not change its
    // key, so template data must change only with the string.
    TemplateData::RegisterComponent<WorldChatView>("WorldChatView")
        .Ref("animRoot", &WorldChatView::animRoot)
        .Field("hidePosX", &WorldChatView::hidePosX)
        .Ref("textCanvasGroup", &WorldChatView::textCanvasGroup)
        .Refs("textList", &WorldChatView::textList)
        .Field("contentPosY", &WorldChatView::contentPosY)
        .Field("animTime", &WorldChatView::animTime)
        .Listen("onShowChat", &Button::onClick, &WorldChatView::OnButtonShowChat)
        .Listen("onCollapse", &Button::onClick, &WorldChatView::OnButtonAnim);
}
