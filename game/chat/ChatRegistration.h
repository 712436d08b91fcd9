#pragma once
// The component type of the world chat's strip on the home screen, which the home canvas's
// packaged file names; called by the home canvas's templates.

void RegisterChatHomeTypes();

// The chat dialog on the phone's screen, which the chat app opens; called once by the start-up.
void RegisterChatViews();
