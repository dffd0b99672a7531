// The case editor's page actions: referrals, working conditions and
// contraindications, a new patient referral, the scheme with its prints and
// the visit services of the case.
#include "PersSluchEdt.h"

void TfrmPersSluchEdt::UpdateActions() {}
