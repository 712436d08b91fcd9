#pragma once
#include <cstdint>

// The player's gender as the social record stores it.
enum class Gender : int32_t { Female = 0, Male = 1 };
