#pragma once
// Keeps product counts in step with element outputs (least form: records Init and Shutdown).
#include <string>
#include <vector>

class HomelandLogic;

class ProductCountSync {
public:
    void Init(HomelandLogic*) { calls.push_back("Init"); }
    void Shutdown() { calls.push_back("Shutdown"); }
    std::vector<std::string> calls;
};
