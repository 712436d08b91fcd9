/*
 * Logs the CloseAll request and changes neither the pipeline nor the active scene.
 */
#include "ui/dialogs/DialogUtil.h"

#include "engine/core/Log.h"

void DialogUtil::CloseAll() { engine::Log::Info("[DialogUtil] CloseAll"); }
