#include "BookingForms.h"

#include "FormRegistry.h"
#include "PrsUslEdt.h"
#include "RefDoct.h"

void RegisterBookingForms() {
  RegisterFormClass<TfrmRefDoct>(QStringLiteral("TfrmRefDoct"));
  // The booking boxes edit through the booking editor.
  RegisterPrsUslEdt();
}
