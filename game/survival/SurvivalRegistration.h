#pragma once
// The component types of the survival interface's widgets on the home screen (the tile counter),
// which the home canvas's packaged file names; called by the home canvas's templates.

void RegisterSurvivalHomeTypes();
