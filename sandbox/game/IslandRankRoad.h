#pragma once
// The island's ranking driven from code, for script steps and tests: the rank badge tapped, the
// world ranking's pages pulled to the last, the own row. Every line goes to `print`:
//
//   IslandRankRoad road(frame, print);
//   auto r = road.Play();
//                         // "island rank: page 1 of 3: #1 Player1 4900, #2 Me 4800, #3 Player3 4700"
//                         // "island rank: own row #2 Me 4800"
//                         // "island rank: 45 row(s) in 3 page(s), 3 request(s)"
#include <cstdint>
#include <functional>
#include <string>

namespace sandbox {

class IslandRankRoad {
public:
    struct Report {
        bool ok = false;
        std::string error;
        int32_t rows = 0, pages = 0, requests = 0;
        int32_t selfRank = 0;
    };

    IslandRankRoad(std::function<void()> frame, std::function<void(const std::string&)> print);

    // The whole road; gives up after `seconds` of game time per page.
    Report Play(double seconds = 10);
    static std::string Format(const Report& report);

private:
    void Print(const std::string& line) const;
    void Frames(double seconds, const std::function<bool()>& until);
    std::function<void()> frame_;
    std::function<void(const std::string&)> print_;
};

}  // namespace sandbox
