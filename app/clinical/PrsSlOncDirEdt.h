#pragma once
// TfrmPrsSlOncDirEdt ("Направление"): one referral of an oncology case in
// the data module's edit buffer: where to, the date and the kind; a referral
// of kind 3 names the study method and the medical service, whose code is
// checked by the service validator when the edit is left (Ctrl+Enter or the
// "..." button look it up).
#include "PrsSlOncPartEdt.h"

class QAction;
class QLineEdit;
class QToolButton;

class TfrmPrsSlOncDirEdt : public TfrmPrsSlOncPartEdt {
  Q_OBJECT
public:
  explicit TfrmPrsSlOncDirEdt(QWidget* owner);
  void FormShow() override;
  void btnOkClick() override;
  void cmbBxDirKndClick();
  // False when the code was refused (the validator's message shown).
  bool mEdOperCdExit();
  void actLookupExecute();
  void spBtnLookupOperCdClick();
  // Kind 3 opens the method and the service; another kind clears and closes them.
  void ApplyKindRule();
  // The typed code without the mask's blanks and its trailing dots.
  QString OperCdText() const;

  QComboBox *cmbBxLpu, *cmbBxDirKnd, *cmbBxMthDgnStd;
  QDateEdit* dtTmPckPrsDirDt;
  QLabel *lblMthDgnStd, *lblOperCd, *lblOperName;
  QLineEdit* mEdOperCd;
  QToolButton* spBtnLookupOperCd;
  QAction* actLookup;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Validates the code; on success the buffer takes the service and the name is shown.
  bool CheckOperCd(QString& error);
};
