#pragma once
// What the stand-alone parameter windows share (the older windows that are
// plain forms with their own buttons, not TfrmRepPrmBase): the button row
// with an optional "Закрыть после выполнения" box, the help of the window's
// help context, and ages typed as whole numbers of the byte range.
#include <QString>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;
class TFormBase;
struct TYrMnEdit;

struct TWndButtons {
  QWidget* Panel;
  QCheckBox* chBxCloseAfterExecute;  // null without the box
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
};

// The row at the bottom of the form: OK runs onOk through the form's
// RunClick (an exception keeps the window open and goes to the handler),
// Cancel rejects, Help asks the application for the form's help context.
TWndButtons MakeWndButtons(TFormBase* form, const QString& okText, const QString& cancelText, bool closeBox,
                           const std::function<void()>& onOk);

// An integer typed in an edit, within the bounds of a variant type code of
// StrToIntInRange (2 small integer, 17 byte ...): a text that is no integer
// raises the conversion message, one out of bounds "Значение должно быть в
// диапазоне %d..%d".
int IntFromText(const QString& text, int varType);
// An age in years: 0..255, the byte it is kept in (300 would wrap to 44).
quint8 AgeFromText(const QString& text);

// An age edit followed by "(лет)", in a row of its own.
QWidget* YearsRow(QWidget* parent, QLineEdit* edit);
// A year-month edit with its up-down buttons, in a row of its own.
QWidget* YrMnRow(QWidget* parent, const TYrMnEdit& e);
// A date picker of the short date format with its calendar.
QDateEdit* NewDatePicker(QWidget* parent, const char* name);
