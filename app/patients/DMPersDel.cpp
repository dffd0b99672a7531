// Deleting, restoring and erasing a patient, the merge of a duplicate into
// another patient, and the list of what is recorded for a patient.
#include "DMPers.h"

#include "AppHandlers.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "PrsSearchConds.h"
#include "RefInUse.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <vector>

namespace {

// Opens the query on the statement with its parameters.
void OpenWith(TIBQuery* q, const QString& sql, const TSqlParams& params) {
  // The queries passed in are reused, so one may still hold an earlier result: it is closed before
  // its text changes. Parameters are bound only after SetSQL, because they belong to the new
  // statement.
  q->Close();
  q->SetSQL(sql);
  BindSqlParams(q, params);
  q->Open();
}

// Runs the statement on the write-transaction statement; raises the error.
void ExecOrRaise(TDtMdObj* obj, const QString& sql) {
  // ExecSql reports failure through its return value. Turning that into an exception makes a
  // failed statement leave the caller's TWriteScope before Commit is reached.
  if (!obj->ExecSql(sql)) throw Exception(obj->LastErrMsg());
}

// The "    DS: ...; Вид: ...; Характер: ..." lines of the diagnoses the query reads
// (columns DSUN_CD, DSCH_CD, the type, DSCH_NAME).
void AppendDgnsLines(TIBQuery* q, QString& text) {
  // Columns are read by position, so a SELECT used with this helper must keep the diagnosis code
  // first, the type third and DSCH_NAME fourth. An empty result leaves the text unchanged.
  for (q->First(); !q->Eof(); q->Next()) {
    // Declared inside the loop so that a row cannot inherit the type name of the row before it;
    // without gDtMdLookup the name stays empty.
    QString tpName;
    if (gDtMdLookup) gDtMdLookup->GetDsTpName(q->Field(2)->Value(), tpName);
    // Each diagnosis ends in a carriage return, so several of them form one string, which the list
    // sections add as a single entry.
    text += QStringLiteral("    DS: %1; Вид: %2; Характер: %3%4")
                .arg(DgnsCdDotted(q->Field(0)->AsString()), tpName, q->Field(3)->AsString(), QStringLiteral("\r"));
  }
  q->Close();
}

// The single-line tables of the list, in its order, with their patient column.
struct TDepTable {
  const char* Table;
  const char* Column;
  const char* Caption;
};
// The patient column is PRS_ID in the first three rows and PRS_CD in the other tables, which is
// why each row carries its own column name.
const TDepTable cDepHead[] = {
    {"CONTRACT", "PRS_ID", "Договор"},          {"EXTRANOTIF", "PRS_ID", "Экстренное извещение"},
    {"HOSPSHEET", "PRS_ID", "Больничный лист"}, {"PERSCONTR", "PRS_CD", "Контрацепция"},
    {"PERSCRD", "PRS_CD", "Карточка пациента"},
};
// These come between the courses and the visits; the order of the rows is the order of the lines
// shown.
const TDepTable cDepMiddle[] = {
    {"PERSDIR", "PRS_CD", "Направление"},        {"PERSDISP", "PRS_CD", "Диспансерный учет"},
    {"PERSINS", "PRS_CD", "Страховой полис"},    {"PERSPAR", "PRS_CD", "Семья"},
    {"PERSPRVLG", "PRS_CD", "Льгота"},           {"PERSSLUCH", "PRS_CD", "Законченный случай лечения"},
    {"PERSSOCST", "PRS_CD", "Социальный статус"},
};
// Kept out of the arrays because its line follows the visits section.
const TDepTable cDepReestr = {"REESTR", "PRS_CD", "Реестр"};

// The captions are plain char literals, so they are converted from UTF-8 explicitly. With the
// caption "Договор" and 3 rows the line reads "Договор: 3 записи(ей)".
QString CountLine(const char* caption, qint64 n) {
  return QStringLiteral("%1: %2 записи(ей)").arg(QString::fromUtf8(caption)).arg(n);
}

// Gives an empty text when the id is empty or gDtMdValidate does not exist, so a course or visit
// without a staff set still gets its line.
QString StaffSetDescr(const QVariant& id) {
  QVariant descr;
  if (!VarIsClear(id) && gDtMdValidate) gDtMdValidate->GetMedPersSetDescr(VarToIntDef(id, -1), descr);
  return VarToStr(descr);
}

}  // namespace

// Fills text with the diagnoses that close one course. A standard exception becomes false plus
// errMsg, and text may then hold the lines read before the error. The query is closed by
// AppendDgnsLines on success.
bool GetPrsCsDgnsText(TIBQuery* q, int prsCsCd, QString& errMsg, QString& text) {
  text.clear();
  try {
    OpenWith(q,
             QStringLiteral("SELECT PrsCsDgnsEnd.DSUN_CD, PrsCsDgnsEnd.DSCH_CD, PrsCsDgnsEnd.DSTP_ID, DSCh.DSCH_NAME "
                            "FROM PERSCURSDIAGNSEND PrsCsDgnsEnd LEFT OUTER JOIN DSCHAR DSCh ON (DSCh.DSCH_CD = "
                            "PrsCsDgnsEnd.DSCH_CD) WHERE PrsCsDgnsEnd.PRSCS_ID = :ID ORDER BY PrsCsDgnsEnd.DSTP_ID"),
             {{QStringLiteral("ID"), prsCsCd}});
    AppendDgnsLines(q, text);
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

// Does for one visit service what GetPrsCsDgnsText does for a course. The type column is DSTP_CD
// here, but it stays in third place because AppendDgnsLines reads by position.
bool GetVisUslDgnsText(TIBQuery* q, int visUslId, QString& errMsg, QString& text) {
  text.clear();
  try {
    OpenWith(q,
             QStringLiteral("SELECT VisDs.DSUN_CD, VisDs.DSCH_CD, VisDs.DSTP_CD, DSCh.DSCH_NAME FROM VISITDS VisDs "
                            "LEFT OUTER JOIN DSCHAR DSCh ON (DSCh.DSCH_CD = VisDs.DSCH_CD) WHERE VisDs.VISUSL_ID = :ID "
                            "ORDER BY VisDs.DSTP_CD"),
             {{QStringLiteral("ID"), visUslId}});
    AppendDgnsLines(q, text);
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    return false;
  }
}

// ------------------------------------------------------------ delete, merge

bool TDtMdPers::DelPrsWithReplace(int prsCd, const QVariant& prsCdRepl, QString& errMsg) {
  // Without a replacement the patient is only marked deleted, and his rows stay where they are.
  // With one, his data is first handed over by REPLACE_PERSON_ID and his visits then follow
  // through MoveVisToPrs, all under one write scope. Errors reach the caller in both errMsg and
  // LastErrMsg.
  errMsg.clear();
  const bool merge = !VarIsClear(prsCdRepl);
  if (merge && VarToIntDef(prsCdRepl, -1) == prsCd) {
    errMsg = QStringLiteral("Пациент не может быть заменен самим собой: укажите другого пациента для замены!");
    LastErrMsg = errMsg;
    return false;
  }
  try {
    // Everything up to Commit belongs together: an exception from any step skips the Commit, so
    // the mark and the merge are accepted as a whole or not at all.
    TWriteScope trans(DtMdObj->IBTrWrite());
    // Marked first: the database lets the records of a billed month leave
    // only a patient marked deleted.
    ExecOrRaise(DtMdObj, QStringLiteral("update PERSON set REC_STATUS = 'D', REC_DT_CHANGE = CURRENT_TIMESTAMP "
                                        "where PRS_CD = %1")
                             .arg(prsCd));
    if (merge) {
      const int repl = VarToIntDef(prsCdRepl, -1);
      ExecOrRaise(DtMdObj, QStringLiteral("EXECUTE PROCEDURE REPLACE_PERSON_ID(%1, %2)").arg(prsCd).arg(repl));
      QString visErr;
      // MoveVisToPrs catches its own exceptions and returns false, so the failure has to be raised
      // again here; otherwise the code would go on to commit a half-finished merge.
      if (!MoveVisToPrs(prsCd, repl, visErr)) throw Exception(visErr);
    }
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    errMsg = ExceptionMessage(e);
    LastErrMsg = errMsg;
    return false;
  }
}

// Moves visits one by one, because each needs its own check for a clash with a visit the replacing
// patient already has. It neither opens nor commits a transaction; DelPrsWithReplace does both
// around it.
bool TDtMdPers::MoveVisToPrs(int prsCd, int prsCdRepl, QString& errMsg) {
  struct TVis {
    int Cd;
    QDate Dt;
    QVariant MdPrsSetId;
  };
  TIBQuery* q = Qry->IBqryWrite1();
  try {
    // The visits are read into memory first, since the same query object is reused for the lookups
    // inside the loop and would lose its place.
    std::vector<TVis> visits;
    OpenWith(q, QStringLiteral("SELECT VISMD_CD, VIS_DT, MDPRSSET_ID FROM VISITMED WHERE PRS_CD = :PRS_CD"),
             {{QStringLiteral("PRS_CD"), prsCd}});
    for (q->First(); !q->Eof(); q->Next())
      visits.push_back({q->Field(0)->AsInteger(), q->Field(1)->AsDateTime().date(), q->Field(2)->Value()});
    q->Close();
    for (const TVis& v : visits) {
      // The replacing patient's visit of that day with the same staff set (or
      // with none, for a visit without one).
      const bool noSet = VarIsClear(v.MdPrsSetId);
      // The day is matched as a half-open range because VIS_DT can carry a time. Visits at 09:30
      // and 16:00 of one day both fall between its midnight and the next, while one at 00:00 of
      // the following day does not.
      TSqlParams params{{QStringLiteral("PRS_CD"), prsCdRepl},
                        {QStringLiteral("DT_BEG"), QDateTime(v.Dt, QTime(0, 0))},
                        {QStringLiteral("DT_END"), QDateTime(v.Dt.addDays(1), QTime(0, 0))}};
      // The parameter is added only when the statement contains it. A visit without a staff set is
      // compared with IS NULL, because "= NULL" is never true in SQL.
      if (!noSet) params.emplace_back(QStringLiteral("MDPRSSET_ID"), v.MdPrsSetId);
      OpenWith(q,
               QStringLiteral("SELECT VISMD_CD FROM VISITMED WHERE (PRS_CD = :PRS_CD) AND (VIS_DT >= :DT_BEG) AND "
                              "(VIS_DT < :DT_END) AND %1")
                   .arg(noSet ? QStringLiteral("(MDPRSSET_ID IS NULL)") : QStringLiteral("(MDPRSSET_ID = :MDPRSSET_ID)")),
               params);
      const bool replHasVisit = !q->IsEmpty();
      q->Close();
      // The dispensary records begun at this visit.
      OpenWith(q,
               QStringLiteral("SELECT PrsDsp.PRSDSP_ID FROM PERSDISP PrsDsp INNER JOIN VISITDS VisDs ON (VisDs.VISDS_ID "
                              "= PrsDsp.VISDS_ID_BEG) INNER JOIN VISITUSL VisUsl ON (VisUsl.VISUSL_ID = "
                              "VisDs.VISUSL_ID) WHERE (VisUsl.VISMD_CD = :VISMD_CD) AND (PrsDsp.PRS_CD = :PRS_CD)"),
               {{QStringLiteral("VISMD_CD"), v.Cd}, {QStringLiteral("PRS_CD"), prsCd}});
      // Only the ids are kept, so the query can be closed before the updates. They are looked up
      // through the visit's services and diagnoses, and are needed in both branches below.
      std::vector<int> dsp;
      for (q->First(); !q->Eof(); q->Next()) dsp.push_back(q->Field(0)->AsInteger());
      q->Close();
      // Of two clashing visits the deleted patient keeps his own. A dispensary record begun at
      // that visit would then be split from its starting diagnosis, so the exception stops the
      // whole merge, including visits already moved.
      if (replHasVisit) {
        if (!dsp.empty())
          throw Exception(QStringLiteral("Удаляемый пациент состоит под диспансерным наблюдением. Удалите запись о ДУ "
                                         "самостоятельно"));
        continue;  // the visit stays with the deleted patient
      }
      // The dispensary records change patient together with the visit they began at, so that a
      // record and its starting diagnosis keep naming the same person.
      for (const int id : dsp)
        ExecOrRaise(DtMdObj,
                    QStringLiteral("UPDATE PERSDISP SET PRS_CD = %1 WHERE (PRSDSP_ID = %2)").arg(prsCdRepl).arg(id));
      ExecOrRaise(DtMdObj,
                  QStringLiteral("UPDATE VISITMED SET PRS_CD = %1 WHERE (VISMD_CD = %2)").arg(prsCdRepl).arg(v.Cd));
      // The visit's diagnoses name its patient too.
      ExecOrRaise(DtMdObj, QStringLiteral("UPDATE VISITDS SET PRS_CD = %1 WHERE (PRS_CD = %2) AND VISUSL_ID IN (SELECT "
                                          "VISUSL_ID FROM VISITUSL WHERE VISMD_CD = %3)")
                               .arg(prsCdRepl)
                               .arg(prsCd)
                               .arg(v.Cd));
    }
    return true;
  } catch (const std::exception& e) {
    if (q->Active()) q->Close();
    errMsg = ExceptionMessage(e);
    LastErrMsg = errMsg;
    return false;
  }
}

// Changes the status mark and its time only. Visits and other data that a merge handed to another
// patient are not brought back.
bool TDtMdPers::UnDeletePrs(int prsCd) {
  return InOwnTransaction([prsCd](TIBSQL& q) {
    q.SetSQL(QStringLiteral("UPDATE PERSON SET REC_STATUS = 'U', REC_DT_CHANGE = CURRENT_TIMESTAMP WHERE PRS_CD = %1")
                 .arg(prsCd));
    q.ExecQuery();
  });
}

// Removes the PERSON row itself, unlike DelPrsWithReplace, which only marks it. Checks and
// deletion run in one write scope, and a refusal arrives as an exception that is turned into
// false, errMsg and LastErrMsg.
bool TDtMdPers::ErasePrs(int prsCd, QString& errMsg) {
  TWaitCursor wait;
  errMsg.clear();
  TIBQuery* q = Qry->IBqryWrite1();
  try {
    TWriteScope trans(DtMdObj->IBTrWrite());
    // Registry rows belong to registries already built and billed.
    OpenWith(q, QStringLiteral("SELECT COUNT(*) FROM REESTR WHERE PRS_CD = :PRS_CD"), {{QStringLiteral("PRS_CD"), prsCd}});
    // COUNT(*) without GROUP BY always returns exactly one row, so Field(0) can be read without an
    // Eof test.
    const qint64 inReestr = q->Field(0)->AsLargeInt();
    q->Close();
    // Tested before RefDelete so that the user gets a message with the patient code and the number
    // of registry rows.
    if (inReestr > 0)
      throw Exception(QStringLiteral("Пациент с кодом %1 включен в реестры (%2 записи(ей)): удаление невозможно!")
                          .arg(prsCd)
                          .arg(inReestr));
    // Refused as well while any other row names the patient (courses, cases,
    // bookings, contracts, ...); his policies and name records go with him,
    // the change log stays.
    RefDelete(DtMdObj, QStringLiteral("PERSON"), prsCd);
    trans.Commit();
    return true;
  } catch (const std::exception& e) {
    if (q->Active()) q->Close();
    errMsg = ExceptionMessage(e);
    LastErrMsg = errMsg;
    return false;
  }
}

// ------------------------------------------------------------- dependants

bool TDtMdPers::CountPrsDependants(int prsCd, QStringList& lines, QString& errMsg) {
  // On failure the lines gathered so far remain in the list, so a caller has to look at the result
  // before showing them.
  lines.clear();
  errMsg.clear();
  TfrmIndic indic;
  indic.SetMaxValue(16);
  indic.show();
  TIBQuery* q = Qry->IBqryRead1();
  // A second query is needed because the sections read diagnoses while the outer rows in q are
  // still being walked; OpenWith on q itself would close that outer result.
  TIBQuery* dq = Qry->IBqryRead2();
  const TSqlParams key{{QStringLiteral("PRS_CD"), prsCd}};
  auto count = [&](const TDepTable& t) {
    // Table and column names cannot be bound as parameters, so they are placed in the text from
    // the constant arrays; the patient code is bound.
    OpenWith(q, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :PRS_CD").arg(QLatin1String(t.Table), QLatin1String(t.Column)),
             key);
    lines << CountLine(t.Caption, q->Field(0)->AsLargeInt());
    q->Close();
    indic.StepIt();
  };
  try {
    for (const TDepTable& t : cDepHead) count(t);
    lines << QString();
    CoursesSection(prsCd, q, dq, lines);
    indic.StepIt();
    lines << QString();
    for (const TDepTable& t : cDepMiddle) count(t);
    lines << QString();
    VisitsSection(prsCd, q, dq, lines);
    indic.StepIt();
    lines << QString();
    count(cDepReestr);
    return true;
  } catch (const std::exception& e) {
    if (q->Active()) q->Close();
    errMsg = ExceptionMessage(e);
    return false;
  }
}

void TDtMdPers::CoursesSection(int prsCd, TIBQuery* q, TIBQuery* dq, QStringList& lines) {
  // The rows stay open in q while GetPrsCsDgnsText runs on dq for each of them. Left joins keep a
  // course whose service is not found, with empty service columns.
  OpenWith(q,
           QStringLiteral("SELECT PrsCs.PRSCS_CD, PrsCs.PRSCS_DT_BEG, PrsCs.PRSCS_DT_END, PrsCs.MDPRSSET_ID, "
                          "Usl.USL_CD_JOIN, Usl.USL_NAME FROM PERSCURS PrsCs LEFT OUTER JOIN USL Usl ON (Usl.USL_CD = "
                          "PrsCs.USL_ID) LEFT OUTER JOIN MEDPERSSET MdPrsSet ON (MdPrsSet.MDPRSSET_ID = "
                          "PrsCs.MDPRSSET_ID) WHERE PrsCs.PRS_CD = :PRS_CD ORDER BY PrsCs.PRSCS_DT_BEG"),
           {{QStringLiteral("PRS_CD"), prsCd}});
  lines << CountLine("Курс лечения", q->RecordCount());
  for (q->First(); !q->Eof(); q->Next()) {
    lines << QStringLiteral("  Дата нач: %1, Дата кон: %2, Мед перс: %3; Усл: %4, %5")
                 .arg(q->Field(1)->AsString(), q->Field(2)->AsString(), StaffSetDescr(q->Field(3)->Value()),
                      q->Field(4)->AsString(), q->Field(5)->AsString());
    QString err, text;
    // An error in one course's diagnoses is raised again, which ends the whole listing in the
    // handler of CountPrsDependants.
    if (!GetPrsCsDgnsText(dq, q->Field(0)->AsInteger(), err, text)) throw Exception(err);
    if (!text.isEmpty()) lines << text;
  }
  q->Close();
}

void TDtMdPers::VisitsSection(int prsCd, TIBQuery* q, TIBQuery* dq, QStringList& lines) {
  // Visits are counted apart from the listing below, which has a row per service: one visit with 3
  // services counts as 1 and gives 3 lines. Conversely, DISTINCT folds two visits without
  // services, of the same time and staff set, into one line while the count says 2.
  OpenWith(q, QStringLiteral("SELECT COUNT(*) FROM VISITMED WHERE PRS_CD = :PRS_CD"), {{QStringLiteral("PRS_CD"), prsCd}});
  lines << CountLine("Посещение врача", q->Field(0)->AsLargeInt());
  OpenWith(q,
           QStringLiteral("SELECT DISTINCT VisMd.VIS_DT, VisMd.MDPRSSET_ID, Usl.USL_CD_JOIN, Oper.OPER_CD, Usl.USL_NAME, "
                          "VisUsl.VISUSL_ID FROM VISITMED VisMd LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = "
                          "VisMd.VISMD_CD) LEFT OUTER JOIN USL Usl ON (Usl.USL_CD = VisUsl.USL_CD) LEFT OUTER JOIN "
                          "OPERATION Oper ON (Oper.OPER_ID = VisUsl.OPER_ID) LEFT OUTER JOIN MEDPERSSET MdPrsSet ON "
                          "(MdPrsSet.MDPRSSET_ID = VisMd.MDPRSSET_ID) WHERE VisMd.PRS_CD = :PRS_CD ORDER BY "
                          "VisMd.VIS_DT"),
           {{QStringLiteral("PRS_CD"), prsCd}});
  for (q->First(); !q->Eof(); q->Next()) {
    lines << QStringLiteral("  Дата: %1, Мед перс: %2; Усл/МедУсл: %3/%4, %5")
                 .arg(q->Field(0)->AsString(), StaffSetDescr(q->Field(1)->Value()), q->Field(2)->AsString(),
                      q->Field(3)->AsString(), q->Field(4)->AsString());
    // The left join gives a null VISUSL_ID for a visit without services; its line is kept, but
    // there are no diagnoses to look up.
    if (q->Field(5)->IsNull()) continue;
    QString err, text;
    if (!GetVisUslDgnsText(dq, q->Field(5)->AsInteger(), err, text)) throw Exception(err);
    if (!text.isEmpty()) lines << text;
  }
  q->Close();
}
