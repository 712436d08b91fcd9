#pragma once
// A service of a game mode started and stopped with it: Start runs Initialization only while not
// started, Stop runs Deinitialization only while started.
class GameModeModule {
public:
    virtual ~GameModeModule() = default;
    bool Started() const { return started_; }
    void Start() {
        if (started_) return;
        started_ = true;
        Initialization();
    }
    void Stop() {
        if (!started_) return;
        started_ = false;
        Deinitialization();
    }

protected:
    virtual void Initialization() {}
    virtual void Deinitialization() {}

private:
    bool started_ = false;
};
using InitializableBase = GameModeModule;
