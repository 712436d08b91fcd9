#pragma once
// The waiting loop the roads share.
#include <functional>

namespace sandbox {

// Runs `frame` until `until` holds, for at least `seconds` of game time and, as the server's
// answers take real time however fast the frames run, at least min(seconds, 5) seconds of real time.
void RunFramesUntil(const std::function<void()>& frame, double seconds, const std::function<bool()>& until);

}  // namespace sandbox
