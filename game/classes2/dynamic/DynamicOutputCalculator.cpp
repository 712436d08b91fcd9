#include "game/classes2/dynamic/DynamicOutputCalculator.h"

// No dynamic output is configured in this build: every entry point leaves the map as it is.
bool DynamicOutputCalculator::AnyActive() { return false; }
void DynamicOutputCalculator::AddItemOutput(std::string_view, int32_t, const public_::Item&, OutputMap&) {}
void DynamicOutputCalculator::AddItemsOutput(std::string_view, int32_t, const std::vector<public_::Item>&, OutputMap&) {}
void DynamicOutputCalculator::AddStarPointsOutput(std::string_view, int32_t, int32_t, OutputMap&) {}
void DynamicOutputCalculator::AddIdleScoreOutput(std::string_view, int32_t, int32_t, OutputMap&) {}
void DynamicOutputCalculator::AddBpScoreOutput(std::string_view, int32_t, int32_t, const std::vector<public_::Item>&,
                                               OutputMap&) {}
