/*
 * Answers translation requests through one handler that the constructor installs on the server.
 * The handler checks the method first, then the current mode, and reads the body just when the
 * mode is Answer. The mode is atomic because SetMode may be called while the server's I/O thread
 * is inside the handler.
 */
#include "sandbox/http/TranslateService.h"

#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "sandbox/http/HttpServer.h"

namespace sandbox {

namespace {

const std::map<std::pair<std::string, std::string>, std::string>& Dictionary() {
    static const std::map<std::pair<std::string, std::string>, std::string> words{
        {{"hello", "fr"}, "bonjour"},
        {{"hello", "de"}, "hallo"},
        {{"good morning", "fr"}, "bonjour"},
        {{"thank you", "fr"}, "merci"},
        {{"bonjour", "en"}, "hello"},
    };
    return words;
}

HttpServer::Reply Json(int status, const nlohmann::json& body) {
    HttpServer::Reply reply;
    reply.status = status;
    reply.body = body.dump();
    return reply;
}

}  // namespace

TranslateService::TranslateService(HttpServer& server) {
    server.SetHandler(kPath, [this](const HttpServer::Request& request) -> std::optional<HttpServer::Reply> {
        if (request.method != "POST") return Json(405, {{"code", 405}, {"msg", "method not allowed"}});
        switch (mode_.load()) {
        case Mode::Fail:
            return Json(500, {{"code", 500}, {"msg", "translation failed"}});
        case Mode::Garbled: {
            HttpServer::Reply reply;
            reply.body = "<html>busy</html>";
            reply.contentType = "text/html";
            return reply;
        }
        case Mode::Refuse:
            return Json(200, {{"code", 0}, {"msg", "refused"}});
        case Mode::Answer:
            break;
        }
        // With exceptions off, malformed JSON gives a discarded value that fails is_object(), so
        // it gets the same code 0 answer, under HTTP status 200, as a missing or non-string field.
        auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("text") || !body["text"].is_string() ||
            !body.contains("targetLanguage") || !body["targetLanguage"].is_string())
            return Json(200, {{"code", 0}, {"msg", "bad request"}});
        const std::string text = body["text"].get<std::string>();
        const std::string language = body["targetLanguage"].get<std::string>();
        // The match is exact, case included: "hello" with "fr" gives "bonjour", while "Hello" with
        // "fr" gives "[fr] Hello".
        auto it = Dictionary().find({text, language});
        std::string result = it != Dictionary().end() ? it->second : "[" + language + "] " + text;
        return Json(200, {{"code", 1}, {"msg", ""}, {"data", {{"result", result}}}});
    });
}

}  // namespace sandbox
