#pragma once
// TDtMdRefUsl: the institution's service catalogue (table USL) as a tree,
// the one-row edit of a service (new, change, copy), moves in the tree, the
// rebuild of the full codes and names, the check of paid services along the
// parent chains, and (DMRefUslLists.cpp) the nine lists of the service under
// the tree's cursor with the price operations.
//
// Every statement takes its values as bound parameters. Every write runs in
// the write transaction of the shared TDtMdObj, started and ended by the
// operation (TWriteScope).
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <unordered_map>
#include <vector>

#include "PrmVar.h"

class QDate;
class QTreeWidget;
class QTreeWidgetItem;
class TAppProcObj;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TField;
class TfrmRefTree;
class TIBQuery;
class TIBUpdateSQL;
class TRefData;
class TUslPrice;
class TStringList;
struct TUslImportItem;

class TDtMdRefUsl : public QObject {
public:
  TDtMdRefUsl(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRefUsl() override;

  // --- the tree
  // Rereads the tree (ActualOnly: the services not ended before the working
  // date) and stands on keyValue (Null: the first row). An error goes to the
  // application's handler; false.
  bool OpenUslTree(const QVariant& keyValue, bool actualOnly);
  void CloseUslTree();
  // The order of the tree's statement ("U.USL_NAME DESC"); empty: the
  // default order of the full codes. Takes effect at the next open.
  void SetUslTreeOrder(const QString& orderBy) { FTreeOrder = orderBy; }
  const QString& UslTreeOrder() const { return FTreeOrder; }
  // Makes the service a shown row (its ancestors expanded) and the current one.
  bool LocateUsl(const QVariant& uslId);
  // The tree picker's callbacks.
  void FillUslTreeRoot(TfrmRefTree* sender, QTreeWidget* tree);
  void FillUslTreeNode(TfrmRefTree* sender, QTreeWidget* tree, QTreeWidgetItem* node);
  bool UslHasChildren(int uslId);
  // Moves the services (keys as texts) under newParentId (Null: to the
  // root level), whose level is parentLev (-1 for the root level), in one
  // write transaction; rebuilds the levels and full codes of the moved
  // subtrees. A service moved onto itself or below one of its own
  // descendants is refused and nothing is moved. An error goes to the
  // application's handler; false.
  bool MoveUslList(const QStringList& idList, const QVariant& newParentId, int parentLev);
  // Runs UPD_USL_DESCR for every row of the tree table, in one transaction.
  bool UpdUslDescrAll(TDataSet* memTable);
  // Lines "<full code> <full name>, Кол включить в реестр: <n>" for every
  // service whose parent chain holds more than one paid service; true when none.
  bool CheckUslInOssidLst(QStringList& list);
  void GetUslDescr(const QVariant& uslId, const QString& separator, QString& text);
  void GetUslParent(int uslId, TRefData* refData);
  void GetUslIdByCdJoin(const QString& cdJoin, QVariant& value);
  void GetUslCsgId(int uslId, QVariant& value);

  // --- the service row
  void SetEdtMode(int mode) { EdtMode = mode; }  // 0 new, 1 change, 2 copy
  void SetUslId(const QVariant& value) { UslId = value; }
  void GetUslEdtSql(const QVariant& uslId, QString& sql) const;
  // Opens the edit query on the service (Null: empty) and puts its row into
  // insert (modes 0, 2) or edit (mode 1). False after an error (shown).
  bool OpenUslEdt(const QVariant& uslId);
  // Posts and writes the row, rebuilds its full code (and those below it).
  // False when nothing was pending or the write failed (rolled back).
  bool ApplyUslEdt();
  void CloseUslEdt();
  // Copies prices, age rules, chains, inspection results and departments of
  // a service to another in one transaction; false with ErrMsg.
  bool CopyUslDetails(int srcUslId, int dstUslId);

  // --- deletion (DMRefUslDel.cpp)
  // Deletes the service; with a replacement (Null: none) its references are
  // first carried over to it table by table, all in one write transaction.
  // A replacement below the service is refused before anything is written.
  // False after the error has been shown, with nothing changed.
  bool DeleteWithReplace(int uslId, const QVariant& replUslId);
  static int UslDelReplStepCount();
  static int UslDelTestCount();

  // --- transfer files (DMRefUslXml.cpp)
  // "<code>, <name>" of every first-level service valid on the date, each
  // with a TCdVar of its code (owned by the caller's list).
  void FillUslRootLst(TStringList& list, const QDate& date);
  // Writes the services whose own code is one of the codes (any level) as
  // an entity list, into the folder of fileName under its base name with
  // ".XML". An error goes to the application's handler; false.
  bool ExportToXml(const QStringList& codeList, const QString& fileName);
  // Reads a tree of up to three levels (codePrefix before the first-level
  // codes) in one write transaction: a service found under the same parent
  // with the same code is kept, any other is inserted with its full code
  // and name. Any failure rolls everything back; false after the message.
  bool LoadFromXml(const QString& fileName, const QString& codePrefix, const QDate& dtBeg);
  int LastImportCount = 0;  // services the last import inserted

  // --- the lists and prices (DMRefUslLists.cpp)
  void RefreshUslPrice(int uslPrId);
  void RefreshUslOper(int uslOperId);
  void RefreshUslPodr(int uslPodrId);
  // Mode 2: the price list's current row; 3: a new price of the service.
  void LoadUslPrice(int uslId, int mode, TUslPrice& price);
  // Writes the price (mode 2 change, 3 new; institution 0 as NULL: a price of
  // every institution); refuses a second price of the same service, payment
  // kind, region kind, institution and date. Errors to the handler; false.
  bool PostUslPrice(int mode, TUslPrice& price);
  bool DeleteUslPrice(int uslPrId);
  // The course price from the group coefficients in force on the date.
  bool GetCsgCoursePrice(int uslId, const QDate& date, double& price);

  // The tree
  TIBQuery* IBqryUslTree;
  TClientDataSet* mtEhUsl;
  TDataSource* dSrcUslTree;
  // The service row
  TIBQuery* IBqryUslEdt;
  TIBUpdateSQL* IBupdUslEdt;
  TIBQuery* IBqryUslGrp;
  // The lists
  TIBQuery* IBqryUslPrice;
  TIBQuery* IBqryUslAge;
  TIBUpdateSQL* IBupdUslAge;
  TIBQuery* IBqryResInUsl;
  TIBUpdateSQL* IBupdResinUsl;
  TIBQuery* IBqryUslChain;
  TIBUpdateSQL* IBupdUslChain;
  TIBQuery* IBqryUslMdSpc;
  TIBUpdateSQL* IBupdUslMdSpc;
  TIBQuery* IBqryUslSpcOccur;
  TIBUpdateSQL* IBUpdUslSpcOccur;
  TIBQuery* IBqryUslVisGoal;
  TIBUpdateSQL* IBUpdUslVisGoal;
  TIBQuery* IBQryUslOper;
  TIBQuery* IBqryUslPodr;

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TAppProcObj* AppProcObj;
  TRefData* RefData;
  QVariant UslId;
  int EdtMode = 0;
  QString ErrMsg;
  QString SqlText;  // the last statement built
  // The price LoadUslPrice read for an edit: as its save writes it, as stored.
  std::vector<std::pair<QString, QVariant>> FUslPriceRead, FUslPriceStored;
  int FUslPriceReadId = -1;
  TPrmVar ValidRslt;

  // The columns of USL the edit writes (the full code and name are the
  // procedure's), as "column" = "field of the edit query".
  static const std::vector<std::pair<QString, QString>>& UslWrittenColumns();

private:
  void MakeTree();
  void MakeEditor();
  void MakeEditorRules();
  void MakeLists();
  void MakeListRules();
  void OpenLists();
  void CloseLists();
  void CheckUslEdt(TDataSet* ds);
  void CopyCurrentInto(TDataSet* ds);
  void WriteUslEdt(TDataSet* ds, int kind);
  // Levels and full codes of every service below uslId, parents first, in
  // the caller's write transaction.
  void RebuildSubtree(int uslId);
  void ExecWrite(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params);
  void UpdDescr(int uslId);
  // The first column of the first row on the read transaction; Null without a row.
  QVariant First(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params = {});
  void FillNodes(QTreeWidget* tree, QTreeWidgetItem* parent);
  void ImportUslItems(const std::vector<TUslImportItem>& items, const QVariant& parent, const QString& prefix,
                      const QDate& dtBeg, int& inserted);
  bool ActualOnly = false;
  std::unordered_map<int, int> FChildCount;  // children by parent, read when the tree opens
  QString FTreeOrder;
};
