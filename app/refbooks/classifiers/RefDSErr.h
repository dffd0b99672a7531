#pragma once
// TfrmRefDSErr: the diagnoses that are wrong for a speciality, with the
// lookups of the diagnosis and the speciality and their names below the
// grid; the grid takes the English keyboard layout.
#include "RefClassifier.h"

class QLabel;

class TfrmRefDSErr : public TfrmRefClassifier {
  Q_OBJECT
public:
  explicit TfrmRefDSErr(QWidget* owner = nullptr);
  ~TfrmRefDSErr() override;

  QLabel* lblDsName;
  QLabel* lblMdSpcName;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowNames();
};
