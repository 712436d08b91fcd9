#pragma once
// A racer's timed buffs (the spurt), by name: one of a name runs at a time.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Racer;

enum class BuffValueKind : int32_t { Rate = 0, Value = 1 };

// A timed buff on wall-clock milliseconds: it runs on while the game is paused.
class BuffBase {
public:
    virtual ~BuffBase() = default;
    int64_t startTime = 0;
    int64_t duration = 0;
    float value = 0;
    BuffValueKind valueKind = BuffValueKind::Rate;
    std::string name;
    Racer* owner = nullptr;
    virtual void Begin();
    virtual void End() {}
    virtual void Tick(float /*dt*/) {}
};

class BuffList {
public:
    // Dropped (no Begin) while a buff of that name runs.
    void Add(std::shared_ptr<BuffBase> buff);
    // Ends each buff at the first tick after its duration.
    void Tick(float dt);
    void Remove(const std::string& name);
    bool Has(const std::string& name) const;
    void Dispose() { buffs_.clear(); }

private:
    std::map<std::string, std::vector<std::shared_ptr<BuffBase>>> buffs_;
};
