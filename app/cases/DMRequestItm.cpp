/*
 * Supplies the data for editing one request item: its two sets of working conditions and its head
 * counts. The condition ids travel on list lines: FillWorkEnvList hangs them there, WorkEnvIds
 * collects them, and ApplyWorkEnvSets finds or creates the matching sets and stores their ids in
 * the item. Head counts go from LoadCnt into clDSRqstItmCnt, are checked row by row on posting,
 * and return to the item through TakeCounts. Set search, trees and list lines share IBqryRead2, so
 * each has to finish with it before the next begins. Database errors are kept in FLastError and
 * shown.
 */
#include "DMRequestItm.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DTools2DataSet.h"
#include "DTools2Msg.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "UnRqst.h"
#include "VarUtils.h"
#include "WriteScope.h"

namespace {
// The ids as "1, 2, 3": integers of the program, never typed text.
QString IdList(const QList<int>& ids) {
  // No ids give an empty text, and IN () is not valid SQL, so FindWorkEnvSet leaves before it gets
  // here with an empty list.
  QStringList out;
  for (int id : ids) out << QString::number(id);
  return out.join(QStringLiteral(", "));
}

// Returns the first column of the first row, or Null when there is no row. The value is taken
// before Close because the field belongs to the open row.
QVariant ReadValue(TIBQuery* q, const QString& sql) {
  q->SetSQL(sql);
  q->Open();
  const QVariant v = q->IsEmpty() ? VarNull() : q->Field(0)->Value();
  q->Close();
  return v;
}
// The names are those of the columns in OpenTree's SELECT; a column added there needs its entry
// here.
const TFieldSpec cTreeFields[] = {
    {"WRKENV_CD", ftString, 16},       {"WRKENV_NAME", ftString, 320}, {"WRKENV_NAME_JOIN", ftString, 3200},
    {"WRKENV_ID", ftInteger, 0},       {"WRKENV_ID_PAR", ftInteger, 0}, {"C_HAS_CHILD", ftSmallint, 0},
};
}  // namespace

TDtMdRequestItm::TDtMdRequestItm(QObject* owner, TDtMdObj* dtMdObj)
    : QObject(owner), FDtMdObj(dtMdObj), FQry(new TDtMdQry(this, dtMdObj)) {
  clDSRqstItmCnt = new TClientDataSet(QStringLiteral("clDSRqstItmCnt"), this);
  FCntKept = new TClientDataSet(QStringLiteral("clDSRqstItmCntKept"), this);
  // Both tables get the same fields, so that KeepCntState and RestoreCntState can copy rows in
  // either direction.
  for (TClientDataSet* t : {clDSRqstItmCnt, FCntKept}) {
    t->FieldDefs.Add(QStringLiteral("RQSTIC_CNT"), ftInteger);
    t->FieldDefs.Add(QStringLiteral("RQSTIC_SEX"), ftString, 1);
    t->FieldDefs.Add(QStringLiteral("RQSTIC_AGE_GE_40"), ftBoolean);
    t->CreateDataSet();
  }
  // The unique key refuses a second row with the same sex and age flag. It also sets the row
  // order, by sex and then by flag, in which TakeCounts reads the table.
  clDSRqstItmCnt->IndexDefs.Add(QStringLiteral("SEX_AGE"), QStringLiteral("RQSTIC_SEX;RQSTIC_AGE_GE_40"),
                                ixPrimary | ixUnique);
  clDSRqstItmCnt->SetIndexName(QStringLiteral("SEX_AGE"));
  clDSRqstItmCnt->OnNewRecord = [](TDataSet* ds) {
    ds->FieldByName(QStringLiteral("RQSTIC_AGE_GE_40"))->SetAsBoolean(false);
  };
  clDSRqstItmCnt->BeforePost = [this](TDataSet* ds) { CntBeforePost(ds); };
  IBqryRqstItm = new TIBQuery(this);
  IBqryRqstItm->SetName(QStringLiteral("IBqryRqstItm"));
  IBqryRqstItm->SetSQL(QStringLiteral("SELECT RqstItm.PRFS_ID, RqstItm.FCTHRMSET_ID, RqstItm.WRKKNDSET_ID, Prfs.PRFS_CD, "
                                      "Prfs.PRFS_NAME FROM REQUESTITM RqstItm INNER JOIN PROFESS Prfs ON (Prfs.PRFS_ID = "
                                      "RqstItm.PRFS_ID) WHERE RqstItm.RQST_ID = :RQST_ID ORDER BY Prfs.PRFS_CD"));
  // Goes through the addresses of the two members, so that one body both creates the trees and
  // stores them.
  for (TClientDataSet** tree : {&mtEhFactHrm, &mtEhWorkKnd}) {
    *tree = new TClientDataSet(tree == &mtEhFactHrm ? QStringLiteral("mtEhFactHrm") : QStringLiteral("mtEhWorkKnd"), this);
    (*tree)->AddFields(cTreeFields);
    (*tree)->SetTreeFields(QStringLiteral("WRKENV_ID"), QStringLiteral("WRKENV_ID_PAR"));
    (*tree)->SetReadOnly(true);
  }
  dSrcRqstItm = new TDataSource(IBqryRqstItm);
  // Makes a detail query whose parameter is named after a field of IBqryRqstItm. Through the data
  // source the parameter takes its value from the current item, which is why the names passed in
  // must be field names of the master SELECT.
  const auto members = [this](const char* name, const char* param) {
    auto* q = new TIBQuery(this);
    q->SetName(QLatin1String(name));
    q->SetSQL(QStringLiteral("SELECT WrkEnv.WRKENV_CD, WrkEnv.WRKENV_NAME FROM "
                             "WORKENVSETITM WrkEnvSetItm INNER JOIN WORKENV WrkEnv ON (WrkEnv.WRKENV_ID = "
                             "WrkEnvSetItm.WRKENV_ID) WHERE WrkEnvSetItm.WRKENVSET_ID = :%1 ORDER BY WrkEnv.WRKENV_CD_JOIN")
                  .arg(QLatin1String(param)));
    q->SetDataSource(dSrcRqstItm);
    return q;
  };
  IBqryFactHrm = members("IBqryFactHrm", "FCTHRMSET_ID");
  IBqryWorkKnd = members("IBqryWorkKnd", "WRKKNDSET_ID");
  // The details open after the master, when there is a current item to take the set id from, and
  // close before it.
  IBqryRqstItm->AfterOpen = [this](TDataSet*) {
    IBqryFactHrm->Open();
    IBqryWorkKnd->Open();
  };
  IBqryRqstItm->BeforeClose = [this](TDataSet*) {
    IBqryFactHrm->Close();
    IBqryWorkKnd->Close();
  };
  // Comes last, when all the queries have been created with this object as their owner.
  DtMdSetDatabase(this, FDtMdObj->Database());
  DtMdSetTransaction(this, FDtMdObj->IBTrRead());
}

bool TDtMdRequestItm::OpenRqstItm(int rqstId, const QVariant& prfsCd, const QVariant& fctHrmSetId,
                                  const QVariant& wrkKndSetId) {
  try {
    IBqryRqstItm->Close();
    IBqryRqstItm->ParamByName(QStringLiteral("RQST_ID")).SetAsInteger(rqstId);
    IBqryRqstItm->Open();
    // Finding no such item is not an error: the result is ignored and the method still returns
    // true.
    IBqryRqstItm->Locate(QStringLiteral("PRFS_CD;FCTHRMSET_ID;WRKKNDSET_ID"),
                         QVariantList{prfsCd, fctHrmSetId, wrkKndSetId});
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// The start offset is 0 for a search from the first row and 1 to go on behind the current one, so
// that repeating the search does not stop at the same item again.
bool TDtMdRequestItm::FindRqstItm(const QString& text, bool fromFirst) {
  if (DataSetFindText(text.trimmed(), fromFirst ? 0 : 1, IBqryRqstItm, {QStringLiteral("PRFS_CD"), QStringLiteral("PRFS_NAME")}))
    return true;
  ShowInfoMsg(QStringLiteral("Текст '%1' не найден.").arg(text.trimmed()));
  return false;
}

TDtMdRequestItm::~TDtMdRequestItm() {
  // Closing fires BeforeClose, which closes both detail queries, so they must still exist at this
  // point.
  IBqryRqstItm->Close();
  // The details leave their master source before it goes (they are freed after it).
  IBqryFactHrm->SetDataSource(nullptr);
  IBqryWorkKnd->SetDataSource(nullptr);
  delete dSrcRqstItm;
}

// Runs before each post to the count table, including those made by LoadCnt; an exception here
// stops the post. Besides checking, it brings empty values to one form: no sex is Null and no age
// flag is false.
void TDtMdRequestItm::CntBeforePost(TDataSet* ds) {
  TField* cnt = ds->FieldByName(QStringLiteral("RQSTIC_CNT"));
  if (cnt->IsNull() || cnt->AsInteger() < 1)
    throw Exception(QStringLiteral("Недопустимое значение количества (значение должно быть >= 1)!"));
  TField* sex = ds->FieldByName(QStringLiteral("RQSTIC_SEX"));
  const QString s = sex->AsString().trimmed();
  if (!s.isEmpty() && s != QStringLiteral("М") && s != QStringLiteral("Ж"))
    throw Exception(QStringLiteral("Недопустимое значение поля 'Пол'!"));
  // TakeCounts looks for a missing sex as Null, so an empty or blank text must not remain in the
  // field.
  if (s.isEmpty()) sex->SetValue(VarNull());
  if (ds->FieldByName(QStringLiteral("RQSTIC_AGE_GE_40"))->IsNull())
    ds->FieldByName(QStringLiteral("RQSTIC_AGE_GE_40"))->SetAsBoolean(false);
}

void TDtMdRequestItm::KeepCntState() {
  FCntKept->EmptyDataSet();
  FCntKept->LoadFromDataSet(clDSRqstItmCnt);
}

void TDtMdRequestItm::RestoreCntState() {
  // A row still being typed is dropped first, so that it is neither posted nor mixed with the
  // restored ones.
  if (clDSRqstItmCnt->State() == dsEdit || clDSRqstItmCnt->State() == dsInsert) clDSRqstItmCnt->Cancel();
  clDSRqstItmCnt->EmptyDataSet();
  clDSRqstItmCnt->LoadFromDataSet(FCntKept);
  clDSRqstItmCnt->First();
}

void TDtMdRequestItm::LoadCnt(TRqstItm* item) {
  clDSRqstItmCnt->EmptyDataSet();
  TRqstItmCntLst* lst = item->CntLst();
  for (int i = 0; i < lst->Count(); ++i) {
    const TRqstItmCnt* c = lst->Item(i);
    clDSRqstItmCnt->Append();
    clDSRqstItmCnt->FieldByName(QStringLiteral("RQSTIC_CNT"))->SetValue(c->Cnt());
    clDSRqstItmCnt->FieldByName(QStringLiteral("RQSTIC_SEX"))->SetValue(c->Sex());
    clDSRqstItmCnt->FieldByName(QStringLiteral("RQSTIC_AGE_GE_40"))->SetAsBoolean(c->AgeGe40());
    clDSRqstItmCnt->Post();
  }
  clDSRqstItmCnt->First();
}

// A set matches when it has at least one of the ids, as many members as the list has ids, and no
// member outside the list. For ids 3 and 5 the set {3} fails on the count, {3, 5, 8} as well, {3,
// 9} fails because of 9, and {3, 5} is found. The ids must not repeat: 3, 3 counts as two and
// would miss the set {3}.
QVariant TDtMdRequestItm::FindWorkEnvSet(const QList<int>& ids) {
  if (ids.isEmpty()) return VarNull();
  try {
    const QString list = IdList(ids);
    // The list marker %1 occurs twice in the text, and a single arg call fills both places.
    return ReadValue(
        FQry->IBqryRead2(),
        QStringLiteral("SELECT DISTINCT S.WRKENVSET_ID FROM WORKENVSETITM S WHERE S.WRKENV_ID IN (%1) AND %2 = (SELECT "
                       "COUNT(*) FROM WORKENVSETITM S2 WHERE (S2.WRKENVSET_ID = S.WRKENVSET_ID)) AND NOT EXISTS (SELECT "
                       "S3.WRKENV_ID FROM WORKENVSETITM S3 WHERE (S3.WRKENVSET_ID = S.WRKENVSET_ID) AND (S3.WRKENV_ID NOT "
                       "IN (%1)))")
            .arg(list)
            .arg(ids.size()));
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return VarNull();
  }
}

// Loads the conditions of one kind that are valid on the date. Both ends of the period count as
// valid, and an empty end date means that the period is open. Sorting by level puts the upper
// levels ahead of the lower ones.
bool TDtMdRequestItm::OpenTree(TClientDataSet* tree, int kind, const QDate& date) {
  TIBQuery* q = FQry->IBqryRead2();
  try {
    const QString dt = date.toString(QStringLiteral("dd.MM.yyyy"));
    q->SetSQL(QStringLiteral("SELECT WrkEnv.WRKENV_CD, WrkEnv.WRKENV_NAME, WrkEnv.WRKENV_NAME_JOIN, WrkEnv.WRKENV_ID, "
                             "WrkEnv.WRKENV_ID_PAR, CAST(CASE  WHEN EXISTS(SELECT WrkEnvCh.WRKENV_ID FROM WORKENV WrkEnvCh "
                             "WHERE WrkEnvCh.WRKENV_ID_PAR = WrkEnv.WRKENV_ID) THEN  1 ELSE 0 END AS SMALLINT) AS "
                             "C_HAS_CHILD FROM WORKENV WrkEnv WHERE (WrkEnv.ENVKND_ID = %1) AND (('%2' BETWEEN "
                             "WrkEnv.WRKENV_DT_BEG AND WrkEnv.WRKENV_DT_END) OR ((WrkEnv.WRKENV_DT_BEG <= '%2') AND "
                             "(WrkEnv.WRKENV_DT_END IS NULL))) ORDER BY WrkEnv.WRKENV_LEV, WrkEnv.WRKENV_CD_KEY")
                  .arg(kind)
                  .arg(dt));
    q->Open();
    tree->Close();
    tree->Open();
    tree->LoadFromDataSet(q);
    q->Close();
    tree->Last();
    tree->First();
    return true;
  } catch (const std::exception& e) {
    // The query is shared, so it must not stay open after a failure either.
    q->Close();
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// Adds to the lines without clearing them; a list that is filled again needs ClearWorkEnvList
// first. A Null set id becomes -1 for the query.
bool TDtMdRequestItm::FillWorkEnvList(int kind, const QVariant& setId, TStringList* lines) {
  try {
    TIBQuery* q = FQry->IBqryRead2();
    q->SetSQL(QStringLiteral("SELECT WES.WRKENV_ID, WE.WRKENV_CD, WE.WRKENV_NAME FROM WORKENVSETITM WES INNER JOIN "
                                    "WORKENV WE ON (WE.WRKENV_ID = WES.WRKENV_ID) WHERE (WES.WRKENVSET_ID = %1) AND "
                                    "(WE.ENVKND_ID = %2) ORDER BY WE.WRKENV_CD_JOIN")
                         .arg(VarToIntDef(setId, -1))
                         .arg(kind));
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
      lines->AddObject(QStringLiteral("%1 %2").arg(q->Field(1)->AsString(), q->Field(2)->AsString()),
                       new RequestItm::TWorkEnv(q->Field(0)->AsInteger()));
    q->Close();
    return true;
  } catch (const std::exception& e) {
    FQry->IBqryRead2()->Close();
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

void TDtMdRequestItm::ClearWorkEnvList(TStringList* lines) {
  StringsFreeObjects(*lines);
  lines->Clear();
}

QList<int> TDtMdRequestItm::WorkEnvIds(const TStringList* lines) {
  QList<int> ids;
  // Lines without an object, or with one of another type, are passed over, so the result can be
  // shorter than the list.
  for (int i = 0; i < lines->Count(); ++i)
    if (const auto* w = dynamic_cast<const RequestItm::TWorkEnv*>(lines->Objects(i))) ids << w->WrkEnvId;
  return ids;
}

// Returns the id of the set with exactly these members and creates it if there is none, so equal
// combinations share one set. It does not start or commit a transaction itself; ApplyWorkEnvSets
// does both around it.
QVariant TDtMdRequestItm::NewWorkEnvSet(int kind, const QList<int>& ids) {
  if (ids.isEmpty()) return VarNull();
  const QVariant found = FindWorkEnvSet(ids);
  if (!VarIsClear(found)) return found;
  // A generator works outside transactions, so a number taken here is not given back on a rollback
  // and gaps in the ids are normal.
  const int setId = ReadValue(FQry->IBqryWrite1(), QStringLiteral("SELECT GEN_ID(GEN_WRKENVSET_ID, 1) FROM RDB$DATABASE")).toInt();
  // ExecSql reports failure by its result; turning that into an exception leaves the caller's
  // scope before Commit.
  auto exec = [this](const QString& sql) {
    if (!FDtMdObj->ExecSql(sql)) throw Exception(FDtMdObj->LastErrMsg());
  };
  // The set row goes in before its members, which refer to it by the new id.
  exec(QStringLiteral("INSERT INTO WORKENVSET (WRKENVSET_ID, ENVKND_ID) VALUES(%1, %2)").arg(setId).arg(kind));
  for (int id : ids)
    exec(QStringLiteral("INSERT INTO WORKENVSETITM (WRKENVSET_ID, WRKENV_ID) VALUES(%1, %2)").arg(setId).arg(id));
  return setId;
}

bool TDtMdRequestItm::ApplyWorkEnvSets(TRqstItm* item, const QList<int>& fctHrm, const QList<int>& wrkKnd) {
  try {
    if (fctHrm.isEmpty() && wrkKnd.isEmpty()) throw Exception(QStringLiteral("Условия труда не выбраны!"));
    // Both sets are created in this one scope, so a failure with the second also discards a new
    // first one.
    TWriteScope trans(FDtMdObj->IBTrWrite());
    const QVariant fct = NewWorkEnvSet(0, fctHrm);
    const QVariant knd = NewWorkEnvSet(1, wrkKnd);
    trans.Commit();
    // The item is touched only after the commit, so it does not get the id of a set that was not
    // stored.
    item->SetFctHrmSetId(fct);
    item->SetWrkKndSetId(knd);
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    AppHandleException(this, e);
    return false;
  }
}

// The item's list is rebuilt first and the rule on sex is checked on the result, so after that
// refusal the item already holds the new counts. A single row may leave the sex open, meaning a
// count for both; two rows, one with "М" and one without a sex, are refused.
bool TDtMdRequestItm::TakeCounts(TRqstItm* item, QString& error) {
  TRqstItmCntLst* lst = item->CntLst();
  if (!lst->AssignFromDataSet(clDSRqstItmCnt, error)) return false;
  if (lst->Count() > 1)
    for (int i = 0; i < lst->Count(); ++i)
      if (VarIsClear(lst->Item(i)->Sex())) {
        error = QStringLiteral("Если набор количества состоит из нескольких записей, то пол должен быть указан обязательно!");
        return false;
      }
  return true;
}

bool TDtMdRequestItm::ParseRecNmb(const QString& text, qint16& value, QString& error) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  // The upper limit is the largest qint16, so the cast below cannot change the number. " 12 "
  // gives 12, while "0", "3a", "40000" and an empty text are refused and leave value as it was.
  if (!ok || v < 1 || v > 32767) {
    error = QStringLiteral("Недопустимое значение № записи (значение должно быть >= 1)");
    return false;
  }
  value = qint16(v);
  return true;
}
