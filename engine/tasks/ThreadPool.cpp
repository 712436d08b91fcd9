/*
 * A small worker pool fed by one intrusive FIFO under a mutex. Submit links an item, a worker
 * unlinks and executes it outside the lock, and the destructor drops what no worker took. Each
 * AnswerWait::Begin is matched by one End, after the item was executed or dropped.
 */
#include "engine/tasks/ThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/tasks/AnswerWait.h"

namespace engine::detail {
namespace {

class ThreadPool {
public:
    ~ThreadPool() {
        PoolItem* left = nullptr;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            left = std::exchange(head_, nullptr);
            tail_ = nullptr;
        }
        wake_.notify_all();
        // Workers finish the item in hand and then find the queue empty, so joining waits for
        // running work but starts none.
        for (auto& t : threads_) t.join();
        while (left) {
            PoolItem* next = left->nextItem;
            left->Drop();
            AnswerWait::End();
            left = next;
        }
    }

    void Submit(PoolItem* item) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                item->Drop();
                return;
            }
            StartLocked();
            // Counted under the lock, before a worker can see the item, so its End cannot come
            // first.
            AnswerWait::Begin();  // the main thread awaits the result until the item has run
            item->nextItem = nullptr;
            if (tail_) {
                tail_->nextItem = item;
            } else {
                head_ = item;
            }
            tail_ = item;
        }
        wake_.notify_one();
    }

    int ThreadCount() {
        std::lock_guard lock(mutex_);
        StartLocked();
        return static_cast<int>(threads_.size());
    }

private:
    void StartLocked() {
        if (!threads_.empty() || stopping_) return;
        // hardware_concurrency may report 0, which gives 2 threads; 3 gives 3 and 16 gives 4.
        const int count = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 4);
        for (int i = 0; i < count; i++) threads_.emplace_back([this] { Work(); });
    }

    void Work() {
        for (;;) {
            PoolItem* item = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || head_; });
                if (!head_) return;  // stopping
                item = head_;
                head_ = item->nextItem;
                if (!head_) tail_ = nullptr;
            }
            // The item must not be touched after this: PoolCore posts itself to the main thread,
            // which may already have released it.
            item->Execute();
            AnswerWait::End();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> threads_;
    PoolItem* head_ = nullptr;
    PoolItem* tail_ = nullptr;
    bool stopping_ = false;
};

ThreadPool& Pool() {
    static ThreadPool pool;
    return pool;
}

}  // namespace

void SubmitToPool(PoolItem* item) { Pool().Submit(item); }

int PoolThreadCount() { return Pool().ThreadCount(); }

}  // namespace engine::detail
