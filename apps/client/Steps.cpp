/*
 * Keeps two name-keyed tables, one of step definitions and one of value readers, and reads a
 * step's JSON arguments with type checks. Registration objects fill the tables during static
 * initialisation, and the lookups serve them afterwards, so a lookup made earlier can miss names.
 * There is no locking.
 */
#include "apps/client/Steps.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"

namespace client {

namespace {

// Built on first call, so a registration in another source file can use it whatever order the
// static initialisers run in.
std::map<std::string, StepDef>& Steps() {
    static std::map<std::string, StepDef> steps;
    return steps;
}

std::map<std::string, std::function<std::string()>>& Values() {
    static std::map<std::string, std::function<std::string()>> values;
    return values;
}

// Aborts instead of throwing: registrations run before main, where no handler could catch an
// exception.
[[noreturn]] void Duplicate(const char* what, const std::string& name) {
    std::fprintf(stderr, "client: %s '%s' registered twice\n", what, name.c_str());
    std::abort();
}

}  // namespace

// Copies of the arguments share this one read-only JSON object.
StepArgs::StepArgs(const nlohmann::ordered_json& object) : json_(std::make_shared<nlohmann::ordered_json>(object)) {}

bool StepArgs::Has(const std::string& key) const { return json_->contains(key); }

std::string StepArgs::String(const std::string& key) const {
    auto it = json_->find(key);
    if (it == json_->end()) throw ScriptError("missing \"" + key + "\"");
    if (!it->is_string()) throw ScriptError("\"" + key + "\" must be a string");
    return it->get<std::string>();
}

// Judged by the JSON type, not the value: 3 is accepted, 3.0 is refused.
int64_t StepArgs::Int(const std::string& key) const {
    auto it = json_->find(key);
    if (it == json_->end()) throw ScriptError("missing \"" + key + "\"");
    if (!it->is_number_integer()) throw ScriptError("\"" + key + "\" must be a whole number");
    return it->get<int64_t>();
}

double StepArgs::Number(const std::string& key) const {
    auto it = json_->find(key);
    if (it == json_->end()) throw ScriptError("missing \"" + key + "\"");
    if (!it->is_number()) throw ScriptError("\"" + key + "\" must be a number");
    return it->get<double>();
}

// The fallback covers only an absent key; a present null or number still throws.
std::string StepArgs::String(const std::string& key, const std::string& fallback) const {
    return Has(key) ? String(key) : fallback;
}

int64_t StepArgs::Int(const std::string& key, int64_t fallback) const { return Has(key) ? Int(key) : fallback; }

// The string "a" gives a without quotes, the number 1 gives 1.
std::string StepArgs::Text(const std::string& key) const {
    auto it = json_->find(key);
    if (it == json_->end()) throw ScriptError("missing \"" + key + "\"");
    return it->is_string() ? it->get<std::string>() : it->dump();
}

double StepRun::Elapsed() const { return engine::Time::RealtimeSinceStartup() - startedAt_; }

// Only stores the text; the step ends when its function returns this result.
StepResult StepRun::Pass(std::string detail) {
    detail_ = std::move(detail);
    return StepResult::Passed;
}

StepResult StepRun::Fail(std::string reason) {
    detail_ = std::move(reason);
    return StepResult::Failed;
}

StepResult StepRun::Skip(std::string reason) {
    detail_ = std::move(reason);
    return StepResult::Skipped;
}

StepRegistration::StepRegistration(std::string name, std::string title, double defaultLimit, StepFactory make) {
    if (Steps().count(name)) Duplicate("step", name);
    Steps()[name] = StepDef{name, std::move(title), defaultLimit, std::move(make)};
}

ValueRegistration::ValueRegistration(std::string name, std::function<std::string()> read) {
    if (Values().count(name)) Duplicate("value", name);
    Values()[name] = std::move(read);
}

// The pointer stays valid as more steps register, since map entries do not move.
const StepDef* FindStep(const std::string& name) {
    auto it = Steps().find(name);
    return it == Steps().end() ? nullptr : &it->second;
}

std::vector<std::string> StepNames() {
    std::vector<std::string> names;
    for (const auto& [name, def] : Steps()) names.push_back(name);
    return names;
}

// An unknown name gives an empty function, which throws if called, so test it first.
std::function<std::string()> FindValue(const std::string& name) {
    auto it = Values().find(name);
    return it == Values().end() ? nullptr : it->second;
}

std::vector<std::string> ValueNames() {
    std::vector<std::string> names;
    for (const auto& [name, read] : Values()) names.push_back(name);
    return names;
}

}  // namespace client
