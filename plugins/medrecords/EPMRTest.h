#pragma once
// "Тестирование шаблона ЭПМЗ": the record frame on a new, unsaved record of
// a template for a patient who does not exist; age and sex are typed for
// the development dialogs, and the record can be printed as a test.
#include <QDialog>

class QAction;
class QPushButton;
class QToolButton;
class TDtMdObj;
class TEPMR;
class TEPMRMap;
class TframeEPMR;

class TfrmEPMRTest : public QDialog {
  Q_OBJECT
public:
  TfrmEPMRTest(QWidget* owner, TDtMdObj* dtMdObj);
  void SetEPMR(TEPMR* value) { FEPMR = value; }
  void SetEPMRMap(TEPMRMap* value) { FEPMRMap = value; }

  void FormShow();
  void actPrintExecute();
  void actPhysDevelExecute();
  void actNPRExecute();
  // The typed age as the record's ages (years.months, "." as the point).
  void SetAges(double ageExt);

  QAction* actPrint;
  QToolButton* spBtnPrint;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  TframeEPMR* frameEPMR;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  TDtMdObj* FDtMdObj;
  TEPMR* FEPMR = nullptr;
  TEPMRMap* FEPMRMap = nullptr;
};
