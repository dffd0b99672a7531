#pragma once
// TfrmPrsSlOncDgnstEdt ("Диагностика"): one diagnostic indicator of an
// oncology case (a histology sign or a marker, with its result) in the data
// module's edit buffer; the indicator type decides which pair is open.
#include "PrsSlOncPartEdt.h"

class QCheckBox;

class TfrmPrsSlOncDgnstEdt : public TfrmPrsSlOncPartEdt {
  Q_OBJECT
public:
  explicit TfrmPrsSlOncDgnstEdt(QWidget* owner);
  void FormShow() override;
  void btnOkClick() override;
  void dtTmPckPrsSlOncDgnstDtChange();
  void cmbBxDgnstIndTpClick();
  void cmbBxOncHistClick();
  void cmbBxOncMarkClick();
  // Type 1 opens the histology pair, 2 the marker pair; the closed pair loses its selection.
  void ApplyTypeRule();

  QCheckBox* chBxPrsSlOncDgnstDt;
  QDateEdit* dtTmPckPrsSlOncDgnstDt;
  QComboBox *cmbBxDgnstIndTp, *cmbBxOncHist, *cmbBxOncHistRslt, *cmbBxOncMark, *cmbBxOncMarkRslt;
  QLabel *lblOncHist, *lblOncHistRslt, *lblOncMark, *lblOncMarkRslt;
  QCheckBox* chBxPrsSlOncDgnstExists;

private:
  void FillResults(bool marker);
};
