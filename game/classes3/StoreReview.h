#pragma once
// The in-store review flow (least form: the store's review service does not exist here, so the
// routine reports the request error).
#include <functional>

#include "engine/tasks/Task.h"

class StoreReview {
public:
    static engine::Task<void> ReviewRoutine();
};
