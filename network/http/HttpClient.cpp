/*
 * Builds HTTP requests, sends them and turns the outcome into a reply value. MakeReq joins the
 * address to the configured base, Req collects parameters and headers, and Send performs the
 * exchange for both GetText and Get. Transport failures and cancellation come back as a code and
 * message in the Reply, so callers test ok instead of catching them.
 */
#include "network/http/HttpClient.h"

#include "engine/web/UrlEncoding.h"
#include "engine/web/WebRequest.h"

namespace Vantor::Framework::Network::Http::Core {

Req Req::Gen(std::string url) {
    Req req;
    req.url = std::move(url);
    return req;
}

Req& Req::AddParam(const std::string& key, const std::string& value) {
    if (!param) param.emplace();
    param->Set(key, value);
    return *this;
}

Req& Req::AddHeader(const std::string& key, const std::string& value) {
    if (!headers_) headers_.emplace();
    headers_->Set(key, value);
    return *this;
}

std::string Req::Uri() const {
    std::string text = url;
    // Parameters a=1 and b=2 append "?a=1&b=2". Keys and values are escaped here but url is taken
    // as it stands, so with parameters it must not carry a query of its own.
    if (param && param->Count() > 0) {
        text += "?";
        bool first = true;
        for (const auto& [key, value] : *param) {
            if (!first) text += "&";
            first = false;
            text += engine::Url::Escape(key) + "=" + engine::Url::Escape(value);
        }
    }
    engine::Url::ParseAbsolute(text);
    return text;
}

nlohmann::json ParseJsonBounded(std::string_view text) {
    try {
        return nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            // Checked while parsing, so a deeply nested reply is stopped before its whole tree is
            // built. This exception is not one of the library's own, which the catch below
            // converts, so callers see FormatException for both kinds of bad reply.
            if (depth > kMaxJsonDepth) throw engine::FormatException("reply JSON nested too deeply");
            return true;
        });
    } catch (const nlohmann::json::exception& e) {
        throw engine::FormatException(std::string("reply is not valid JSON: ") + e.what());
    }
}

Req HttpClient::MakeReq(const std::string& url) const {
    std::string base = settings_->baseUrl.value_or("");
    // Base "B" and url "x/y" give "B/x/y", while an empty url gives "B" with no slash added. The
    // slash is inserted regardless, so a base ending in one would yield two.
    return Req::Gen(url.empty() ? base : base + "/" + url);
}

void HttpClient::BuildupRequest(engine::WebRequest& request, const Req& req) const {
    // Shared headers go first and the request's own second, so that a request can override a
    // shared value of the same name.
    if (settings_->headers)
        for (const auto& [name, value] : *settings_->headers) request.SetRequestHeader(name, value);
    if (req.headers())
        for (const auto& [name, value] : *req.headers()) request.SetRequestHeader(name, value);
}

engine::Task<HttpClient::Reply> HttpClient::Send(bool post, Req req, std::string body,
                                                 std::shared_ptr<IEncoder> /*encoder*/, engine::CancellationToken ct) {
    // Built outside the try block, so an exception raised for a bad address reaches the awaiting
    // caller and does not become a Reply.
    std::string uri = req.Uri();
    auto request = post ? engine::WebRequest::Post(std::move(uri), std::move(body)) : engine::WebRequest::Get(std::move(uri));
    request->SetMaxResponseBytes(MaxReplyBytes);
    BuildupRequest(*request, req);
    if (post) request->SetRequestHeader("Content-Type", "application/json");
    Reply reply;
    try {
        co_await request->Send(ct);
    } catch (const engine::OperationCanceledException&) {
        reply.code = HttpCode::Canceled;
        reply.msg = "Request canceled";
        co_return reply;
    }
    switch (request->Result()) {
        case engine::WebRequestResult::Success:
            reply.ok = true;
            // On success code is the server's status; in the failure cases it is an HttpCode
            // value, so read it together with ok.
            reply.code = int32_t(request->ResponseCode());
            reply.bytes = request->TakeDownloadedBytes();
            break;
        case engine::WebRequestResult::ProtocolError:
            reply.code = HttpCode::ProtocolError;
            reply.msg = request->Error();
            break;
        case engine::WebRequestResult::DataProcessingError:
            reply.code = HttpCode::DataProcessingError;
            reply.msg = request->Error();
            break;
        default:
            reply.code = HttpCode::ConnectionError;
            reply.msg = request->Error();
            break;
    }
    co_return reply;
}

engine::Task<std::string> HttpClient::GetText(Req req, engine::CancellationToken ct) {
    Reply reply = co_await Send(false, std::move(req), {}, nullptr, ct);
    // A failed request and an empty successful reply both yield an empty string; a caller that
    // must tell them apart needs Get.
    co_return reply.ok ? reply.bytes : std::string();
}

engine::Task<Resp<Bytes>> HttpClient::Get(Req req, engine::CancellationToken ct) {
    Reply reply = co_await Send(false, std::move(req), {}, nullptr, ct);
    if (!reply.ok) co_return Failed<Bytes>(reply);
    Resp<Bytes> resp;
    resp.code = reply.code;
    resp.data = Bytes(reply.bytes.begin(), reply.bytes.end());
    co_return resp;
}

}  // namespace Vantor::Framework::Network::Http::Core
