/*
 * Fetches a configuration blob over HTTP in a coroutine started without waiting for it.
 */
#include "game/classes3/ConfigSync.h"

#include <memory>

#include "engine/tasks/Task.h"
#include "network/http/HttpClient.h"
#include "platform/PlatformAPI.h"

namespace {

using namespace Vantor::Framework::Network::Http::Core;

// Taken by value: the coroutine outlives the call, so references to the caller's arguments could
// dangle once it suspends.
engine::Task<void> Download(std::string url, std::function<void(std::vector<uint8_t>)> onSuccess) {
    auto& api = Com::Vantor::Platform::PlatformAPI::API();
    auto settings = std::make_shared<HttpSettings>();
    settings->baseUrl = url;
    HeaderMap headers;
    headers.Set("basic-info", api.GetHttpHeader().value_or(""));
    headers.Set("appid", api.GetAppId());
    settings->headers = std::move(headers);
    HttpClient client(settings);
    auto resp = co_await client.Get(client.MakeReq());
    // A failed request or empty body ends silently, so callers must not rely on being called back.
    if (resp.successful() && resp.data && !resp.data->empty()) onSuccess(std::move(*resp.data));
}

}  // namespace

void ConfigSync::ReqConfigByHttp(const std::string& url, std::function<void(std::vector<uint8_t>)> onSuccess) {
    Download(url, std::move(onSuccess)).Forget();
}
