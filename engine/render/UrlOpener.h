#pragma once
// The system's URL opener as recorded state: every opened URL is logged ("OpenURL: " + url) and
// kept in order for whoever drives the client (tests, the headless app's report).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& Opened();
    static void Clear();
};

}  // namespace engine
