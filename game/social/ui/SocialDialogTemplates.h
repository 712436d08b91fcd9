#pragma once
// The clan dialogs that screens of other domains open by name (a clan's detail from a chat invite
// or a clan ranking row; the applications from the clan menu): registered once at start.
namespace SocialDialogTemplates {
void Register();
}
