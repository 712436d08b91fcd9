#pragma once
// The clan dialogs that screens open by name: the recommendations (the home screen's clan button
// without a clan), the clan's main dialog (from the clan hall), a clan's detail (a recommendation,
// a chat invite or a clan ranking row) and the applications (the clan menu). Registered at start.
namespace SocialDialogTemplates {
void Register();
}
