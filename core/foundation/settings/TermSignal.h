#pragma once
// The system's request to end a program (SIGTERM, SIGINT) reaches the main
// loop: the signal handler only marks the request and writes one byte to a
// pipe; a notifier on the main thread reads it and calls the program's own
// close. The Firebird client sets its own handlers for these signals when it
// attaches, so every attachment (TIBDatabase::Open) sets the program's again.
#include <QObject>
#include <functional>

// Replaces the handlers of SIGTERM and SIGINT; onRequest runs on the main
// thread (also inside a modal loop) each time a signal arrives, while
// context lives. A second call replaces the first.
void InstallTermSignalHandler(QObject* context, std::function<void()> onRequest);
// The handlers set again when installed (after an attachment, which set the
// Firebird client's own); nothing when never installed.
void ReassertTermSignalHandlers();
// A signal has arrived since the start (for work that waits outside the
// main loop, such as a child process run to its end).
bool TermSignalPending();
