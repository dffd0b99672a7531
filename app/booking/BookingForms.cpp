#include "BookingForms.h"

#include "Appointments.h"
#include "FormRegistry.h"
#include "PrsUslEdt.h"
#include "RefDoct.h"

void RegisterBookingForms() {
  RegisterFormClass<TfrmRefDoct>(QStringLiteral("TfrmRefDoct"));
  RegisterFormClass<TfrmAppointments>(QStringLiteral("TfrmAppointments"));
  // The booking boxes edit through the booking editor.
  RegisterPrsUslEdt();
}
