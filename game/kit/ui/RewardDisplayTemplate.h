#pragma once
// A built item view (an icon and a count on the root) registered under `name` unless a template
// of that name exists, for pools of item views whose template the data may leave out.
#include <string>

void EnsureRewardDisplayTemplate(const std::string& name);
