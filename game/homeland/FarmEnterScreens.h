#pragma once
// Whether the farm prompt is showing (other systems' screens let it stand over them).

bool FarmEnterShowing();
