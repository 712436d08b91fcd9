#include "apps/client/SandboxControl.h"

#include <charconv>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "engine/assets/SettingsOverrides.h"
#include "platform/account/LoginHelper.h"

namespace client {

namespace http = boost::beast::http;

SandboxControl::SandboxControl(const std::string& url, std::string token) : token_(std::move(token)) {
    const std::string scheme = "http://127.0.0.1:";
    if (url.rfind(scheme, 0) != 0) throw std::invalid_argument("the sandbox control is reached on http://127.0.0.1 only, not " + url);
    const std::string rest = url.substr(scheme.size());
    const size_t slash = rest.find('/');
    port_ = rest.substr(0, slash);
    path_ = slash == std::string::npos ? "" : rest.substr(slash);
    uint32_t port = 0;
    const auto [end, ec] = std::from_chars(port_.data(), port_.data() + port_.size(), port);
    if (port_.empty() || ec != std::errc() || end != port_.data() + port_.size() || port == 0 || port > 65535)
        throw std::invalid_argument("the sandbox control's address has no port: " + url);
    while (!path_.empty() && path_.back() == '/') path_.pop_back();
    host_ = "127.0.0.1";
}

std::optional<SandboxControl> SandboxControl::FromSettings() {
    const auto record = engine::SettingsOverrides::LoadRecord("SandboxControl");
    if (!record || !record->contains("url") || !(*record)["url"].is_string()) return std::nullopt;
    const auto& token = record->contains("token") ? (*record)["token"] : nlohmann::ordered_json();
    return SandboxControl((*record)["url"].get<std::string>(), token.is_string() ? token.get<std::string>() : "");
}

int32_t SandboxControl::Player() {
    const std::string id = Vantor::Framework::Account::Core::LoginHelper::GetUserId();
    int32_t user = 0;
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), user);
    return ec == std::errc() && end == id.data() + id.size() ? user : 0;
}

std::string SandboxControl::Post(const std::string& command, const std::string& body, std::string* contentType) const {
    try {
        boost::asio::io_context io;
        boost::asio::ip::tcp::resolver resolver(io);
        boost::beast::tcp_stream stream(io);
        stream.expires_after(std::chrono::seconds(10));
        stream.connect(resolver.resolve(host_, port_));
        http::request<http::string_body> request{http::verb::post, path_ + "/" + command, 11};
        request.set(http::field::host, host_ + ":" + port_);
        request.set(http::field::authorization, "Bearer " + token_);
        request.set(http::field::content_type, "application/json");
        request.body() = body;
        request.prepare_payload();
        http::write(stream, request);
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> reply;
        http::read(stream, buffer, reply);
        boost::beast::error_code ignored;
        stream.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        if (reply.result_int() != 200) {
            const auto answer = nlohmann::json::parse(reply.body(), nullptr, false);
            const std::string why = answer.is_object() && answer.contains("error") && answer["error"].is_string()
                                        ? answer["error"].get<std::string>()
                                        : reply.body();
            throw ControlFailure("sandbox control " + command + ": " + std::to_string(reply.result_int()) + " " + why);
        }
        if (contentType) *contentType = std::string(reply[http::field::content_type]);
        return std::move(reply.body());
    } catch (const boost::system::system_error& e) {
        throw ControlFailure("sandbox control " + command + ": " + e.what());
    }
}

nlohmann::json SandboxControl::Call(const std::string& command, const nlohmann::json& body) const {
    const std::string text = Post(command, body.dump(), nullptr);
    auto answer = nlohmann::json::parse(text, nullptr, false);
    if (!answer.is_object()) throw ControlFailure("sandbox control " + command + ": the answer is not a JSON object");
    return answer;
}

nlohmann::json SandboxControl::ForPlayer(const std::string& command, nlohmann::json body) const {
    const int32_t user = Player();
    if (user <= 0) throw ControlFailure("sandbox control " + command + ": no player has logged in");
    body["user"] = user;
    return Call(command, body);
}

std::string SandboxControl::Bytes(const std::string& command, const nlohmann::json& body) const {
    return Post(command, body.dump(), nullptr);
}

}  // namespace client
