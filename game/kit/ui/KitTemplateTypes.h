#pragma once
// The interface kit's component types as packaged templates name them, each with every field any
// packaged template sets. A type has one field set in the process, whatever registers it first.

// Registers them (again, the same way, on each call). Every domain's template types call it
// before registering their own.
void RegisterKitTemplateTypes();
