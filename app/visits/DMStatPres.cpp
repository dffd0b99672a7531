/*
 * Gives the shared level tree module the STATPRES names and adds one rule of its own, a check on
 * the text typed into the order column. The definition is passed to the base constructor, and the
 * check is hung on the field whenever the dataset opens.
 */
#include "DMStatPres.h"

#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"

TRefLevelTreeDef TDtMdStatPres::Definition() {
  TRefLevelTreeDef d;
  d.Table = QStringLiteral("STATPRES");
  d.Id = QStringLiteral("STPR_ID");
  d.Name = QStringLiteral("STPR_NAME");
  d.Par = QStringLiteral("STPR_ID_PAR");
  d.Descr = QStringLiteral("STPR_DESCR");
  d.Lev = QStringLiteral("STPR_LEV");
  d.ListOrder = QStringLiteral("STPR_ORDER_BY");
  // STPR_ORDER_BY has three uses here: it sorts the siblings, is edited as an extra column and
  // fills the fifth print column.
  d.Extra = QStringList{QStringLiteral("STPR_ORDER_BY"), QStringLiteral("STPR_Z00")};
  d.DefaultField = QStringLiteral("STPR_Z00");
  d.Generator = QStringLiteral("GEN_STPR_ID");
  d.ParentProc = QStringLiteral("GET_STPR_PARENT");
  d.ChildProc = QStringLiteral("GET_STPR_CHILD");
  d.DescrProc = QStringLiteral("UPD_STPR_DESCR");
  d.PrintField = QStringLiteral("STPR_ORDER_BY");
  d.DeleteQuestion = QStringLiteral("Удалить запись с 'Наименование': %1 ?");
  d.Template = QStringLiteral("StatPresLstR1.fr3");
  d.RepLink = QStringLiteral("frxDBDSStatPres");
  return d;
}

TDtMdStatPres::TDtMdStatPres(QObject* owner, TIBDatabase* db) : TDtMdRefLevelTree(owner, db, Definition()) {
  // The examination order takes a small integer only; an empty text is Null.
  IBDSTree->AfterOpen = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("STPR_ORDER_BY"))->OnSetText = [](TField* f, const QString& text) {
      QVariant value;
      QString msg;
      // A refused text throws before SetValue is reached, so the field keeps its former value.
      if (!StrToIntInRange(text, 2, value, msg)) throw Exception(msg);
      f->SetValue(value);
    };
  };
}
