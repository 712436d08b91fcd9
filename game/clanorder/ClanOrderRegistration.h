#pragma once
// Hands the spine the clan order settlement's request queue; called once by the start-up.

void RegisterClanOrder();
