#pragma once
// The clan dialogs that screens open by name: the clan hall with its scene (the home screen's clan
// button in a clan), the recommendations (the same button without a clan), the clan's main dialog
// (the hall's building), a clan's detail (a recommendation,
// a chat invite or a clan ranking row) and the applications (the clan menu); the player info
// dialog (any player row) and the phone's friend apps. Registered at start.
namespace SocialDialogTemplates {
void Register();
}
