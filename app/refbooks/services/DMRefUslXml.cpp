// The services transfer files: the export of chosen services as an entity
// list, the import of a tree of up to three levels.
#include <QFile>
#include <QFileInfo>

#include "AppHandlers.h"
#include "OutFileSet.h"
#include "AppType.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMRefUsl.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "OperationLock.h"
#include "StrList.h"
#include "UnGlbVar.h"
#include "UnUsl.h"
#include "UslImport.h"
#include "VarUtils.h"
#include "WriteScope.h"

// Both validity tests are needed: with a Null USL_DT_END the BETWEEN is unknown, so an open-ended
// service passes through the second half instead. The list is emptied before anything can fail, so
// after an error it holds the rows read so far and no old ones.
void TDtMdRefUsl::FillUslRootLst(TStringList& list, const QDate& date) {
  list.Clear();
  try {
    TIBQuery* q = Qry->IBqryRead1();
    q->Close();
    // DISTINCT works on the pair of code and name, so a code stored under two names in valid rows
    // gives two items.
    q->SetSQL(QStringLiteral("SELECT DISTINCT USL_CDE, USL_NAME FROM USL WHERE ((:DT1 BETWEEN USL_DT_BEG AND USL_DT_END) OR "
                             "((USL_DT_BEG <= :DT2) AND (USL_DT_END IS NULL))) AND (USL_LEV = 0) ORDER BY USL_CDE"));
    q->ParamByName(QStringLiteral("DT1")).SetAsDate(date);
    q->ParamByName(QStringLiteral("DT2")).SetAsDate(date);
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
      const QString cd = q->FieldByName(QStringLiteral("USL_CDE"))->AsString();
      list.AddObject(QStringLiteral("%1, %2").arg(cd, q->FieldByName(QStringLiteral("USL_NAME"))->AsString()), new TCdVar(cd));
    }
    q->Close();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

bool TDtMdRefUsl::ExportToXml(const QStringList& codeList, const QString& fileName) {
  try {
    // The chosen codes are bound one parameter each.
    QStringList marks;
    // Two codes give ":CD0, :CD1". The binding loop below must build the names in the same way.
    for (int i = 0; i < codeList.size(); ++i) marks << QStringLiteral(":CD%1").arg(i);
    TIBQuery* q = Qry->IBqryRead2();
    q->Close();
    // An empty choice turns into IN (NULL), which matches no row but is still valid SQL, so the
    // export goes on with an empty list. Sorting by USL_LEV puts higher levels first.
    q->SetSQL(QStringLiteral("SELECT USL_CD, USL_ID_PAR, USL_CDE, USL_CD_EXT, USL_NAME, USL_NAME_JOIN, USL_CD_JOIN, USL_LEV, "
                             "SELR_CD FROM USL WHERE USL_CDE IN (%1) ORDER BY USL_LEV")
                  .arg(marks.isEmpty() ? QStringLiteral("NULL") : marks.join(", ")));
    for (int i = 0; i < codeList.size(); ++i) q->ParamByName(QStringLiteral("CD%1").arg(i)).SetAsString(codeList[i]);
    q->Open();
    TUslLst list(true, DtMdObj);
    for (q->First(); !q->Eof(); q->Next()) {
      auto* usl = static_cast<TUsl*>(list.GetItem(list.AddNew(DtMdObj)));
      usl->SetXmlName(QStringLiteral("UslObj"));
      usl->AddDetail(odUslOperation);
      // A failed load or save is turned into an exception, so every failure ends in the one
      // handler below and the result is false.
      if (!usl->LoadFromDataSet(q)) throw Exception(usl->LastError());
    }
    q->Close();
    const QFileInfo file(fileName);
    // The path is handed over in two parts: "/out/a.b.xml" gives the name "a.b" here and the
    // folder "/out" below.
    list.SetXmlFileName(file.completeBaseName());
    if (!list.SaveToXmlFile(file.absolutePath())) throw Exception(list.LastError());
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}

namespace {
// The key of the service with that own code under the parent (Null: at the
// root), or Null.
QVariant UslXmlFind(TDtMdObj* obj, const QString& cd, const QVariant& parent) {
  // Two statements are needed because in SQL "USL_ID_PAR = NULL" is never true, so a root service
  // could not be found that way.
  TIBSQL* q = VarIsClear(parent)
                  ? obj->RunShared(QStringLiteral("SELECT FIRST 1 USL_CD FROM USL WHERE (USL_CDE = :CD) AND (USL_ID_PAR IS NULL)"),
                                   {{"CD", cd}}, true)
                  : obj->RunShared(QStringLiteral("SELECT FIRST 1 USL_CD FROM USL WHERE (USL_CDE = :CD) AND (USL_ID_PAR = :PAR)"),
                                   {{"CD", cd}, {"PAR", parent}}, true);
  // The value is read before the statement is closed.
  const QVariant v = q->Eof() ? VarNull() : q->Fields(0).AsVariant();
  q->Close();
  return v;
}
}  // namespace

// Walks one level of the tree and calls itself for the children with the key of their parent. The
// counter goes by reference, so it sums the inserts of the whole tree.
void TDtMdRefUsl::ImportUslItems(const std::vector<TUslImportItem>& items, const QVariant& parent, const QString& prefix,
                                 const QDate& dtBeg, int& inserted) {
  const QStringList& numbers = UslImportNumberNames();
  for (const TUslImportItem& item : items) {
    // With the prefix "A" a root code "01" becomes "A01", while a child code "02" stays "02". The
    // lookup uses the same built code, so a second import with that prefix finds the earlier rows.
    const QString cd = item.Lev == 0 ? prefix + item.Cd : item.Cd;
    QVariant id = UslXmlFind(DtMdObj, cd, parent);
    // A service already present under this parent is left as it is, with its name and numbers
    // unchanged. Its children are still visited, so missing ones are added below it.
    if (VarIsClear(id)) {
      // The key is drawn before the insert because the children need it as their parent.
      TIBSQL* g = DtMdObj->RunShared(QStringLiteral("SELECT GEN_ID(GEN_USL_ID, 1) FROM RDB$DATABASE"), {}, true);
      id = g->Fields(0).AsVariant();
      g->Close();
      QStringList cols{"USL_ID_PAR", "USL_CD", "USL_CDE", "USL_NAME", "USL_CD_EXT", "USL_LEV"};
      TSqlParams params{{"USL_ID_PAR", parent}, {"USL_CD", id},          {"USL_CDE", cd},
                        {"USL_NAME", item.Name}, {"USL_CD_EXT", item.CdExt}, {"USL_LEV", item.Lev}};
      // Names and values are paired by position, so item.Numbers must hold a value for every name,
      // in the same order.
      for (int i = 0; i < numbers.size(); ++i) {
        cols << numbers[i];
        params.emplace_back(numbers[i], item.Numbers[size_t(i)]);
      }
      cols << QStringLiteral("USL_DT_BEG");
      params.emplace_back("USL_DT_BEG", dtBeg);
      QStringList marks;
      // The column names serve as parameter names too: USL_CD is bound as :USL_CD. A new column
      // therefore has to go into both cols and params.
      for (const QString& c : cols) marks << QStringLiteral(":%1").arg(c);
      const QString sql = QStringLiteral("INSERT INTO USL (%1) VALUES (%2)").arg(cols.join(", "), marks.join(", "));
      try {
        ExecWrite(sql, params);
        // The full code and name at once, so that lookups by the full code find the service.
        UpdDescr(id.toInt());
      } catch (const std::exception& e) {
        // The statement text is added to the message, and the exception then ends the whole import
        // before its commit.
        throw Exception(QStringLiteral("%1 (%2)").arg(sql, ExceptionMessage(e)));
      }
      ++inserted;
    }
    ImportUslItems(item.Children, id, prefix, dtBeg, inserted);
  }
}

// The whole tree goes in under one transaction, so an error at any item leaves by the handler
// without reaching the commit. LastImportCount is set after the commit and keeps its former value
// when the import fails.
bool TDtMdRefUsl::LoadFromXml(const QString& fileName, const QString& codePrefix, const QDate& dtBeg) {
  try {
    QFile f(fileName);
    if (!OpenToRead(f)) throw Exception(QStringLiteral("Не удалось открыть файл: %1").arg(fileName));
    // Reading and parsing come first, so a bad file fails before the lock is taken or a
    // transaction begun.
    const std::vector<TUslImportItem> tree = ReadUslImportTree(f.readAll());
    // Declared before the transaction scope and so destroyed after it: the lock is still held
    // while the transaction ends.
    const TOperationLockHold lock(DtMdObj->Database(), cUslImport);
    TWriteScope trans(DtMdObj->IBTrWrite());
    int inserted = 0;
    ImportUslItems(tree, VarNull(), codePrefix, dtBeg, inserted);
    trans.Commit();
    LastImportCount = inserted;
    return true;
  } catch (const std::exception& e) {
    AppHandleException(this, e);
    return false;
  }
}
