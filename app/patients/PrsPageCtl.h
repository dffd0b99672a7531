#pragma once
// The controls of the patient card's pages: a box bound to a field of the
// edit row, the edit button of a code box (it focuses its box and asks the
// owner's lookup), and the colours: a box that must be filled takes the
// required-entry colours (the info-tip background, green text), a name
// shown beside a code is navy.
#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TDataSet;

using TLookupHandler = std::function<void(QWidget* box)>;

// The binder lives with the box; a box bound before is bound anew.
void BindBox(QWidget* box, TDataSet* ds, const char* field);
// The text of a field of the current row, empty when the dataset is closed.
QString FieldText(TDataSet* ds, const char* field);
// A "..." button beside the box (same parent) that runs *onLookup on it.
QToolButton* NewLookupButton(QLineEdit* box, const TLookupHandler* onLookup);

void SetReqColors(QWidget* box);
void SetNameColor(QWidget* label);

// The bottom row of a patient form: the edit-state label (named
// lblDSStatus) at the left, the buttons added by AddBarButton at the right.
QHBoxLayout* NewStatusBar(QWidget* owner, QLabel*& lblDSStatus, int minWidth);
// A button of that row; it never takes Enter as the default button.
QPushButton* AddBarButton(QWidget* owner, QHBoxLayout* bar, const QString& caption, const char* name);
