#pragma once
// The land's world model (least form: records Init and Shutdown).
#include <string>
#include <vector>

class HomelandLogic {
public:
    virtual ~HomelandLogic() = default;
    virtual void Init() { calls.push_back("Init"); }
    virtual void Shutdown() { calls.push_back("Shutdown"); }
    std::vector<std::string> calls;
};
