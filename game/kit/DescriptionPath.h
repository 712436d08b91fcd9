#pragma once
// Where a streaming reader of a scene description stands: the open containers (each an array, or
// an object and the member key it is at) up to kDepth levels deep, and the point being read (an
// array whose values should be three numbers). A reader's value callbacks call Enter first; its
// container callbacks call Push and Pop.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "engine/math/Vector3.h"

class DescriptionPath {
public:
    static constexpr int kDepth = 8;

    int Depth() const { return depth_; }
    // The member key of the object open at `level` (0: the root); empty for an array, for a key
    // longer than kept, and for a level not open.
    std::string_view Key(int level) const {
        if (level >= depth_ || level >= kDepth) return {};
        const Level& l = levels_[static_cast<size_t>(level)];
        return l.array || !l.keyFits ? std::string_view() : std::string_view(l.key, l.keyLen);
    }
    bool IsArray(int level) const { return level < depth_ && level < kDepth && levels_[static_cast<size_t>(level)].array; }

    // The innermost object's member key, just read.
    void SetKey(std::string_view key) {
        if (depth_ == 0 || depth_ > kDepth) return;
        Level& l = levels_[static_cast<size_t>(depth_ - 1)];
        l.keyLen = std::min(key.size(), sizeof l.key);
        l.keyFits = key.size() <= sizeof l.key;
        std::memcpy(l.key, key.data(), l.keyLen);
    }
    void Push(bool array) {
        if (depth_ < kDepth) levels_[static_cast<size_t>(depth_)] = Level{array};
        ++depth_;
    }
    void Pop() { --depth_; }

    // A value starts in the innermost container; a point counts it, and takes only numbers.
    void Enter(bool number) {
        if (InPoint() && ++pointCount_ <= 3 && !number) pointOk_ = false;
    }
    // An array starting here (before its Push) is a point.
    void BeginPoint() {
        pointDepth_ = depth_ + 1;
        pointCount_ = 0;
        pointOk_ = true;
        xyz_[0] = xyz_[1] = xyz_[2] = 0;
    }
    // The innermost container is the point being read.
    bool InPoint() const { return pointDepth_ > 0 && depth_ == pointDepth_; }
    // A number of the point (after Enter).
    void PointNumber(float v) {
        if (pointCount_ >= 1 && pointCount_ <= 3) xyz_[pointCount_ - 1] = v;
    }
    // At the point's end_array (before its Pop): what it held. `numbers`: its values, `ok`: the
    // first three were numbers.
    struct PointRead {
        engine::Vector3 value;
        int numbers = 0;
        bool ok = false;
    };
    PointRead EndPoint() {
        pointDepth_ = 0;
        return {engine::Vector3{xyz_[0], xyz_[1], xyz_[2]}, pointCount_, pointOk_};
    }

private:
    struct Level {
        bool array = false;
        char key[24] = {};
        size_t keyLen = 0;
        bool keyFits = true;
    };
    std::array<Level, kDepth> levels_{};
    int depth_ = 0;
    int pointDepth_ = 0;  // 0: no point is being read
    int pointCount_ = 0;
    bool pointOk_ = true;
    float xyz_[3] = {};
};
