#pragma once
// The base of the modal parameter dialogs of reports, service operations and
// file loads: a data panel whose children stack the parameter frames, and a
// button row with "Закрыть после выполнения", "Ок", "Отмена", "Помощь".
//
// OK convention: a descendant's btnOkClick calls the base first and goes
// on only while ModalResult() is Accepted; it reads and checks its
// controls and throws on a failed check (the dialog then stays open and
// the message goes to the application's exception handler).
#include "FormBase.h"

class QCheckBox;
class QPushButton;

class TfrmRepPrmBase : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRepPrmBase(QWidget* owner = nullptr);  // FormCreate

  void SetCloseAfterExecute(bool value) { CloseAfterExecute = value; }
  void SetShowCloseAfterExecute(bool value) { ShowCloseAfterExecute = value; }
  void SetHelpFile(const QString& value) { HelpFile = value; }

  bool CloseAfterExecute = false;
  bool ShowCloseAfterExecute = true;
  QString HelpFile;

  QWidget* pnlData;
  QWidget* pnlButtons;
  QCheckBox* chBxCloseAfterExecute;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  virtual void FormShow();    // the height rule and the check box
  virtual void btnOkClick();  // keeps the check box, modal result OK
  void btnHelpClick();
  void showEvent(QShowEvent* event) override;
};
