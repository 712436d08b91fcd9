#pragma once
// A session script: a JSON list of steps, each an object {"step": name, "limit": game seconds,
// "optional": true when the run may pass without it, ...arguments}. Read whole before anything
// starts; a script that is not valid JSON, names an unknown step or value, has a bad argument or
// a time limit below 0 is refused with the line and the reason.
#include <string>
#include <vector>

#include "apps/client/Steps.h"

namespace client {

struct ScriptStep {
    int line = 0;
    const StepDef* def = nullptr;
    double limit = 0;  // game seconds
    std::string label; // the step's own "title", else its registered title
    bool optional = false;  // skipped, it does not fail the run
    StepFn run;
};

// Throws ScriptError "<source>:<line>: <reason>".
std::vector<ScriptStep> ParseScript(const std::string& text, const std::string& source);

// The built-in session.
const std::string& BuiltinScript();

}  // namespace client
