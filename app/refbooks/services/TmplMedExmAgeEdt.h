#pragma once
// TfrmTmplMedExmAgeEdt: the dialog "Пол и возраст для исследования" over the
// age row the data module's edit query holds: sex, begin, end and step, and
// for a step above 0 the ages begin, begin + step, ... to check.
#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class TDtMdRefTmplMedExm;

class TfrmTmplMedExmAgeEdt : public QDialog {
  Q_OBJECT
public:
  explicit TfrmTmplMedExmAgeEdt(QWidget* owner = nullptr);
  void SetDtMdRefTmplMedExm(TDtMdRefTmplMedExm* dm);

  // Empties the list and fills it for a step above 0; checked: the ages of
  // the stored set are checked (at show), else none.
  void RebuildAges(int step, bool checked);
  QString CheckedAges() const;
  void OkClick();
  void CancelClick();

  QComboBox* cmbSex;
  QSpinBox* edAgeBeg;
  QSpinBox* edAgeEnd;
  QComboBox* cmbStep;
  QListWidget* chLstAge;
  QPushButton* btnSelectAll;
  QPushButton* btnClearAll;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

private:
  TDtMdRefTmplMedExm* FDm = nullptr;
  bool FRebuildOff = false;
};
