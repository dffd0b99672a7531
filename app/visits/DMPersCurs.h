#pragma once
// TDtMdPersCurs: the read side of treatment courses (table PERSCURS) for the
// course windows of the patient register: a patient's courses as a tree
// (a course may be the child of another through PRSCS_ID_PAR) with the
// current course's description, days, operations and diagnoses; the courses
// of an institution ending in a period; the days of a course; what depends
// on a course, its deletion with every row it owns, moving courses under
// another course or to the root, the callbacks of the course tree picker
// and the courses that lack a referral. Every statement binds its values.
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class TAppProcObj;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TPerson;
class TStringList;
class TfrmRefTree;
class QTreeWidget;
class QTreeWidgetItem;

// The days of the period dtBeg..dtEnd as "dd.mm.yyyy" texts into list
// (cleared first): one a day from dtBeg; the last day is left out when the
// first and last count as one, but a period of one day always lists that
// day; an end before the begin (or an invalid date) lists none.
void FillPeriodDayLst(TStringList& list, bool firstLastOneDay, const QDate& dtBeg, const QDate& dtEnd);

class TDtMdPersCurs : public QObject {
public:
  TDtMdPersCurs(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersCurs() override;
  TDtMdPersCurs(const TDtMdPersCurs&) = delete;
  TDtMdPersCurs& operator=(const TDtMdPersCurs&) = delete;

  void SetPerson(TPerson* person) { FPerson = person; }
  TPerson* Person() const { return FPerson; }

  // The patient's courses of the institution as a tree, on the course to
  // locate when it is there (else the first); errors go to the handler.
  bool OpenPrsCsTree(const QVariant& prsCsId, int lpuId, int prsId, bool expandAll);
  // The tree again for the patient and the active institution, on the same course.
  bool RefreshPrsCsLst(bool expandAll);
  // The courses of the institution, ending in the period when withPeriod,
  // whose patient has a policy of the course's payment type.
  bool OpenPrsCsPeriodLst(int lpuId, bool withPeriod, const QDate& dtBeg, const QDate& dtEnd);
  // Adds (without emptying the list) the ids of the courses ending in the
  // period (any period for invalid dates) whose form of care and group need
  // a referral they lack.
  bool GetPrsCsWithoutDirLst(TStringList& list, const QDate& dtBeg, const QDate& dtEnd);
  // The days of a course as dates: the picked days, or every day of the span
  // (the first and last counting as one when firstLastOneDay; a course of
  // one day always lists that day).
  void FillPrsCsDayLst(TStringList& list, bool firstLastOneDay, bool daysPicked, const QDate& dtBeg,
                       const QDate& dtEnd, TDataSet* dates);
  // Fills DependLst with what still refers to the course, under headings.
  bool CheckPrsCsHspSh(int prsCsId);
  // Deletes the course with its days, operations and implants, diagnoses,
  // coefficients, special cases and drug rows, all or nothing.
  bool DelPrsCs(int prsCsId);
  // Moves the listed courses under parent (Null: to the root), all or
  // nothing. Refused: a parent inside a moved course's own subtree, and a
  // course with subordinates moved under another course.
  bool SetPrsCsParent(const TStringList& prsCsIds, const QVariant& parent);
  bool PrsCsHasChild(int prsCsId);
  // Callbacks of the course tree picker.
  void FillPrsCsTreeRoots(TfrmRefTree* sender, QTreeWidget* tree);
  void ExpandPrsCsTreeNode(TfrmRefTree* sender, QTreeWidget* tree, QTreeWidgetItem* node);

  TClientDataSet* mtEhPrsCs() const { return FTree; }
  TDataSource* dSrcPrsCs() const { return FTreeSrc; }
  TIBQuery* IBqryPrsCs() const { return FPrsCs; }
  TIBQuery* IBqryPrsCsDt() const { return FDt; }
  TIBQuery* IBqryPrsCsOp() const { return FOp; }
  TIBQuery* IBqryPrsCsDgnsBeg() const { return FDgnsBeg; }
  TIBQuery* IBqryPrsCsDgnsEnd() const { return FDgnsEnd; }
  TIBQuery* IBqryPrsCsLst() const { return FLst; }
  TStringList& DependLst() const { return *FDependLst; }
  const QString& LastError() const { return FLastError; }
  const QString& LastSql() const { return FLastSql; }
  TAppProcObj* AppProcObj() const { return FAppProcObj; }

private:
  void TreeAfterScroll();
  void OpenCurrentCourse();
  void PrsCsCalcFields(TDataSet* ds);
  void LstCalcFields(TDataSet* ds);
  void AddDependants(const QString& heading, const QString& sql, int prsCsId,
                     const std::function<QString(TIBQuery*)>& line);
  void CheckMove(const QList<int>& ids, const QVariant& parent);
  void AddTreeNode(QTreeWidget* tree, QTreeWidgetItem* parent, TIBQuery* q, const QString& caption);
  TIBQuery* ReadQuery(TIBQuery* q, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params);

  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry;
  TPerson* FPerson = nullptr;
  TAppProcObj* FAppProcObj;
  TStringList* FDependLst;
  QString FLastError, FLastSql;
  bool FScrollOn = true;

  TClientDataSet* FTree;
  TDataSource* FTreeSrc;
  TIBQuery* FPrsCs;
  TIBQuery* FDt;
  TIBQuery* FOp;
  TIBQuery* FDgnsBeg;
  TIBQuery* FDgnsEnd;
  TIBQuery* FLst;
};

// The contract a stored course is bound to through its annex (NULL without
// one), read on the write transaction.
QVariant PrsCsCntrctId(TDtMdObj* obj, const QVariant& prsCsId);
// The rendered sums (UPD_CONTRACT_SM_CR) of each distinct contract given, on
// the write transaction: a course of groups 1 and 2 counts in them, so its
// old and its new contract are renewed when it is written or deleted.
void UpdPrsCsCntrctSm(TDtMdObj* obj, const QVariantList& cntrctIds);
