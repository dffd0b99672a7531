#pragma once
// TfrmVisUslOper ("Дополнительные медицинские услуги"): the additional
// operations stored under one visit service (TVisUsl's operation list):
// add one or several, change, delete, or move rows back to the main list
// of the visit. Each change is written to the database at once. The
// operations offered are the service's own list, or else those of the
// specialty of the visit's main specialist.
#include "FormBase.h"

#include <QDate>
#include <QVariant>

class QAction;
class QGroupBox;
class QPushButton;
class TAppProcObj;
class TClientDataSet;
class TDBGridEh;
class TDataSource;
class TIBQuery;
class TStringList;
class TVisUsl;
class TVisUslOperAdd;

class TfrmVisUslOper : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmVisUslOper(QWidget* owner);
  ~TfrmVisUslOper() override;

  void SetVisUsl(TVisUsl* value) { FVisUsl = value; }
  void SetOnDate(const QDate& value) { FOnDate = value; }
  void SetMdPrsSetId(const QVariant& value) { FMdPrsSetId = value; }
  void SetPrsAge(double value) { FPrsAge = value; }
  void SetAppProcObj(TAppProcObj* value) { FAppProcObj = value; }

  // The open query of the allowed operations, or null after showing why.
  TIBQuery* GetOperLookupQry();
  bool RefreshOperDS(QString& err);
  void FillOperLst(TIBQuery* qry, TStringList& items);
  void AddCheckedOpers(const QStringList& codes);

  void actInsVisUslOperExecute();
  void actEdtVisUslOperExecute();
  void actDelVisUslOperExecute();
  void actAddVisUslOperLstExecute();
  void actVisUslMoveMainExecute();
  void UpdateActions();

  TClientDataSet* OperDS() const { return FOperDS; }

  QGroupBox* grBxVisUslOper;
  TDBGridEh* dbgEhVisUslOper;
  QPushButton *btnOk, *btnHelp;
  QAction *actInsVisUslOper, *actEdtVisUslOper, *actDelVisUslOper, *actAddVisUslOperLst, *actVisUslMoveMain, *actOk;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Refresh(const QVariant& operId);
  // Runs the edit dialog on the operation; true after OK.
  bool EditOper(TVisUslOperAdd* oper, TIBQuery* lookup);
  // The list item of the operation, searching from the end; null when none.
  TVisUslOperAdd* FindItem(int operId, int* index = nullptr) const;
  TVisUslOperAdd* NewOper() const;
  bool ReloadList(QString& err);

  TVisUsl* FVisUsl = nullptr;
  QDate FOnDate = QDate::currentDate();
  QVariant FMdPrsSetId;
  double FPrsAge = 0;
  TAppProcObj* FAppProcObj = nullptr;
  TClientDataSet* FOperDS;
  TDataSource* FSource;
  QString FHelpTopic;
};
