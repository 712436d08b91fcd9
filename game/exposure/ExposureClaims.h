#pragma once
// Claims of exposures the server has not answered yet. A trigger that sends a claim (a gift, a
// toy draw, a prop purchase) removes its entity at once and expects the answer here; an answer
// with an error code puts the exposure back (`exhibitState` 1) so the next refresh places it
// again. Answers come in request order; one that names its key settles that claim, else the
// oldest of its event. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

class ExposureClaims {
public:
    static void Expect(const std::string& event, const std::string& key, const std::string& exposureId);
    // The exposure id the answer settled, empty when none waited.
    static std::string Settle(const std::string& event, const std::string& key, bool accepted);
    static bool Waiting(const std::string& event, const std::string& key);
    static void Clear();

private:
    struct Claim {
        std::string event, key, exposureId;
    };
    static std::vector<Claim>& Pending();
};
