#pragma once
// TfrmUchAddrHsEdit: the modal dialog "Дом" of one house of a district's
// house list: house, building and structure, each a number (1..999) with an
// optional letter typed as one text ("12А"). The caller sets the six parts
// before showing and reads them after OK; OK needs a house number.
#include "FormBase.h"

#include <QVariant>

class QLineEdit;
class QPushButton;

class TfrmUchAddrHsEdit : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmUchAddrHsEdit(QWidget* owner = nullptr);

  QVariant HsNmb, HsLit, CrpsNmb, CrpsLit, StrnNmb, StrnLit;

  QLineEdit *edHs, *edCrps, *edStrn;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void OkClick();
  // The edit's number and letter; false (its message shown, the focus back
  // in the edit) for a refused text or a number outside 1..999.
  bool ParsePart(QLineEdit* ed, QVariant& nmb, QVariant& lit);
};
