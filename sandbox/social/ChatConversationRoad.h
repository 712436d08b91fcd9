#pragma once
// A one-to-one chat driven from code, for script steps and tests: the chat dialog opens on the
// peer's private chat, a line is sent, frames run until the peer's answer is listed; then the
// sent message and the rows. Every line goes to `print`:
//
//   ChatConversationRoad road(frame, print);
//   auto r = road.Talk("9001", "hi");   // "chat: private chat with 9001"
//                                       // "chat.send {sessionType 1, recvId 9001, contentType 101, content \"hi\"}"
//                                       // "rows: Me: hi | Robin: hello from Robin: hi"
//   Refused before sending (a stranger, an empty line): "chat: refused, nothing sent".
//   No answer in time: "chat: no answer" (the rows as they are).
#include <functional>
#include <string>
#include <vector>

class ChatDialog;

namespace sandbox {

class ChatConversationRoad {
public:
    struct Report {
        bool ok = false;  // the peer answered after the sent line
        std::string error;
        std::string clientMsgId;  // of the sent message (empty: nothing sent)
        std::vector<std::string> rows;
    };

    ChatConversationRoad(std::function<void()> frame, std::function<void(const std::string&)> print);
    // On a chat dialog already shown, or (without one) on the dialog opened through the dialog
    // pipeline and closed afterwards.
    Report Talk(const std::string& peerId, const std::string& line, double seconds = 10, ChatDialog* dialog = nullptr);

private:
    void Print(const std::string& line) const;
    std::function<void()> frame_;
    std::function<void(const std::string&)> print_;
};

}  // namespace sandbox
