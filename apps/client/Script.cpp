/*
 * Turns a script's JSON text into a list of steps ready to run, or throws ScriptError with the
 * source and the line. The JSON library parses the whole text first; a second scan of the same
 * text then finds the line on which each step begins, as the parsed document keeps no positions,
 * and the two are matched by index. For each element the settings common to all steps are taken
 * off and the remaining arguments go to the step definition's make. One bad step refuses the whole
 * script.
 */
#include "apps/client/Script.h"

#include <nlohmann/json.hpp>

namespace client {

namespace {

// Lines count from 1, and an offset beyond the end gives the last line.
int LineAt(const std::string& text, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// The line of each element of the top-level array, in order (a scan outside strings).
std::vector<int> ElementLines(const std::string& text) {
    std::vector<int> lines;
    int depth = 0, line = 1;
    bool inString = false, escaped = false, expectElement = false;
    for (char c : text) {
        if (c == '\n') ++line;
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string. Brackets and commas inside strings never reach the code below.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        // Has to come before the bracket handling: the "{" that opens a step would otherwise
        // already have raised depth to 2 and the step would be missed. Excluding "]" keeps an
        // empty list from yielding a line.
        if (depth == 1 && expectElement && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ']') {
            lines.push_back(line);
            expectElement = false;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // Only the outermost bracket announces an element here; later ones are announced by
            // commas at depth 1, so nested lists and objects add no lines.
            if (++depth == 1) expectElement = true;
        } else if (c == ']' || c == '}') --depth;
        else if (c == ',' && depth == 1) expectElement = true;
    }
    return lines;
}

}  // namespace

std::vector<ScriptStep> ParseScript(const std::string& text, const std::string& source) {
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // Drops the library's own prefix and keeps the message from "syntax error" on.
        if (auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
        // The library counts bytes from 1 and LineAt takes an offset from 0. The guard stops a
        // position of 0 from wrapping to a huge offset.
        throw ScriptError(source + ":" + std::to_string(LineAt(text, e.byte > 0 ? e.byte - 1 : 0)) +
                          ": not valid JSON: " + what);
    }
    if (!doc.is_array()) throw ScriptError(source + ":1: a script is a JSON list of steps");
    if (doc.empty()) throw ScriptError(source + ":1: the script has no steps");
    const std::vector<int> lines = ElementLines(text);
    std::vector<ScriptStep> steps;
    for (size_t i = 0; i < doc.size(); ++i) {
        const int line = i < lines.size() ? lines[i] : 1;
        // Never returns normally, which is why the checks below go on without an else: step.def,
        // for one, is used right after its null check.
        const auto fail = [&](const std::string& reason) {
            throw ScriptError(source + ":" + std::to_string(line) + ": " + reason);
        };
        const auto& item = doc[i];
        if (!item.is_object()) fail("a step is an object with \"step\"");
        auto name = item.find("step");
        if (name == item.end() || !name->is_string()) fail("a step needs \"step\" with its name");
        ScriptStep step;
        step.line = line;
        step.def = FindStep(name->get<std::string>());
        if (!step.def) fail("unknown step '" + name->get<std::string>() + "'");
        step.limit = step.def->defaultLimit;
        if (auto limit = item.find("limit"); limit != item.end()) {
            if (!limit->is_number()) fail("\"limit\" must be a number of seconds");
            step.limit = limit->get<double>();
            // Zero is accepted. Runner fails a step still running once its time exceeds the limit,
            // so such a step has to finish before the clock moves on, unless minRealSeconds gives
            // it longer.
            if (!(step.limit >= 0)) fail("\"limit\" must be 0 or more, got " + limit->dump());
        }
        if (auto optional = item.find("optional"); optional != item.end()) {
            if (!optional->is_boolean()) fail("\"optional\" must be true or false");
            step.optional = optional->get<bool>();
        }
        step.label = step.def->title;
        // A copy with the common keys removed, so make sees only the step's own arguments. "title"
        // is taken off below for the same reason.
        nlohmann::ordered_json args = item;
        args.erase("step");
        args.erase("limit");
        args.erase("optional");
        if (auto title = args.find("title"); title != args.end()) {
            if (!title->is_string()) fail("\"title\" must be a string");
            step.label = title->get<std::string>();
            args.erase("title");
        }
        // The step's function is built now and not when its turn comes, so a bad argument is found
        // before any step runs. The error gains the place and the name, as in "source:7: gift:
        // reason".
        try {
            step.run = step.def->make(StepArgs(args));
        } catch (const ScriptError& e) {
            fail(step.def->name + ": " + e.what());
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

// The text is built on the first call and the same string is returned afterwards, so the reference
// stays valid. It has the form ParseScript reads.
const std::string& BuiltinScript() {
    static const std::string script = R"([
  {"step": "login_guest", "limit": 30},
  {"step": "wait_scene", "scene": "CoreScene_Homeland", "limit": 10},
  {"step": "guide", "limit": 30},
  {"step": "wait_scene", "scene": "CoreScene_Homeland", "limit": 10},
  {"step": "expect", "value": "land_type", "equals": 2},
  {"step": "sync_config", "limit": 20},
  {"step": "chat", "text": "hello there", "limit": 20},
  {"step": "world_chat", "text": "hello world", "limit": 20},
  {"step": "chat", "to": "2002", "text": "hello Mira", "limit": 20},
  {"step": "conversations", "with": "2002", "limit": 10},
  {"step": "gift", "limit": 10},
  {"step": "claim", "what": "mail", "limit": 10},
  {"step": "expect", "value": "coins", "equals": 100, "new_player": true},
  {"step": "claim", "what": "battle_pass", "limit": 10},
  {"step": "upgrade", "element": 107, "wood": 80, "stone": 20, "limit": 10},
  {"step": "expect", "value": "wood", "equals": 20, "new_player": true},
  {"step": "harvest", "element": 402, "units": 2, "limit": 10},
  {"step": "plant", "field": 602, "recipe": 2, "limit": 20},
  {"step": "match_server_data", "optional": true},
  {"step": "enter_survival", "limit": 10},
  {"step": "move_to", "x": 6.3, "z": 3},
  {"step": "act"},
  {"step": "move_to", "x": 11.5, "z": 3},
  {"step": "act"},
  {"step": "move_to", "x": 11.8, "z": 3},
  {"step": "move_to", "x": 6.3, "z": 3},
  {"step": "act"},
  {"step": "move_to", "x": 11.5, "z": 3},
  {"step": "move_to", "x": 13.6, "z": 3},
  {"step": "act", "wait": true, "seconds": 6},
  {"step": "move_to", "x": 6.3, "z": 3},
  {"step": "act"},
  {"step": "move_to", "x": 11.5, "z": 3},
  {"step": "act"},
  {"step": "move_to", "x": 11.8, "z": 3},
  {"step": "move_to", "x": 6.3, "z": 3},
  {"step": "move_to", "x": 9.0, "z": 0.5},
  {"step": "storm", "creature": 1, "seconds": 10, "limit": 30},
  {"step": "warehouse", "limit": 20},
  {"step": "phone", "limit": 10},
  {"step": "exit_survival"},
  {"step": "race", "limit": 300},
  {"step": "harvest_battle", "limit": 120},
  {"step": "photo", "limit": 120},
  {"step": "craft", "workshop": 307, "recipe": 1, "limit": 120},
  {"step": "goto", "item": 701},
  {"step": "open_gift"},
  {"step": "skin", "element": 208, "skin": 11},
  {"step": "tile", "until": 5, "limit": 60},
  {"step": "fish", "limit": 120},
  {"step": "shop", "what": "buy", "limit": 30},
  {"step": "draw", "count": 10, "limit": 30},
  {"step": "capture", "limit": 60},
  {"step": "coindraw", "limit": 30},
  {"step": "arena", "limit": 300},
  {"step": "tasks", "limit": 30},
  {"step": "room", "limit": 30},
  {"step": "prosperity", "raise": 250, "limit": 30},
  {"step": "island_rank", "limit": 30},
  {"step": "clan_order", "limit": 10},
  {"step": "clan_order_claim", "limit": 10},
  {"step": "logout", "limit": 10}
]
)";
    return script;
}

}  // namespace client
