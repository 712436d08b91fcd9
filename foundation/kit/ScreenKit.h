#pragma once
// Screen shape helpers.

class ScreenKit {
public:
    // True when the screen is wider than 9:16 (width / height > 0.5625).
    static bool CalcScreenMatchType();
};
