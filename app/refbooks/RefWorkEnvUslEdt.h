#pragma once
// TfrmRefWorkEnvUslEdt: the service dialog of the group entry: the service
// code with its name, the sex, the frequency and the age flag of one row of
// the given dataset. "Ok" posts the row and closes; a refused row keeps the
// dialog open. Closing otherwise cancels the row.
#include <vector>

#include "FormBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSet;
class TFieldBinder;

class TfrmRefWorkEnvUslEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmRefWorkEnvUslEdt(QWidget* owner = nullptr);

  void SetDataSet(TDataSet* dataSet);
  void OkClick();

  QLineEdit* dbEdEhUslCdJoin;
  QLabel* lblUslNameJoin;
  QComboBox* cmbBxSex;
  QLineEdit* edFreq;
  QCheckBox* chBxAgeGe40;
  QPushButton *btnOk, *btnCancel, *btnHelp;

protected:
  void done(int result) override;

private:
  TDataSet* FDataSet = nullptr;
  std::vector<TFieldBinder*> FBinders;
};
