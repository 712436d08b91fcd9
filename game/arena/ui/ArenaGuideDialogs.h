#pragma once
// The arena's rules dialogs: the activity rules dialog under the arena's own dialog types.
#include "game/kit/ui/ActivityGuideDialog.h"

class ArenaGuideDialog : public ActivityGuideDialog {};
class ArenaBpGuideDialog : public ActivityGuideDialog {};
