#pragma once
// The task library in one include: tasks, waits, combinators, completion sources, cancellation
// and thread-pool work.
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Combinators.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/tasks/Waits.h"
