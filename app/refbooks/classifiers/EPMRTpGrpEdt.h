#pragma once
// TfrmEPMRTpGrpEdt: the dialog "Группа шаблонов ЭПМЗ" of one group: a code
// typed as digits and a name. "Ok" saves the group and closes; a refusal is
// shown and the dialog stays open with what was typed.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TEPMRTpGrp;

class TfrmEPMRTpGrpEdt : public QDialog {
  Q_OBJECT
public:
  explicit TfrmEPMRTpGrpEdt(QWidget* owner = nullptr);
  void SetEPMRTpGrp(TEPMRTpGrp* grp);
  void OkClick();

  QLineEdit* edCode;
  QLineEdit* edName;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TEPMRTpGrp* FGrp = nullptr;
};
