#pragma once
// TfrmRefDoct: the doctor list ("Врач"): the doctors with "Показать
// активные", deleting a doctor with a replacement, copying and creating its
// services, printing the services and the list, and generating the time
// sheets of the selected doctors.
#include "RefPattern.h"

class QCheckBox;
class QGroupBox;
class QItemSelectionModel;
class QMenu;
class TAppProcObj;
class TDtMdRefDoct;

class TfrmRefDoct : public TfrmRefPattern {
  Q_OBJECT
public:
  explicit TfrmRefDoct(QWidget* owner = nullptr);
  TfrmRefDoct(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmRefDoct() override;

  bool RefreshDataSet(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy) override;
  void CloseDataSet() override;

  void actDoctInsExecute();
  void actDoctEdtExecute();
  void actDoctDelExecute();
  void actDoctUslCopyExecute();
  void actDoctUslCreateExecute();
  void actDoctUslPrintExecute();
  void actPrintExecute();
  void actDoctTimeSheetExecute();
  void UpdateOwnActions();

  TDtMdRefDoct* DtMdRefDoct;
  TAppProcObj* AppProcObj;
  QGroupBox* grBxDoct;
  QCheckBox* chBxShowActive;
  TDBGridEh* dbgEhDoct;
  QMenu* popMnDoctAdd;
  QAction* actDoctIns;
  QAction* actDoctEdt;
  QAction* actDoctDel;
  QAction* actMnDoctAdd;
  QAction* actDoctUslCopy;
  QAction* actDoctUslCreate;
  QAction* actDoctUslPrint;
  QAction* actDoctTimeSheet;

  static constexpr int cDoctListReport = 48, cDoctUslReport = 49;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QItemSelectionModel* FSelModel = nullptr;
  // LoadDoct, the modal editor, CloseDataSets; on OK the list returns to the doctor.
  void RunEditor(int doctId);
  QAction* OwnAction(const QString& caption, const QKeySequence& key, void (TfrmRefDoct::*handler)());
};
