#pragma once
// Entering and leaving a frame: the focus moving into a widget's children
// from outside, or out of them. A handler that raises on leaving reports
// through the application's exception handler.
#include <functional>

class QObject;
class QWidget;

// Installs the watch; it goes with the frame.
void WatchFrameFocus(QWidget* frame, std::function<void()> onEnter, std::function<void()> onExit);
