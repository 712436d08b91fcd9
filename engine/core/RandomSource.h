#pragma once
// Random draws behind an interface, so rules that roll can be given a fixed or scripted source.
// RandomSource is the xorshift128 generator of engine::Random with a state of its own; it seeds
// itself from the device clock at its first draw unless SetSeed came first.
#include <cstdint>

namespace engine {

class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    // Uniform in [0, 1), from 53 random bits.
    virtual double NextDouble() = 0;
    // Uniform integer in [lo, hi), hi excluded; lo when lo >= hi.
    virtual int32_t Next(int32_t lo, int32_t hi) = 0;
};

class RandomSource final : public IRandomSource {
public:
    RandomSource() = default;
    explicit RandomSource(int32_t seed) { SetSeed(seed); }
    void SetSeed(int32_t seed);
    double NextDouble() override;
    int32_t Next(int32_t lo, int32_t hi) override;
    uint32_t NextUInt();

private:
    void EnsureSeeded();
    uint32_t s0_ = 0, s1_ = 0, s2_ = 0, s3_ = 0;
    bool seeded_ = false;
};

}  // namespace engine
