#pragma once
// The game server's first answer under one event while it is watched, for a step that sent the
// request: a refusal (error code above 1) shows at once with its code and text instead of the
// step waiting out its limit.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/app/GameMessageRouter.h"

namespace client {

class ServerAnswer {
public:
    struct Answer {
        int32_t code = 1;
        std::string text, data;
        bool Refused() const { return code > 1; }
        // "code 40042 'a gift was sent to this player today'".
        std::string Describe() const { return "code " + std::to_string(code) + " '" + text + "'"; }
    };

    explicit ServerAnswer(std::string event) : event_(std::move(event)), answer_(std::make_shared<std::optional<Answer>>()) {
        std::weak_ptr<std::optional<Answer>> answer = answer_;
        subscription_ = GameMessageRouter::Instance().Subscribe(event_, [answer](const ws_proto::GeneralMsgData& m) {
            auto a = answer.lock();
            if (a && !*a) *a = Answer{m.errcode(), m.errmsg(), m.data()};
        });
    }
    ~ServerAnswer() { GameMessageRouter::Instance().Unsubscribe(event_, subscription_); }
    ServerAnswer(const ServerAnswer&) = delete;
    ServerAnswer& operator=(const ServerAnswer&) = delete;

    const std::string& Event() const { return event_; }
    // None until the first answer came.
    const std::optional<Answer>& Get() const { return *answer_; }

private:
    std::string event_;
    std::shared_ptr<std::optional<Answer>> answer_;
    uint64_t subscription_ = 0;
};

}  // namespace client
