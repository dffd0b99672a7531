#pragma once
// TfrmPrsSlOncUslEdt ("Сведения об услуге при лечении онкологического
// заболевания"): one treatment service of an oncology case, written at once
// through the data module's service entity; the service type decides which
// of the surgical, drug line, drug cycle and radiation lists are open.
#include "PrsSlOncPartEdt.h"

class QCheckBox;

class TfrmPrsSlOncUslEdt : public TfrmPrsSlOncPartEdt {
  Q_OBJECT
public:
  explicit TfrmPrsSlOncUslEdt(QWidget* owner);
  void FormShow() override;
  void btnOkClick() override;
  void cmbBxOncUslTpClick();
  void ApplyTypeRule();

  QComboBox *cmbBxOncUslTp, *cmbBxOncUslHTp, *cmbBxOncLnMdThr, *cmbBxOncClMdThr, *cmbBxOncRdThrTp;
  QLabel *lblOncUslHTp, *lblOncLnMdThr, *lblOncClMdThr, *lblOncRdThrTp;
  QCheckBox* chBxPptr;
};
