/*
 * Logs opened URLs and appends them to one process-wide list; Opened returns that list by
 * reference, so Clear empties it for holders too.
 */
#include "engine/render/UrlOpener.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> list;
    return list;
}
}  // namespace

void UrlOpener::OpenURL(std::string_view url) {
    Log::Info("OpenURL: " + std::string(url));
    List().emplace_back(url);
}
const std::vector<std::string>& UrlOpener::Opened() { return List(); }
void UrlOpener::Clear() { List().clear(); }

}  // namespace engine
