#pragma once
// JSON text into nlohmann::ordered_json, each object and array filled once at its final size.
// The library's own parser grows an object's member list key by key, and as the keys are const
// every growth copies the members (and everything under them) read so far. The result is the
// library's: the same values and member order, a repeated key keeps its first place and takes
// the later value, and text that is not JSON is the same nlohmann::json::parse_error.
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Throws nlohmann::json::parse_error, as nlohmann::ordered_json::parse(text).
nlohmann::ordered_json ParseOrderedJson(std::string_view text);
// A discarded value where the text is not JSON, as nlohmann::ordered_json::parse(text, nullptr, false).
nlohmann::ordered_json TryParseOrderedJson(std::string_view text);

}  // namespace engine
