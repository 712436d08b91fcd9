/*
 * Forwards clicks on the privacy and terms buttons to LegalLinks.
 */
#include "game/app/ui/PrivacyPolicyBtn.h"

#include "game/classes2/common/ProfileRequests.h"

void PrivacyPolicyBtn::OnPrivacyClick() { LegalLinks::OpenPrivacyPolicy(); }
void PrivacyPolicyBtn::OnTermsClick() { LegalLinks::OpenTermsOfService(); }
