/*
 * Creates a fresh persistent copy of each template at every call.
 */
#include "foundation/launcher/DontDestroyLoader.h"

void DontDestroyLoader::Init() {
    for (const auto& t : objects) engine::DontDestroyOnLoad(engine::Instantiate(t));
}
