#pragma once
// ConfigTable<T>: one configuration table, loaded through the configuration loader at its first
// read, or ahead of time by Preload without blocking. A table built from another one (a
// dependency and a builder) loads the dependency first and runs the builder, on a worker thread
// when preloaded. A read that yields nothing is not kept: the next read loads again.
//
// Threads: reads and Preload belong to the main thread; only a builder runs on a worker (it must
// not touch engine objects). Make tables with std::make_shared: a preload keeps its table alive.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "data/configurator/ConfigLoader.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/ThreadPool.h"
#include "foundation/components/LazyValue.h"

class IConfigTable {
public:
    virtual ~IConfigTable() = default;
    virtual void Load() = 0;
    virtual engine::Task<void> Preload() = 0;
};

template <class T>
class ConfigTable : public LazyValue<std::shared_ptr<T>>,
                    public IConfigTable,
                    public std::enable_shared_from_this<ConfigTable<T>> {
public:
    using Ptr = std::shared_ptr<T>;
    using Builder = std::function<Ptr()>;

    // The loader reads the table's own name (the table is never copied).
    explicit ConfigTable(std::string name)
        : LazyValue<Ptr>([this] { return ConfigLoader::LoadConfig<T>(tableName); }), tableName(std::move(name)) {}
    ConfigTable(const ConfigTable&) = delete;
    ConfigTable& operator=(const ConfigTable&) = delete;

    ConfigTable(std::shared_ptr<IConfigTable> dependsOn, Builder build)
        : LazyValue<Ptr>([dependsOn, build] {
              if (dependsOn) dependsOn->Load();
              return build ? build() : Ptr();
          }),
          dependency(std::move(dependsOn)),
          builder(std::move(build)) {}

    void Load() override { this->Value(); }

    engine::Task<void> Preload() override { return PreloadOf(this->shared_from_this()); }

    // Whether a preload is under way.
    bool Loading() const { return loadTask.has_value(); }

    const std::string tableName;
    const std::shared_ptr<IConfigTable> dependency;
    const Builder builder;

private:
    // The load in progress; later preloads wait on it.
    std::optional<engine::CompletionSource<void>> loadTask;

    static engine::Task<void> PreloadOf(std::shared_ptr<ConfigTable> self) {
        if (self->dependency) {
            co_await self->dependency->Preload();
            auto work = engine::RunOnThreadPool([build = self->builder] { return build ? build() : Ptr(); });
            self->Set(co_await std::move(work));
            co_return;
        }
        if (self->loadTask) {
            auto running = self->loadTask->Task();
            co_await running;
            co_return;
        }
        self->loadTask.emplace();
        engine::CompletionSource<void> done = *self->loadTask;
        Ptr value;
        std::exception_ptr failure;
        try {
            value = co_await ConfigLoader::LoadConfigAsync<T>(self->tableName);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) self->Set(std::move(value));
        self->loadTask.reset();
        if (failure) {
            done.TrySetException(failure);
            std::rethrow_exception(failure);
        }
        done.TrySetResult();
    }
};
