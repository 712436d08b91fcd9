#pragma once
// The script steps of the client's main job and how a step is added.
//
// A step is registered by name from any file under apps/client/steps/ (compiled into the client
// by a glob, nothing else to edit):
//
//   #include "apps/client/Steps.h"
//   namespace {
//   const client::StepRegistration kPlant{"plant", "plant a crop", 30.0, [](const client::StepArgs& args) {
//       const int64_t field = args.Int("field");        // checked before anything starts
//       return [field](client::StepRun& run) {          // called once per frame
//           if (run.FirstFrame()) StartPlanting(field);
//           if (Planted(field)) return run.Pass("field " + std::to_string(field));
//           return client::StepResult::Running;         // the time limit fails it in the end
//       };
//   }};
//   const client::ValueRegistration kCrops{"crops", [] { return std::to_string(CropCount()); }};
//   }  // namespace
//
// The factory runs while the script is read: a missing or wrong argument throws ScriptError
// (the script is refused, naming its line). The returned function runs on the main thread once
// per frame until it passes, fails or is skipped (what it needs is not there: the run goes on
// and ends non-zero unless the script marks the step "optional"), or the step's time limit (game
// seconds: the script's "limit", else the registration's default) runs out. A value registered by name can be checked
// by the "expect" step ({"step":"expect","value":"crops","equals":1}).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace client {

class SandboxControl;

// A script the runner refuses (the reason; the runner adds the line).
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments of one step: the members of its JSON object other than "step" and "limit".
class StepArgs {
public:
    explicit StepArgs(const nlohmann::ordered_json& object);
    bool Has(const std::string& key) const;
    // The value or ScriptError naming the key (missing, or of another type).
    std::string String(const std::string& key) const;
    int64_t Int(const std::string& key) const;
    double Number(const std::string& key) const;
    std::string String(const std::string& key, const std::string& fallback) const;
    int64_t Int(const std::string& key, int64_t fallback) const;
    // Any value as text (strings as they are, others as JSON).
    std::string Text(const std::string& key) const;
    const nlohmann::ordered_json& Json() const { return *json_; }

private:
    std::shared_ptr<const nlohmann::ordered_json> json_;
};

enum class StepResult { Running, Passed, Failed, Skipped };

// What a running step sees.
class StepRun {
public:
    // Frames since the step started (0 in its first frame) and game seconds.
    int64_t Frame() const { return frame_; }
    bool FirstFrame() const { return frame_ == 0; }
    double Elapsed() const;
    // The sandbox's control endpoint (the embedded one's, or a separately started one's named by
    // --server-config); null against other servers.
    const SandboxControl* Control() const { return control_; }
    // Ends the step: the detail is shown on its line, the reason in the summary.
    StepResult Pass(std::string detail = {});
    StepResult Fail(std::string reason);
    // Ends the step without doing what it is for, naming why (a skipped step is not a pass).
    StepResult Skip(std::string reason);
    const std::string& Detail() const { return detail_; }

private:
    friend class Runner;
    int64_t frame_ = 0;
    double startedAt_ = 0;
    const SandboxControl* control_ = nullptr;
    std::string detail_;
};

using StepFn = std::function<StepResult(StepRun&)>;
using StepFactory = std::function<StepFn(const StepArgs&)>;

struct StepDef {
    std::string name;   // the script's "step"
    std::string title;  // shown on the step's line ("login as guest")
    double defaultLimit = 30.0;
    StepFactory make;
};

// Registers a step at static initialisation; a name registered twice aborts the start.
struct StepRegistration {
    StepRegistration(std::string name, std::string title, double defaultLimit, StepFactory make);
};
// A named value of the client's state, checked by "expect".
struct ValueRegistration {
    ValueRegistration(std::string name, std::function<std::string()> read);
};

const StepDef* FindStep(const std::string& name);
std::vector<std::string> StepNames();
std::function<std::string()> FindValue(const std::string& name);
std::vector<std::string> ValueNames();

}  // namespace client
