#include "BookingForms.h"

#include "FormRegistry.h"
#include "RefDoct.h"

void RegisterBookingForms() { RegisterFormClass<TfrmRefDoct>(QStringLiteral("TfrmRefDoct")); }
