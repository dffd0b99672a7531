#pragma once
// TDtMdRefPodr: the departments of one institution (table PODR) as a tree,
// the editing query of one department, the details of the current one (care
// profiles, bed profiles, care-type variants with their specialities and
// services) with their field rules, the ambiguity check of the variants,
// moving departments in the tree, and (DMRefPodrDel.cpp) the delete of a
// department with the replacement of every reference to it.
//
// Every write runs in the write transaction of the shared TDtMdObj, started
// and ended by the operation.
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

#include "PrmVar.h"
#include "VarUtils.h"

class QTreeWidget;
class QTreeWidgetItem;
class TAppProcObj;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TfrmRefTree;
class TIBQuery;
class TIBUpdateSQL;
class TRefData;

class TDtMdRefPodr : public QObject {
public:
  TDtMdRefPodr(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRefPodr() override;

  // The institution whose departments are read.
  void SetLPUId(int lpuId) { LPUId = lpuId; }

  // Reopens the tree and returns to its current department (the key when
  // the tree is closed); orderBy is a constant of the window. An error is
  // shown; false.
  bool RefreshPodr(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy);
  // Makes the department a shown row (its ancestors expanded) and the
  // current one; false when it is not in the tree.
  bool LocatePodr(const QVariant& podrId);
  // Opens the editing query on the department (-1: for a new one); false
  // with LastError.
  bool OpenPodrEdt(int podrId);
  // Posts and writes the edited department, rewrites the joined texts and
  // levels of its subtree and reopens the tree on it. False after a refusal
  // of the rules (their box shown) or with LastError after a database
  // error (rolled back, the edit kept).
  bool PostPodrEdt();

  // Delete with replacement (DMRefPodrDel.cpp). False only after a failed
  // replacement or delete, with LastError; a refusal shows its own message
  // and gives true.
  bool DeleteWithRepl(TDataSet* dataSet);
  // Re-points every reference of the department oldId to newId (newId ==
  // oldId: only its own detail rows go); inside the caller's write
  // transaction; false with LastError.
  bool ReplacePodrRefs(int oldId, int newId);
  bool MoveMedHlpTpVar(int oldId, int newId);
  bool MovePrsCrd(int oldId, int newId);
  bool MovePodrPrfMed(int oldId, int newId);
  bool MovePodrPrfBed(int oldId, int newId);

  // The tree picker's callbacks.
  void FillTreeRoots(TfrmRefTree* picker, QTreeWidget* tree);
  void FillTreeChildren(TfrmRefTree* picker, QTreeWidget* tree, QTreeWidgetItem* node);
  bool HasChildren(int podrId);
  // Moves the departments under newParent (Null: to the top) in one write
  // transaction; a department moved onto itself or under one of its own
  // descendants is refused. An error is shown; false.
  bool MoveNodes(const std::vector<int>& ids, const QVariant& newParent, qint16 parentLevel);
  // The department's row of its parent chain into RefData, its level into level.
  void GetPodrParent(int podrId, qint16& level);
  // Whether no combination of the department's variants leads to two care
  // types; the combinations that do in text.
  bool CheckMedHlpTpVar(int podrId, QString& text);

  TIBQuery* IBqryPodr;
  TClientDataSet* mtEhPodr;
  TDataSource* dSrcPodr;
  TIBQuery* IBQryPodrEdt;
  TIBUpdateSQL* IBupdPodr;
  TIBQuery* IBqryPodrPrfMed;
  TIBUpdateSQL* IBupdPodrPrfMed;
  TIBQuery* IBqryPodrPrfBed;
  TIBUpdateSQL* IBUpdPodrPrfBed;
  TIBQuery* IBqryMedHlpTpVar;
  TIBUpdateSQL* IBUpdMedHlpTpVar;
  TDataSource* dSrcMedHlpTpVar;
  TIBQuery* IBqryMedHlpTpMdSpc;
  TIBUpdateSQL* IBUpdMedHlpTpMdSpc;
  TIBQuery* IBqryMedHlpTpUsl;
  TIBUpdateSQL* IBUpdMedHlpTpUsl;

  TDtMdQry* Qry;
  TDtMdObj* DtMdObj;
  QString LastError;
  TPrmVar ValidRslt;
  TRefData* RefData;
  int LPUId = -1;
  TAppProcObj* AppProcObj;
  int ReplId = -1;
  int DelId = -1;

  static const QString cPodrColumns;  // the columns of PODR read and written

private:
  struct TDetail;
  void MakeTree();
  void MakeEditor();
  void MakeDetails();
  void MakeDetail(const TDetail& d);
  void MakeFieldRules();
  void CheckPodrEdt(TDataSet* ds);
  void ValidateUsl(TDataSet* ds);
  // Statements with bound parameters, of the write transaction (First: of
  // the read one unless onWrite); First gives the first column of the first
  // row, Null without a row.
  void Exec(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params);
  QVariant First(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params, bool onWrite = true);
  // The department and its ancestors, the department first.
  std::vector<int> Ancestors(int podrId);
  // The text of the first reference (other than its children, districts
  // and cards) that still names the department; empty when none.
  QString OtherReference(int podrId);
};
