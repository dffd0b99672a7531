/*
 * Ties the MEDDIR table to the shared level-tree module: Definition gives the base constructor its
 * table, field, generator and procedure names, and the constructor then puts a file-name check in
 * front of the base's own posting handler.
 */
#include "DMMedDir.h"

#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBTransaction.h"

TRefLevelTreeDef TDtMdMedDir::Definition() {
  TRefLevelTreeDef d;
  d.Table = QStringLiteral("MEDDIR");
  d.Id = QStringLiteral("MDDIR_ID");
  d.Name = QStringLiteral("MDDIR_NAME");
  d.Par = QStringLiteral("MDDIR_ID_PAR");
  d.Descr = QStringLiteral("MDDIR_DESCR");
  d.Lev = QStringLiteral("MDDIR_LEV");
  d.ListOrder = QStringLiteral("MDDIR_NAME");
  d.Extra = QStringList{QStringLiteral("RPNM_FILE"), QStringLiteral("MDDIR_GRP_IND")};
  d.DefaultField = QStringLiteral("MDDIR_GRP_IND");
  d.Generator = QStringLiteral("GEN_MDDIR_ID");
  d.ParentProc = QStringLiteral("GET_MDDIR_PARENT");
  d.ChildProc = QStringLiteral("GET_MDDIR_CHILD");
  d.DescrProc = QStringLiteral("UPD_MDDIR_DESCR");
  d.PrintField = QStringLiteral("RPNM_FILE");
  d.PrintFieldText = true;
  d.DeleteQuestion = QStringLiteral("Удалить запись с Наименование: %1 ?");
  d.Template = QStringLiteral("MedDirLstR1.fr3");
  d.RepLink = QStringLiteral("frxDBDSMedDir");
  return d;
}

bool TDtMdMedDir::CheckRepFileName(const QString& name, QString& msg) {
  // The trimmed copy is what gets tested and quoted; the caller's text is not changed. "a.fr3" and
  // an empty name pass, "dir/a.fr3" and "a..fr3" do not.
  const QString n = name.trimmed();
  if (n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n.contains(QLatin1Char(':')) ||
      n.contains(QStringLiteral(".."))) {
    msg = QStringLiteral("Имя файла отчета должно быть именем файла без пути: %1").arg(n);
    return false;
  }
  return true;
}

TDtMdMedDir::TDtMdMedDir(QObject* owner, TIBDatabase* db) : TDtMdRefLevelTree(owner, db, Definition()) {
  // The read transaction runs from the module's creation.
  IBTransR->StartTransaction();
  // The base's handler is captured before the assignment replaces it and runs after the check, so
  // a refused name raises before it starts. It is called without a test, so the base must have set
  // one.
  IBDSTree->BeforePost = [this, prev = IBDSTree->BeforePost](TDataSet* ds) {
    QString msg;
    if (!CheckRepFileName(ds->FieldByName(QStringLiteral("RPNM_FILE"))->AsString(), msg)) throw Exception(msg);
    prev(ds);
  };
}
