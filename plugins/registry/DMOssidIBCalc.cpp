// The calculation run of TDtMdOssidIB: one write transaction per header
// item (delete, gather, period dates, prices, registry kinds, account kinds,
// re-attachment to the kept accounts, sums), the account kinds again from
// the source records, the kopeck correction and the single-step runs.
#include "DMOssidIB.h"

#include "AppHandlers.h"
#include "AppProcAcc.h"
#include "DMObj.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "LongWork.h"
#include "OssidHdItm.h"
#include "OssidLookupSql.h"
#include "VarUtils.h"
#include "WriteScope.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace {
const char* const cCancelText = "Принудительная отмена процесса расчета";
const char* const cLockText = "*** Внимание! *** Включен запрет на редактирование исходных данных!";
// The item's course rows (alias R), the course key's range joined to the
// item's index: the course rows alone, not every row of the item (and of
// its rows deleted before).
const QString cItemCourseRows = QStringLiteral("(R.OSSIDHDITM_ID = :ID) AND ") + AnyKeySql(QStringLiteral("R.PRSCS_CD"));

// Whether the current long work's Cancel stops the run: a step's failure
// after it is that Cancel (a step that answers false swallowed it), so the
// run ends as cancelled, not with the step's text.
bool StoppedByCancel() {
  try {
    TLongWork::RaiseIfCancelled();
    return false;
  } catch (const ECancelled&) {
    return true;
  }
}

// The failure of an item or a single-step run, shown unless it is the
// Cancel (ECancelled is silent; the long work tells it once). True for the
// Cancel.
bool HandleRunFailure(const std::exception& e) {
  if (StoppedByCancel()) return true;
  AppHandleException(nullptr, e);
  return false;
}

// ": hh:nn:ss" of a step that took ms.
QString Elapsed(qint64 ms) {
  return QStringLiteral(": ") + QTime(0, 0).addMSecs(int(ms)).toString(QStringLiteral("hh:mm:ss"));
}

// A query and a statement on the module's write transaction, as the
// account procedures take them.
struct TWriteStmts {
  explicit TWriteStmts(TDtMdObj* obj) {
    Query.SetDatabase(obj->Database());
    Query.SetTransaction(obj->IBTrWrite());
    Sql.SetDatabase(obj->Database());
    Sql.SetTransaction(obj->IBTrWrite());
  }
  TIBQuery Query;
  TIBSQL Sql;
};
}  // namespace

std::vector<int> TDtMdOssidIB::ParseItemIdList(const QString& idList) {
  const QString text = idList.trimmed();
  if (text.isEmpty()) throw Exception(QStringLiteral("Не выбран вид расчета"));
  std::vector<int> ids;
  for (const QString& part : text.split(QLatin1Char(','))) {
    bool ok = false;
    const int id = part.trimmed().toInt(&ok);
    if (!ok) throw Exception(QStringLiteral("Неверный список видов расчета: \"%1\"").arg(text));
    ids.push_back(id);
  }
  return ids;
}

// ---- progress ----

void TDtMdOssidIB::LogStep(const QString& text) {
  FStepStart = QDateTime::currentMSecsSinceEpoch();
  if (FProgress) FProgress->AddLogLine(text);
}

void TDtMdOssidIB::CloseStep() {
  if (FProgress) FProgress->CloseLogLine(Elapsed(QDateTime::currentMSecsSinceEpoch() - FStepStart));
}

void TDtMdOssidIB::StepItemBar() {
  if (FProgress) FProgress->StepItem();
}

void TDtMdOssidIB::CheckCancel() {
  // Under the dialog's long work the turn raises its Cancel (ECancelled);
  // the module's own flag is the Cancel of a run without one.
  if (TLongWork::Current())
    TLongWork::Turn();
  else
    QCoreApplication::processEvents();
  if (FCancel) throw Exception(QString::fromUtf8(cCancelText));
}

// ---- account kinds ----

bool TDtMdOssidIB::SetOssidAccTp(int itemId) {
  FLastError.clear();
  const TSqlParams key = {{QStringLiteral("ID"), itemId}};
  // The kind of a visit is that of its service with the highest id among
  // those of a kind above 0; courses and cases pass on only kind 1.
  const QStringList steps = {
      QStringLiteral("UPDATE REESTR SET OSSIDACCTP_ID = 0 WHERE OSSIDHDITM_ID = :ID"),
      QStringLiteral("UPDATE REESTR R SET R.OSSIDACC_ID = NULL, R.OSSIDACCTP_ID = (SELECT U.OSSIDACCTP_ID FROM "
                     "VISITUSL U WHERE U.VISUSL_ID = (SELECT MAX(U2.VISUSL_ID) FROM VISITUSL U2 WHERE "
                     "(U2.VISMD_CD = R.VISMD_CD) AND (U2.OSSIDACCTP_ID > 0))) WHERE (R.OSSIDHDITM_ID = :ID) AND "
                     "(R.PRSSL_CLOSED = 1) AND (R.SELR_CD = 1) AND EXISTS (SELECT 1 FROM VISITUSL U3 WHERE "
                     "(U3.VISMD_CD = R.VISMD_CD) AND (U3.OSSIDACCTP_ID > 0))"),
      QStringLiteral("UPDATE REESTR R SET R.OSSIDACC_ID = NULL, R.OSSIDACCTP_ID = 1 WHERE (R.OSSIDHDITM_ID = :ID) AND "
                     "(R.PRSSL_CLOSED = 1) AND (R.SELR_CD = 2) AND EXISTS (SELECT 1 FROM PERSCURS C WHERE "
                     "(C.PRSCS_CD = R.PRSCS_CD) AND (C.OSSIDACCTP_ID = 1))"),
      QStringLiteral("UPDATE REESTR R SET R.OSSIDACC_ID = NULL, R.OSSIDACCTP_ID = 1 WHERE (R.OSSIDHDITM_ID = :ID) AND "
                     "(R.PRSSL_CLOSED = 1) AND (R.SELR_CD = 3) AND EXISTS (SELECT 1 FROM PERSSLUCH S WHERE "
                     "(S.PRSSL_ID = R.PRSSL_ID) AND (S.OSSIDACCTP_ID = 1))")};
  for (const QString& sql : steps) {
    try {
      RunOnWrite(sql, key)->Close();
    } catch (const std::exception& e) {
      FLastError = QStringLiteral("%1 (%2)").arg(ExceptionMessage(e), sql);
      return false;
    }
  }
  return true;
}

// ---- accounts ----

std::vector<TOssidAccGroup> TDtMdOssidIB::KeepAccounts(int itemId) {
  std::vector<TOssidAccGroup> groups;
  // The rows' own columns made distinct first (OSSID_ACCKEPT), so that the
  // service book is joined once per combination rather than once per row;
  // the DISTINCT and ORDER BY over them see the same rows as over the
  // joined rows.
  ClearTables({"OSSID_ACCKEPT"});
  RunOnWrite(QStringLiteral("INSERT INTO OSSID_ACCKEPT (USL_ID, TPP_CD, OSSIDACCTP_ID, INSC_CD, RGN_CD, OSSIDTP_CD, "
                            "CNTRCT_ID, ONC, OSSIDACC_ID) SELECT DISTINCT R.USL_ID_OSSID, R.TPP_CD, R.OSSIDACCTP_ID, "
                            "R.INSC_CD, R.RGN_CD, R.OSSIDTP_CD, R.CNTRCT_ID, IIF(R.PRSSLONC_ID IS NULL, 0, 1), "
                            "R.OSSIDACC_ID FROM REESTR R WHERE (R.OSSIDHDITM_ID = :ID) AND (R.PRSSL_CLOSED = 1) AND "
                            "(R.OSSIDACC_ID IS NOT NULL)"),
             {{QStringLiteral("ID"), itemId}})
      ->Close();
  TIBSQL* q = RunOnWrite(
      QStringLiteral("SELECT DISTINCT C.TPP_CD, C.OSSIDACCTP_ID, U.USLGRP_CD, U.USLTP_ID, C.RGN_CD, C.INSC_CD, "
                     "C.OSSIDTP_CD, U.PRGTP_ID, C.OSSIDACC_ID, C.CNTRCT_ID, C.ONC FROM OSSID_ACCKEPT C LEFT OUTER "
                     "JOIN USL U ON (U.USL_CD = C.USL_ID) ORDER BY 9, 3"));
  for (; !q->Eof(); q->Next()) {
    auto f = [q](int i) { return q->Fields(i).AsVariant(); };
    groups.push_back({f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8), f(9), q->Fields(10).AsInteger()});
  }
  q->Close();
  return groups;
}

void TDtMdOssidIB::StageVisitAccounts() {
  TWriteStmts st(FDtMdObj);
  QString err;
  if (!StageOssidAccGroups(&st.Sql, FKeptAccounts, err)) throw Exception(err);
  // The combinations of the rows before, without their registry kinds (the
  // visit rows are written without one): most visit rows come again with
  // one of them; a row of another combination is attached with the rest.
  RunOnWrite(OssidAccCmbStageSql(QStringLiteral(
                 "SELECT DISTINCT USL_ID, TPP_CD, OSSIDACCTP_ID, INSC_CD, RGN_CD, CAST(NULL AS INTEGER), CNTRCT_ID, "
                 "ONC FROM OSSID_ACCKEPT WHERE OSSIDACCTP_ID IS NOT NULL")))
      ->Close();
}

void TDtMdOssidIB::ReattachAccounts(int itemId, const std::vector<TOssidAccGroup>& groups) {
  TWriteStmts st(FDtMdObj);
  QString err;
  // An account of rows without an insurer or region takes only such rows.
  if (!SetOssidRowsAccLst(&st.Sql, itemId, groups, err)) throw Exception(err);
}

// ---- kopeck correction ----

bool TDtMdOssidIB::CorrRounding(int itemId, int& centCnt, int& rowCnt) {
  FLastError.clear();
  centCnt = 0;
  rowCnt = 0;
  try {
    // Groups by account, service and unit price; the rows they move are
    // those of the account and service.
    struct TGroup {
      QVariant AccId, UslId;
      double D;
    };
    std::vector<TGroup> groups;
    TIBSQL* q = RunOnWrite(
        QStringLiteral("SELECT R.OSSIDACC_ID, R.USL_ID_OSSID, R.USLPR_PRICE, SUM(COALESCE(R.USL_SM, 0)) - "
                       "DROUND(SUM(COALESCE(R.VISUSL_QTY, 0)) * R.USLPR_PRICE, 2) FROM REESTR R INNER JOIN "
                       "OSSIDACCOUNT A ON (A.OSSIDACC_ID = R.OSSIDACC_ID) WHERE (R.OSSIDHDITM_ID = :ID) AND "
                       "(R.PRSSL_CLOSED = 1) AND (R.USLPR_PRICE <> 0) AND (A.OSSIDACC_CORR_USL_SM_REQ = 1) "
                       "GROUP BY 1, 2, 3 ORDER BY 1, 2, 3"),
        {{QStringLiteral("ID"), itemId}});
    for (; !q->Eof(); q->Next())
      groups.push_back({q->Fields(0).AsVariant(), q->Fields(1).AsVariant(), q->Fields(3).AsVariant().toDouble()});
    q->Close();
    for (const TGroup& g : groups) {
      const int n = int(std::llround(std::fabs(g.D) * 100.0));
      if (n == 0) continue;
      // A positive difference takes kopecks off, a negative one adds them,
      // on the rows of the account and service farthest off (any price).
      q = RunOnWrite(QStringLiteral("SELECT MOVED FROM OSSID_CORR_ROUNDING(:ID, :ACC, :USL, :CNT, :STEP)"),
                     {{QStringLiteral("ID"), itemId},
                      {QStringLiteral("ACC"), g.AccId},
                      {QStringLiteral("USL"), g.UslId},
                      {QStringLiteral("CNT"), n},
                      {QStringLiteral("STEP"), g.D > 0 ? -0.01 : 0.01}});
      const int moved = q->Fields(0).AsInteger();
      q->Close();
      centCnt += moved;
      rowCnt += moved;
    }
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// ---- records left out ----

namespace {
// The patient columns of a left-out list: the history on the record's date
// (GET_PERSHIST) and the birth date, as the patient's description shows them.
QString PatientColumns(const char* prsCd, const char* date) {
  return QStringLiteral("H.PRS_ID_OUT, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, P.PRS_DT_BITH FROM "
                        "%1 LEFT OUTER JOIN GET_PERSHIST(%2, CAST(%3 AS DATE)) H ON (1 = 1) LEFT OUTER JOIN PERSON P "
                        "ON (P.PRS_CD = %2)")
      .arg(QStringLiteral("%1"), QLatin1String(prsCd), QLatin1String(date));
}

// The description of TPerson.GetDescrText without age from the columns
// from first on.
QString PatientText(const TIBSQL& q, int first) {
  const QDate birth = q.Fields(first + 5).IsNull() ? QDate() : q.Fields(first + 5).AsDate();
  return QStringLiteral("%1, %2 %3 %4, %5, %6")
      .arg(q.Fields(first).IsNull() ? 0 : q.Fields(first).AsInteger())
      .arg(q.Fields(first + 1).AsString(), q.Fields(first + 2).AsString(), q.Fields(first + 3).AsString(),
           q.Fields(first + 4).AsString(), birth.isValid() ? DateToStr(birth) : QString());
}

// The conditions on a source record (alias) of a left-out list beside its
// dates: in no registry item, of the item's payment type (both may be
// empty), and the list's own (extra). Each stands in both branches of the
// list's keys: the engine tests a condition on a union only after reading
// the union's every row. "+ 0": off the indexes of all months.
QString LeftOutRecord(const char* alias, const char* extra = "") {
  return QStringLiteral("(%1.OSSIDHDITM_ID + 0 IS NULL) AND (%1.TPP_CD + 0 IS NOT DISTINCT FROM :TPP_CD)%2")
      .arg(QLatin1String(alias), QLatin1String(extra));
}
// The source records of a table (courses, cases) a left-out list reads, by
// the two ways in of its selection rule as two branches of a UNION ALL,
// each by its own index: the institution's records dated in the item (not
// of account kind 1) by the date, the header's records of account kind 1 by
// the header. The branches are disjoint by the account kind.
QString LeftOutKeys(const char* table, const char* key, const char* date, const char* extra = "") {
  const QString record = LeftOutRecord("X", extra);
  return QStringLiteral("SELECT X.%2 AS KEY_ID FROM %1 X WHERE (X.LPU_ID = :LPU_ID) AND (X.%3 BETWEEN :DT_BEG AND "
                        ":DT_END) AND (COALESCE(X.OSSIDACCTP_ID, 0) <> 1) AND %4 UNION ALL SELECT X.%2 FROM %1 X WHERE "
                        "(X.OSSIDHD_ID = :OSSIDHD_ID) AND (X.OSSIDACCTP_ID = 1) AND (X.LPU_ID + 0 = :LPU_ID) AND %4")
      .arg(QLatin1String(table), QLatin1String(key), QLatin1String(date), record);
}
// The visit services the same way: the institution's visits of the
// window as staged in OSSID_VISMON (a visit at any time of the last day
// included; not the header's services of account kind 1 staged besides),
// the last staging's part of the payment type by its index,
// each service's own columns read from the service itself (the calculation
// links the services it takes); the header's services of account kind 1
// by the header; without case and without parent service.
QString LeftOutVisitKeys() {
  const QString record = LeftOutRecord("U", " AND (U.PRSSL_ID + 0 IS NULL) AND (U.VISUSL_ID_PAR + 0 IS NULL)");
  return QStringLiteral(
             "SELECT U.VISUSL_ID AS KEY_ID FROM OSSID_VISMON M INNER JOIN VISITUSL U ON (U.VISUSL_ID = M.VISUSL_ID) "
             "WHERE (M.RUN_NO = CAST(RDB$GET_CONTEXT('USER_SESSION', 'OSSID_VISMON_RUN') AS INTEGER)) AND "
             "(M.TPP_CD IS NOT DISTINCT FROM :TPP_CD) AND (M.LPU_ID = :LPU_ID) AND "
             "(M.VIS_DT >= CAST(:DT_BEG AS DATE)) AND (M.VIS_DT < DATEADD(1 DAY TO CAST(:DT_END AS DATE))) AND "
             "(M.OSSIDACCTP_ID IS DISTINCT FROM 1) AND (COALESCE(U.OSSIDACCTP_ID, 0) <> 1) AND %1 "
             "UNION ALL SELECT U.VISUSL_ID FROM VISITUSL U INNER JOIN VISITMED V ON (V.VISMD_CD = U.VISMD_CD) "
             "WHERE (U.OSSIDHD_ID = :OSSIDHD_ID) AND (U.OSSIDACCTP_ID = 1) AND %1 AND (V.LPU_ID + 0 = :LPU_ID)")
      .arg(record);
}
}  // namespace

void TDtMdOssidIB::ListLeftOut(const TOssidHdItmParam& item, QStringList& errors) {
  const TVisitMonthKeep keep(*this);
  StageVisitMonth(item);
  const TSqlParams params = {{QStringLiteral("LPU_ID"), item.LpuId},
                             {QStringLiteral("TPP_CD"), item.TppCd.isValid() ? item.TppCd : VarNull()},
                             {QStringLiteral("DT_BEG"), item.DtBeg},
                             {QStringLiteral("DT_END"), item.DtEnd},
                             {QStringLiteral("OSSIDHD_ID"), item.OssidHdId}};
  struct TList {
    const char* Heading;
    QString Sql;
    std::function<QString(int, const TIBSQL&)> Line;
  };
  const std::vector<TList> lists = {
      {"*** Ошибка 0.1 *** (Список посещений не вошедших в реестр)",
       QStringLiteral("SELECT V.PRS_CD, V.VIS_DT, S.MDPRSSET_DESCR, ") +
           PatientColumns("V.PRS_CD", "V.VIS_DT")
               .arg(QStringLiteral("(%1) X INNER JOIN VISITUSL U ON (U.VISUSL_ID = X.KEY_ID) INNER JOIN VISITMED "
                                   "V ON (V.VISMD_CD = U.VISMD_CD) LEFT OUTER JOIN MEDPERSSET S ON (S.MDPRSSET_ID = "
                                   "V.MDPRSSET_ID)")
                        .arg(LeftOutVisitKeys())) +
           QStringLiteral(" ORDER BY V.VIS_DT, U.VISUSL_ID"),
       [](int n, const TIBSQL& q) {
         return QStringLiteral("%1 Код: %2 ФИО: %3 Дата: %4 Мед перс: %5")
             .arg(n)
             .arg(q.Fields(0).AsInteger())
             .arg(PatientText(q, 3), DateToStr(q.Fields(1).AsDate()), q.Fields(2).AsString());
       }},
      {"*** Ошибка 0.2 *** (Список курсов лечения не вошедших в реестр)",
       QStringLiteral("SELECT C.PRS_CD, C.PRSCS_CD, C.PRSCS_DT_BEG, C.PRSCS_DT_END, COALESCE(C.PRSCS_CLOSED, 0), ") +
           PatientColumns("C.PRS_CD", "C.PRSCS_DT_END")
               .arg(QStringLiteral("(%1) K INNER JOIN PERSCURS C ON (C.PRSCS_CD = K.KEY_ID)")
                        .arg(LeftOutKeys("PERSCURS", "PRSCS_CD", "PRSCS_DT_END"))) +
           QStringLiteral(" ORDER BY C.PRSCS_DT_END, C.PRSCS_CD"),
       [](int n, const TIBSQL& q) {
         return QStringLiteral("%1 Код: %2 ФИО: %3 Курс: %4 ДатаНач: %5 ДатаКон: %6 Опл: %7")
             .arg(n)
             .arg(q.Fields(0).AsInteger())
             .arg(PatientText(q, 5))
             .arg(q.Fields(1).AsInteger())
             .arg(DateToStr(q.Fields(2).AsDate()), DateToStr(q.Fields(3).AsDate()))
             .arg(q.Fields(4).AsInteger());
       }},
      {"*** Ошибка 0.3 *** (Список ЗС не вошедших в реестр)",
       QStringLiteral("SELECT S.PRS_CD, S.PRSSL_ID, S.PRSSL_DT_BEG, S.PRSSL_DT_END, ") +
           PatientColumns("S.PRS_CD", "S.PRSSL_DT_END")
               .arg(QStringLiteral("(%1) K INNER JOIN PERSSLUCH S ON (S.PRSSL_ID = K.KEY_ID)")
                        .arg(LeftOutKeys("PERSSLUCH", "PRSSL_ID", "PRSSL_DT_END", " AND (X.PRSSL_USL_PAY + 0 = 1)"))) +
           QStringLiteral(" ORDER BY S.PRSSL_DT_END, S.PRSSL_ID"),
       [](int n, const TIBSQL& q) {
         return QStringLiteral("%1 Код: %2 ФИО: %3 ЗС: %4 ДатаНач: %5 ДатаКон: %6")
             .arg(n)
             .arg(q.Fields(0).AsInteger())
             .arg(PatientText(q, 4))
             .arg(q.Fields(1).AsInteger())
             .arg(DateToStr(q.Fields(2).AsDate()), DateToStr(q.Fields(3).AsDate()));
       }}};
  for (const TList& list : lists) {
    TIBSQL* q = RunOnWrite(list.Sql, params);
    for (int n = 1; !q->Eof(); q->Next(), ++n) {
      if (n == 1)
        errors << QString() << QStringLiteral("***** Вид расчета: %1 *****").arg(item.Descr)
               << QString::fromUtf8(list.Heading);
      errors << list.Line(n, *q);
    }
    q->Close();
  }
}

// ---- the calculation ----

void TDtMdOssidIB::GatherRows(const TOssidHdItmParam& item, QStringList& errors, int& caseCounter) {
  std::vector<int> sellers;
  TIBSQL* q = RunOnWrite(QStringLiteral("SELECT DISTINCT SELR_CD FROM USL WHERE SELR_CD IS NOT NULL ORDER BY 1"));
  for (; !q->Eof(); q->Next()) sellers.push_back(q->Fields(0).AsInteger());
  q->Close();
  for (int seller : sellers) {
    if (seller == 1) {
      LogStep(QStringLiteral("Загрузка посещений..."));
      if (!LoadVisits(item, errors, caseCounter)) throw Exception(FLastError);
      CloseStep();
    } else if (seller == 2 || seller == 5) {
      LogStep(QStringLiteral("Загрузка курсов лечения..."));
      if (!LoadCourses(item, seller, errors, caseCounter)) throw Exception(FLastError);
      CloseStep();
    } else if (seller == 4) {
      LogStep(QStringLiteral("Загрузка курсов лечения психиатрического профиля..."));
      if (!LoadPsyCourses(item, caseCounter, errors)) throw Exception(FLastError);
      CloseStep();
    } else if (seller == 3) {
      LogStep(QStringLiteral("Загрузка ЗС лечения..."));
      // The closing rows come with their header values: the item's rows
      // are all new, so the correction's sums are those of the rows gathered.
      if (!LoadCasesCorrected(item, errors, caseCounter)) throw Exception(FLastError);
      CloseStep();
      LogStep(QStringLiteral("Загрузка ЗС лечения (коррекция заголовков)..."));
      CloseStep();
    }
    CheckCancel();
  }
  // The courses that gave rows (of any seller kind, child courses with
  // their own key) belong to the item now.
  LinkToItem(cLinkCourses, QStringLiteral("R.PRSCS_CD"),
             QStringLiteral("FROM REESTR R WHERE %1").arg(cItemCourseRows),
             {{QStringLiteral("ID"), item.Id}, {QStringLiteral("OSSIDHDITM_ID"), item.Id}});
  StepItemBar();
}

void TDtMdOssidIB::CalcSteps(const TOssidHdItmParam& item, bool substKinds, QStringList& errors) {
  const TSqlParams key = {{QStringLiteral("ID"), item.Id}};
  if (FProgress) {
    FProgress->AddLogLine(item.Descr);
    if (item.EditClosed) {
      FProgress->AddLogLine(QString());
      FProgress->AddLogLine(QString::fromUtf8(cLockText));
      FProgress->AddLogLine(QString());
    }
  }
  LogStep(QStringLiteral("Запись счетов..."));
  FKeptAccounts = KeepAccounts(item.Id);
  const std::vector<TOssidAccGroup>& accounts = FKeptAccounts;
  if (!accounts.empty()) StageVisitAccounts();
  CloseStep();
  CheckCancel();
  StepItemBar();

  LogStep(QStringLiteral("Удаление предыдущего расчета..."));
  RunOnWrite(QStringLiteral("DELETE FROM REESTR WHERE OSSIDHDITM_ID = :ID"), key)->Close();
  // The item's links to its source records are cleared once the rows are
  // gathered again (UnlinkNotGathered).
  ClearTables({"OSSID_ITMLINK"});
  const std::vector<int> linked = LinkedTables(item.Id);
  CloseStep();
  CheckCancel();
  StepItemBar();

  int caseCounter = 0;
  FPriceOnWrite = true;
  GatherRows(item, errors, caseCounter);
  UnlinkNotGathered(item.Id, linked);

  LogStep(QStringLiteral("Подстановка дат отчетного периода..."));
  // Rows of seller kind 1 and region type 2. The visit rows come with
  // these dates (WriteVisitRows) and the case rows are of seller kind 3:
  // only course rows are left, found as their links are, and written only
  // when their dates differ.
  RunOnWrite(QStringLiteral("UPDATE REESTR R SET R.DT_BEG = CAST(R.VIS_DT AS DATE), R.DT_END = CAST(R.VIS_DT AS DATE) "
                            "WHERE %1 AND (R.SELR_CD = 1) AND (R.RGNTP_CD = 2) AND ((R.DT_BEG IS DISTINCT FROM "
                            "CAST(R.VIS_DT AS DATE)) OR (R.DT_END IS DISTINCT FROM CAST(R.VIS_DT AS DATE)))")
                 .arg(cItemCourseRows),
             key)
      ->Close();
  CloseStep();

  LogStep(QStringLiteral("Подстановка цен..."));
  const bool priced = SetPrice(item, errors);
  FPriceOnWrite = false;
  if (!priced) throw Exception(FLastError);
  CloseStep();
  CheckCancel();
  StepItemBar();

  // Kept accounts are re-attached by their kinds, so the kinds are made
  // anew whenever there are any.
  if (substKinds || !accounts.empty()) {
    LogStep(QStringLiteral("Подстановка вида реестра..."));
    SetOssidTp(item, true);
    CloseStep();
  }
  CheckCancel();
  StepItemBar();

  LogStep(QStringLiteral("Поиск данных не вошедших в реестр..."));
  ListLeftOut(item, errors);
  CloseStep();
  CheckCancel();
  StepItemBar();

  LogStep(QStringLiteral("Привязка к счетам..."));
  // The visit rows came with the accounts of their combinations
  // (WriteVisitRows); the rows left without one are attached here.
  ReattachAccounts(item.Id, accounts);
  CloseStep();
  CheckCancel();
  StepItemBar();

  LogStep(QStringLiteral("Коррекция итоговой суммы..."));
  if (FProgress)
    FProgress->CloseLogLine(QStringLiteral("%1 (%2)").arg(Elapsed(QDateTime::currentMSecsSinceEpoch() - FStepStart),
                                                         QStringLiteral("Коррекция отключена!")));
  TWriteStmts st(FDtMdObj);
  QString err;
  if (!UpdOssidAccSm(&st.Sql, item.Id, err)) throw Exception(err);
  StepItemBar();
  CheckCancel();

  if (!UpdOssidHdItmSm(item.Id)) throw Exception(FLastError);
  StepItemBar();
  if (FProgress) FProgress->AddLogLine(QString());
}

bool TDtMdOssidIB::CalcOssidHdItm(const TOssidHdItmParam& item, bool substKinds, QStringList& errors) {
  FCancel = false;
  // The item reads its sources in its own transaction: a window staged by
  // an earlier item is kept only if unchanged since (StageVisitMonth).
  ++FCalcNo;
  const int kept = errors.size();
  bool ok = false;
  const TVisitMonthKeep month(*this);
  try {
    TWriteScope scope(FDtMdObj->IBTrWrite());
    CalcSteps(item, substKinds, errors);
    scope.Commit();
    ok = true;
  } catch (const std::exception& e) {
    // Only this item's lines go; those of the items already committed stay.
    // A staging of its transaction went with the rollback.
    while (errors.size() > kept) errors.removeLast();
    if (FVisitMonth && FVisitMonth->Calc == FCalcNo) FVisitMonth.reset();
    FLastError = ExceptionMessage(e);
    HandleRunFailure(e);
  }
  FCancel = false;
  FPriceOnWrite = false;
  FKeptAccounts.clear();
  return ok;
}

bool TDtMdOssidIB::CalcOssidHdItmLst(const QString& idList, bool substKinds, QStringList& errors) {
  std::vector<int> ids;
  try {
    ids = ParseItemIdList(idList);
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
  bool result = true;
  // The staging of a window is emptied once, at the run's end.
  const TVisitMonthKeep month(*this);
  for (int id : ids) {
    TOssidHdItmParam item;
    if (!LoadOssidHdItmParam(id, item)) {
      if (StoppedByCancel()) return false;
      ShowErrorMsg(FLastError);
      result = false;
      continue;
    }
    if (FProgress) FProgress->SetItemLabel(item.Descr);
    if (!CalcOssidHdItm(item, substKinds, errors)) return false;
    if (item.EditClosed) errors << QString() << QString::fromUtf8(cLockText);
    if (FProgress) FProgress->StepAll();
  }
  return result;
}

// ---- single-step runs ----

bool TDtMdOssidIB::RunItemSteps(const QString& idList, const QString& status, int steps,
                                const std::function<void(const TOssidHdItmParam&)>& run, QStringList* lines) {
  const qsizetype kept = lines ? lines->size() : 0;
  // The panel's "Отмена" stops the run at its next statement or inside the
  // running one; the write transaction is rolled back. The panel outlives
  // the failure path, which tells a Cancel from a step's failure.
  TfrmIndic indic(TIndicCancel::Stops);
  try {
    const std::vector<int> ids = ParseItemIdList(idList);
    indic.SetStatusText(status);
    indic.SetMaxValue(int(ids.size()) * steps);
    indic.show();
    TWriteScope scope(FDtMdObj->IBTrWrite());
    for (int id : ids) {
      TOssidHdItmParam item;
      if (!LoadOssidHdItmParam(id, item)) throw Exception(FLastError);
      run(item);
      for (int i = 0; i < steps; ++i) indic.StepIt();
    }
    scope.Commit();
    return true;
  } catch (const std::exception& e) {
    // After a Cancel the lines of the run describe rows rolled back.
    if (HandleRunFailure(e) && lines) lines->resize(kept);
    return false;
  }
}

bool TDtMdOssidIB::CorrRoundingLst(const QString& idList, int& centCnt, int& rowCnt) {
  centCnt = 0;
  rowCnt = 0;
  int cents = 0, rows = 0;
  const bool ok = RunItemSteps(idList, QStringLiteral("Коррекция округления..."), 2, [&](const TOssidHdItmParam& item) {
    int c = 0, r = 0;
    if (!CorrRounding(item.Id, c, r) || !UpdOssidHdItmSm(item.Id)) throw Exception(FLastError);
    cents += c;
    rows += r;
  });
  if (ok) {
    centCnt = cents;
    rowCnt = rows;
  }
  return ok;
}

bool TDtMdOssidIB::SetAccTpLst(const QString& idList) {
  return RunItemSteps(idList, QStringLiteral("Подстановка вида счета..."), 1, [this](const TOssidHdItmParam& item) {
    if (!SetOssidAccTp(item.Id)) throw Exception(FLastError);
  });
}

bool TDtMdOssidIB::SetOssidTpLst(const QString& idList) {
  return RunItemSteps(idList, QStringLiteral("Подстановка вида реестра..."), 2,
                      [this](const TOssidHdItmParam& item) { SetOssidTp(item); });
}

bool TDtMdOssidIB::SetPriceLst(const QString& idList, QStringList& errors) {
  return RunItemSteps(
      idList, QStringLiteral("Подстановка цен..."), 4,
      [&](const TOssidHdItmParam& item) {
        if (!SetPrice(item, errors) || !UpdOssidHdItmSm(item.Id)) throw Exception(FLastError);
        TWriteStmts st(FDtMdObj);
        QString err;
        if (!UpdOssidAccSm(&st.Sql, item.Id, err)) throw Exception(err);
      },
      &errors);
}
