#pragma once
// The window classes of the medical-staff area, registered with the
// program's window-class registry; main() calls it before the main window
// is created.
void RegisterBookingForms();
