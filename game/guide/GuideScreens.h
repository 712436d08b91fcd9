#pragma once
// Whether the common guide dialog is showing (other systems' screens let it stand over them).

bool CommonGuideShowing();
