// Others' chat messages on the home screen's chat strip: bytes as the message's fields (content
// type, conversation kind, sender, text and Base64 origin content) through the strip's offer and
// line text. Any message is dropped or shown literally: no markup of the sender survives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/chat/ui/WorldChatView.h"
#include "social/chat/MsgStruct.h"
#include "social/sdk/SocialSdk.h"
#include "social/framework/DefaultSocialLocalizationImpl.h"

using CoreGamePlay::Peripheral::View::HomeMainUI::Main::Script::WorldChatView;

namespace {

WorldChatView& View() {
    static WorldChatView* view = [] {
        engine::Log::SetConsole(false);
        Com::Vantor::SocialSdk::SocialSdk::GetSelfUserIdFunc = [] { return std::string("A"); };
        Com::Vantor::SocialSdk::SocialSdk::SetLocalization(std::make_shared<DefaultSocialLocalizationImpl>());
        Com::Vantor::SocialSdk::SocialSdk::GetServerTimestampFunc = [] { return int64_t{1'700'000'000}; };
        auto* v = engine::GameObject::Create("WorldChat")->AddComponent<WorldChatView>();
        v->chatSessionCfg.Set(1, {"#FFAA00", "label_chat_private"});
        v->chatSessionCfg.Set(2, {"#00AAFF", "label_chat_group"});
        return v;
    }();
    return *view;
}

// What the label shows of a literal text: its escapes taken out, no "<" may remain.
bool NoMarkupLeft(std::string shown) {
    const std::string escape = "<noparse><</noparse>";
    for (size_t at; (at = shown.find(escape)) != std::string::npos;) shown.erase(at, escape.size());
    return shown.find('<') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    auto message = std::make_shared<Com::Vantor::SocialSdk::MsgStruct>();
    message->ContentType = 100 + data[0] % 20;
    message->SessionType = data[1] % 4;
    std::vector<std::string> fields(3);
    size_t f = 0;
    for (size_t i = 2; i < size; ++i) {
        if (data[i] == 0 && f + 1 < fields.size()) {
            ++f;
            continue;
        }
        fields[f].push_back(static_cast<char>(data[i]));
    }
    message->SendID = fields[0];
    message->Content = fields[1];
    message->OriginContent = fields[2];
    auto& view = View();
    view.Offer(message);
    if (view.Pending().size() > 64) view.Init();  // a fresh strip: the queue starts empty
    (void)view.LineText(message);
    const std::string preview = WorldChatView::PreviewText(*message);
    if (!NoMarkupLeft(WorldChatView::Literal(preview)) || !NoMarkupLeft(WorldChatView::Literal(fields[0]))) std::abort();
    return 0;
}
