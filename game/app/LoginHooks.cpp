/*
 * Provides the one shared LoginHooks object, built on first use.
 */
#include "game/app/LoginHooks.h"

LoginHooks& LoginHooks::Instance() {
    static LoginHooks instance;
    return instance;
}
