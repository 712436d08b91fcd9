/*
 * Passes each button's click straight to the matching legal page opener.
 */
#include "game/social/ui/PrivacyPolicyBtn.h"

#include "game/social/ProfileRequests.h"

void PrivacyPolicyBtn::OnPrivacyClick() { LegalLinks::OpenPrivacyPolicy(); }
void PrivacyPolicyBtn::OnTermsClick() { LegalLinks::OpenTermsOfService(); }
