#pragma once
// The kit's player services, registered in the player context by the host's set-up: the user
// module (with its push table and its avatar listener), the friend module (with its push
// table) and the online state. Disposing one detaches it from the kit's events.
#include "social/friend/Friend.h"
#include "social/user/User.h"
#include "social/user/UserState.h"
