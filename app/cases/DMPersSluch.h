#pragma once
// TDtMdPersSluch: the data behind a patient's case list: the patient's cases
// in one institution, the visit services bound to the current case and the
// patient's visit services bound to none, and the rules of the list:
// binding visit services to a case (no emergency visits, only services
// flagged for cases, a policy of the case's payment kind, a main diagnosis
// for cases without examination kinds, registry periods closed for editing,
// a differing payment kind), unbinding, deleting a case with everything
// that hangs on it and whether a closed case may be reopened.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class TAppProcObj;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TPerson;

class TDtMdPersSluch : public QObject {
public:
  TDtMdPersSluch(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersSluch() override;
  TDtMdPersSluch(const TDtMdPersSluch&) = delete;
  TDtMdPersSluch& operator=(const TDtMdPersSluch&) = delete;

  // The patient of the window (not owned); its id goes into the deletion log.
  void SetPerson(TPerson* person) { FPerson = person; }
  // Opens the cases of the patient in the institution (ordered by the order
  // text when given) on the case that was current, else on the last one,
  // with their visit services and the free ones; an error is shown.
  bool OpenCases(int lpuId, int prsCd, const QString& orderText);
  bool CloseAll();
  // Binds the visit services (VISUSL_ID texts) to the case, all or none;
  // false with the rule's or the database's text.
  bool LinkVisitServices(const QStringList& visUslIds, int prsSlId, QString& error);
  bool UnlinkVisitServices(const QStringList& visUslIds, QString& error);
  // Deletes the case with its referrals, scheme services, kinds, special
  // cases, attributes, answers, results and exclusions and logs it, in one
  // write transaction; refused without the delete right and while visit
  // services are bound to it. An error is shown.
  bool DeleteCase(int prsSlId);
  // False when the case is closed for editing and the user has no registry
  // right (a missing grant or right counts as none).
  bool CanUncloseCase(int prsSlId);

  const QString& LastError() const { return FLastError; }
  const QString& SqlText() const { return FSqlText; }
  TAppProcObj* AppProcObj() const { return FAppProcObj; }

  TIBQuery* IBqryPersSluch;
  TDataSource* dSrcPersSluch;
  TIBQuery* IBqryPersVisSluch;
  TIBQuery* IBqryPersVisMed;
  TIBQuery* IBqryPrsSlMdExmTp;
  TIBQuery* IBqryTmpltMdExm;

private:
  TIBQuery* NewQuery(const char* name, const QString& sql);
  void MakeVisUslFields(TIBQuery* q);
  void PersSluchCalcFields(TDataSet* ds);
  void Exec(const QString& sql);
  // One visit service of a binding run: raises with the rule's text; false when the user skips it.
  bool LinkOne(int visUslId, int prsSlId, int prsSlTpp, bool hasKinds);

  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry = nullptr;
  TAppProcObj* FAppProcObj = nullptr;
  TPerson* FPerson = nullptr;
  QString FSqlText;
  QString FLastError;
};
