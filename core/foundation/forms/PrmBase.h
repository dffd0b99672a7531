#pragma once
// The base of the small modal parameter dialogs of the main program: a data
// panel for the descendant's controls over a button row "Ок", "Отмена",
// "Помощь".
#include "FormBase.h"

class QPushButton;
class QWidget;

// The button row shared by the parameter dialogs.
struct TPrmButtonRow {
  QWidget* Panel;
  QPushButton* Ok;
  QPushButton* Cancel;
  QPushButton* Help;
};
// Makes the row on parent (buttons at the right; the caller may insert
// controls at the left of its layout); Cancel rejects the dialog.
TPrmButtonRow MakePrmButtonRow(QDialog* parent);

class TfrmPrmBase : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmBase(QWidget* owner = nullptr);

  QWidget* pnlData;
  QWidget* pnlButtons;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  virtual void btnOkClick();  // sets the modal result to OK
  void btnHelpClick();        // the application's help on the help context
};
