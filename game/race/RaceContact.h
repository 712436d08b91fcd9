#pragma once
// A touch of another body as the racer's contact sensor reports it.
#include <cstddef>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class Collider;
}

struct RaceContact {
    struct Point {
        engine::Vector3 point;
        engine::Vector3 normal;  // from the other body towards the racer
    };
    // Up to four points, held in place (a touch allocates nothing).
    struct Points {
        Point items[4];
        size_t count = 0;
        void push_back(const Point& p) {
            if (count < 4) items[count++] = p;
        }
        bool empty() const { return count == 0; }
        size_t size() const { return count; }
        const Point& operator[](size_t i) const { return items[i]; }
        const Point* begin() const { return items; }
        const Point* end() const { return items + count; }
    };
    engine::Collider* other = nullptr;
    std::string tag;
    Points points;
};
