#pragma once
// The server's count of producing elements: "game.res.product.change" says how many elements of
// the current land with the given tags produce now; randomly chosen built elements are moved into
// or out of producing until the local count matches (elements whose interaction conditions fail
// count as blocked and reduce the target).
#include <cstdint>
#include <vector>

class HomelandLogic;
namespace response {
class LandResProduct;
}

class ProductCountSync {
public:
    ProductCountSync() = default;
    ~ProductCountSync();
    ProductCountSync(const ProductCountSync&) = delete;
    ProductCountSync& operator=(const ProductCountSync&) = delete;

    void Start(HomelandLogic* logic);
    void Stop();

    // What one push did (for views and tests).
    struct Result {
        bool applied = false;  // the current land's
        int32_t blocked = 0, target = 0;
        std::vector<int32_t> producing, idle;
        std::vector<int32_t> asked;  // in the shuffled order, into producing when `start`
        bool start = false;
        int32_t moved = 0;
    };
    Result Apply(const response::LandResProduct& product);

private:
    HomelandLogic* logic_ = nullptr;
    uint64_t subscription_ = 0;
};
