/*
 * The non-template part of Task: making, classifying and logging the errors that task cores store,
 * plus the shared completed core. TaskCoreBase::SetError uses IsCancellation to choose between
 * Canceled and Faulted.
 */
#include "engine/tasks/Task.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"

namespace engine::detail {

void LogUnobserved(const std::exception_ptr& error) noexcept {
    if (!error) return;
    try {
        Log::Exception(error);
    } catch (...) {
        // A failing log sink must not take the frame loop down.
    }
}

// An exception_ptr cannot be inspected directly, so it is rethrown and caught by type; classes
// derived from OperationCanceledException count too.
bool IsCancellation(const std::exception_ptr& error) noexcept {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ThrowEmptyTask() {
    throw InvalidOperationException("The task is empty.");
}

void ThrowPendingTask() {
    throw InvalidOperationException("The task has not completed.");
}

std::exception_ptr EmptyTaskError() {
    return std::make_exception_ptr(InvalidOperationException("The task is empty."));
}

std::exception_ptr CanceledError() {
    return std::make_exception_ptr(OperationCanceledException());
}

TaskCore<void>* CompletedCore() noexcept {
    static TaskCore<void>* core = [] {
        // This first reference keeps the count at 1 or more however many handles come and go.
        auto* c = new TaskCore<void>(1);  // never released
        c->status = TaskStatus::Succeeded;
        return c;
    }();
    return core;
}

}  // namespace engine::detail
