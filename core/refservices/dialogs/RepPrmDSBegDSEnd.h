#pragma once
// TfrmRepPrmDSBegDSEnd ("Диагноз"): a range of diagnosis codes, each typed
// in a masked edit or chosen from the diagnosis book with its "..." button.
// The caller sets both codes, shows the dialog modally and reads them back
// after OK; a failed check keeps the dialog open with its message.
#include "PrmBase.h"

class QLineEdit;
class QToolButton;

class TfrmRepPrmDSBegDSEnd : public TfrmPrmBase {
  Q_OBJECT
public:
  explicit TfrmRepPrmDSBegDSEnd(QWidget* owner = nullptr);

  void SetDSBeg(const QString& code) { DSBeg = code; }
  void SetDSEnd(const QString& code) { DSEnd = code; }

  QString DSBeg;
  QString DSEnd;

  QLineEdit* mskEdtDSBeg;
  QLineEdit* mskEdtDSEnd;
  QToolButton* btnDSBeg;
  QToolButton* btnDSEnd;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void btnOkClick() override;
};
