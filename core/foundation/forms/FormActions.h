#pragma once
// Window actions of a form that run their handler the way its buttons do.

#include <QString>
#include <functional>

class QAction;
class QKeySequence;
class TFormBase;

// A window action of form (NewWindowAction: named name, shortcut key within
// the window, the picture named image when image is not null) whose trigger
// runs handler through TFormBase::RunClick, and only while it is enabled.
QAction* NewRunAction(TFormBase* form, const QString& caption, const char* name, const QKeySequence& key,
                      const char* image, const std::function<void()>& handler);
