#pragma once
// The frame loop's hook into the task library: continuations queued for a timing run when the
// frame loop reaches it.

namespace engine {

enum class PlayerLoopTiming { FixedUpdate, Update, LateUpdate, EndOfFrame };

// Runs the continuations queued for `timing`. Called by the frame loop on the main thread.
void RunPlayerLoop(PlayerLoopTiming timing);

}  // namespace engine
