// Form 039/у-02: the doctors' visits of a period by day, by doctor and
// specialty, and by specialty, each row from one count of 21 slots.
#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMVantrel.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "UnGlbVar.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <utility>
#include <vector>

namespace {
// Counts visits with one set of COUNT(DISTINCT CASE ...) columns and lays the results out in three
// tables. V039Columns turns the global settings into conditions numbered by slot, V039Where adds
// the filter and its values to the same parameter list, and V039Bind then hands that list to the
// query. CalcVisMdCnt runs this for one period, and GetVisDayDS calls it day by day, while
// V039ByPair groups a single statement by doctor and specialty or by specialty alone. The tables
// share clDSSel for the result and IBqryTmp for reading.
constexpr int cV039Slots = 21;
// The output columns of the slots 0 to 18.
QString V039Field(int slot) { return QStringLiteral("CNT_%1").arg(slot + 2, 2, 10, QLatin1Char('0')); }

// A list setting as a checked SQL list; empty for none ("" or "-1"). A
// setting that is no list of integers raises naming the item.
QString V039Setting(const QString& value) {
  // An empty result means "not set". Callers test isEmpty() and leave out the condition or the
  // whole slot, because IN () without members is not valid SQL.
  const QString v = value.trimmed();
  if (v.isEmpty() || v == u"-1") return QString();
  return CsvToIdList(v);
}

using TV039Params = std::vector<std::pair<QString, QVariant>>;

// Binding goes by name, so the order of the list is free, but V039Where must have added its values
// first.
void V039Bind(TIBQuery& q, const TV039Params& params) {
  for (const auto& [name, value] : params) q.ParamByName(name).SetAsVariant(value);
}

// The common filter of the period, institution, doctor, specialty and
// departments (the period over whole days).
QString V039Where(int doctId, int mdSpcId, const QString& podrSet, TV039Params& params, int lpuId,
                  const QDate& dtBeg, const QDate& dtEnd) {
  // The upper bound is the day after dtEnd and is exclusive: for 1 to 31 March it is 1 April, so a
  // visit on 31 March at 18:30 still counts.
  QString where = QStringLiteral(
      " WHERE (VisMed.LPU_ID = :LPU_ID) AND (VisMed.VIS_DT >= :DT_BEG) AND (VisMed.VIS_DT < :DT_NEXT)");
  params.emplace_back(QStringLiteral("LPU_ID"), lpuId);
  params.emplace_back(QStringLiteral("DT_BEG"), dtBeg);
  params.emplace_back(QStringLiteral("DT_NEXT"), dtEnd.addDays(1));
  // EXISTS tests the visit without multiplying its rows. With both filters set, two independent
  // subqueries are added, each looking for a main member of the staff set.
  const QString exists = QStringLiteral(
      " AND EXISTS (SELECT 1 FROM MEDPERSSETITM MdPrsSetItm INNER JOIN DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = "
      "MdPrsSetItm.DOCTSPC_ID) WHERE (MdPrsSetItm.MDPRSSET_ID = VisMed.MDPRSSET_ID) AND (MdPrsSetItm.DOCTSPC_MAIN = 1) "
      "AND (DoctSpc.%1 = :%2))");
  // -1 stands for no filter; the condition and its parameter are added or left out together.
  if (doctId != -1) {
    where += exists.arg(QStringLiteral("DOCT_ID"), QStringLiteral("DOCT_ID"));
    params.emplace_back(QStringLiteral("DOCT_ID"), doctId);
  }
  if (mdSpcId != -1) {
    where += exists.arg(QStringLiteral("MDSPC_ID"), QStringLiteral("MDSPC_ID"));
    params.emplace_back(QStringLiteral("MDSPC_ID"), mdSpcId);
  }
  // The ids are written into the text because one parameter cannot carry a whole IN list, so
  // podrSet has to come from V039Setting.
  if (!podrSet.isEmpty()) where += QStringLiteral(" AND (VisMed.PODR_ID IN (%1))").arg(podrSet);
  return where;
}

// Defines CNT_02 to CNT_20. Slots 19 and 20 fall outside this pattern and are added by GetVisDayDS
// alone.
void V039DefineCounts(TClientDataSet& ds) {
  for (int slot = 0; slot <= 18; ++slot) ds.FieldDefs.Add(V039Field(slot), ftInteger);
}

// A slot that was not selected passes on an empty QVariant, not 0, which keeps "not set up" apart
// from "no visits".
void V039SetCounts(TClientDataSet& ds, const QVariantList& counts) {
  for (int slot = 0; slot <= 18; ++slot) ds.FieldByName(V039Field(slot))->SetValue(counts[slot]);
}

QString V039Title(const QDate& dtBeg, const QDate& dtEnd) {
  return QStringLiteral("за период: %1 - %2").arg(DateToStr(dtBeg), DateToStr(dtEnd));
}
}  // namespace

namespace {
// The columns of the counts: each the slot it goes into (a payment slot has
// two halves, added) and its condition; the payment codes as parameters.
struct TV039Counts {
  // The position in this list is the position in the select list. It differs from the slot number,
  // since 19 and 20 come before 3 and slots without a setting are missing.
  std::vector<std::pair<int, QString>> Cols;
  // Holds the payment codes first; V039Where appends the filter values before the binding.
  TV039Params Params;
  QString PodrSet;
  QStringList Select() const {
    // The join to the services repeats a visit for each service row. DISTINCT counts it once per
    // condition, and a CASE without ELSE gives NULL, which COUNT skips.
    QStringList select;
    for (const auto& [slot, cond] : Cols)
      select << QStringLiteral("COUNT(DISTINCT CASE WHEN %1 THEN VisMed.VISMD_CD END)").arg(cond);
    return select;
  }
  // The slots from the fields first, first + 1, ... of the query's row.
  void Read(TIBQuery& q, int first, QVariantList& counts) const {
    counts.clear();
    for (int i = 0; i < cV039Slots; ++i) counts << QVariant();
    // Count number c is field first + c. After 8 key fields, for example, the fourth count (c = 3,
    // slot 19) is read from field 11.
    for (int c = 0; c < int(Cols.size()); ++c) {
      const int slot = Cols[size_t(c)].first;
      counts[slot] = q.Field(first + c)->Value().toInt();
    }
  }
};

// With gGlbVar null, only slots 0 to 3, 7, 15, 19 and 20 get a column; slot 7 then has no
// condition that narrows it and equals slot 0.
TV039Counts V039Columns() {
  TV039Counts r;
  r.PodrSet = V039Setting(gGlbVar ? gGlbVar->PodrIdPoliklSet : QString());
  const QString homeSet = V039Setting(gGlbVar ? gGlbVar->UslCdHomeSet : QString());
  const QString zabolSet = V039Setting(gGlbVar ? gGlbVar->VisglCdZabolSet : QString());
  // The age is taken on the day of the visit, so one patient can fall into two age slots within a
  // period.
  const QString age = QStringLiteral("CALCVISAGE(Prs.PRS_DT_BITH, CAST(VisMed.VIS_DT AS DATE))");
  const QString age0017 = QStringLiteral("(%1 BETWEEN 0 AND 17)").arg(age);
  const QString age0001 = QStringLiteral("(%1 BETWEEN 0 AND 1)").arg(age);
  const QString age60 = QStringLiteral("(%1 >= 60)").arg(age);
  const QString disease = QStringLiteral("(VisMed.VISGL_CD IN (%1))").arg(zabolSet);
  // NOT IN gives unknown for NULL, so without the IS NULL half visits with no VISGL_CD would drop
  // out of this group.
  const QString other = zabolSet.isEmpty()
                            ? QStringLiteral("(1 = 1)")
                            : QStringLiteral("((VisMed.VISGL_CD NOT IN (%1)) OR (VisMed.VISGL_CD IS NULL))").arg(zabolSet);
  // A visit without services has a NULL USL_CD from the outer join and belongs here. A visit with
  // one home service and one other service meets both conditions on different rows and counts in
  // slot 0 and in slot 8.
  const QString clinic = homeSet.isEmpty()
                             ? QStringLiteral("(1 = 1)")
                             : QStringLiteral("((VisUsl.USL_CD NOT IN (%1)) OR (VisUsl.USL_CD IS NULL))").arg(homeSet);
  const QString home = QStringLiteral("(VisUsl.USL_CD IN (%1))").arg(homeSet);
  auto& cols = r.Cols;
  const auto add = [&cols](int slot, const QStringList& conds) {
    cols.emplace_back(slot, conds.join(QStringLiteral(" AND ")));
  };
  add(0, {clinic});
  add(1, {clinic, QStringLiteral("(Prs.CTGNAS_ID = 2)")});
  add(2, {clinic, age0017});
  // Slots 19 and 20 split slot 2 by age: a patient of 14 counts in 2 and 19, one of 15 in 2 and
  // 20.
  add(19, {clinic, QStringLiteral("(%1 BETWEEN 0 AND 14)").arg(age)});
  add(20, {clinic, QStringLiteral("(%1 BETWEEN 15 AND 17)").arg(age)});
  add(3, {clinic, age60});
  if (!zabolSet.isEmpty()) {
    add(4, {clinic, disease});
    add(5, {clinic, disease, age0017});
    add(6, {clinic, disease, age60});
  }
  add(7, {clinic, other});
  // The home and disease conditions are only usable when their lists are not empty, hence the
  // checks around these slots.
  if (!homeSet.isEmpty()) {
    add(8, {home});
    if (!zabolSet.isEmpty()) {
      add(9, {home, disease});
      add(10, {home, disease, age0017});
      add(11, {home, disease, age0001});
      add(12, {home, disease, age60});
    }
    add(13, {home, other, age0017});
    add(14, {home, other, age0001});
  }
  const auto payment = [&](int slot, const char* param, qint16 code, bool pay) {
    // A code of -1 drops the column together with its parameter. Slot 15 is the exception: it
    // stays and is compared with -1.
    if (code == -1 && slot != 15) return;
    const QString p = QLatin1Char(':') + QLatin1String(param);
    r.Params.emplace_back(QLatin1String(param), int(code));
    // This slot looks only at the code of the service row, whether or not the row belongs to a
    // case.
    if (slot == 18) {
      add(18, {QStringLiteral("(VisUsl.TPP_CD = %1)").arg(p)});
      return;
    }
    // A service row of the payment outside a case, or one in a case of the
    // payment: one count, so a visit with both counts once.
    const QString outside = pay ? QStringLiteral("((VisUsl.TPP_CD = %1) OR (VisUsl.CNTRCTANNX_ID IS NOT NULL))").arg(p)
                                : QStringLiteral("(VisUsl.TPP_CD = %1)").arg(p);
    // Inside a case the case decides, not the service: a service with the TPP_PAY code in a case
    // with the TPP_OMS code, neither with a contract annex, counts in slot 15 and not in 17. For
    // pay, an annex is enough whatever the code.
    const QString inCase = pay ? QStringLiteral("((PersSl.TPP_CD = %1) OR (PersSl.CNTRCTANNX_ID IS NOT NULL))").arg(p)
                               : QStringLiteral("(PersSl.TPP_CD = %1)").arg(p);
    add(slot, {QStringLiteral("((%1 AND (VisUsl.PRSSL_ID IS NULL)) OR %2)").arg(outside, inCase)});
  };
  const qint16 none = -1;
  payment(15, "TPP_OMS", gGlbVar ? gGlbVar->TppCdOms : none, false);
  payment(16, "TPP_BUDGET", gGlbVar ? gGlbVar->TppCdBudget : none, false);
  payment(17, "TPP_PAY", gGlbVar ? gGlbVar->TppCdPay : none, true);
  payment(18, "TPP_DMS", gGlbVar ? gGlbVar->TppCdDms : none, false);
  return r;
}

// The joins of the counts: the patient, the service rows and their cases.
const QString cV039Joins = QStringLiteral(
    " LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = VisMed.PRS_CD) LEFT OUTER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = "
    "VisMed.VISMD_CD) LEFT OUTER JOIN PERSSLUCH PersSl ON (PersSl.PRSSL_ID = VisUsl.PRSSL_ID)");
}  // namespace

// Failure is reported by the result and errText, and counts then still has its 21 entries. Pass -1
// as doctId or mdSpcId to leave that filter out.
bool TDtMdVantrel::CalcVisMdCnt(int lpuId, int doctId, const QDate& dtBeg, const QDate& dtEnd, int mdSpcId,
                                QString& errText, QVariantList& counts) {
  counts.clear();
  for (int i = 0; i < cV039Slots; ++i) counts << QVariant();
  try {
    // Stays inside the try because a malformed setting raises here.
    TV039Counts c = V039Columns();
    SqlText = QStringLiteral("SELECT %1 FROM VISITMED VisMed").arg(c.Select().join(QStringLiteral(", "))) + cV039Joins +
              V039Where(doctId, mdSpcId, c.PodrSet, c.Params, lpuId, dtBeg, dtEnd);
    TIBQuery& q = *IBqryTmp;
    q.Close();
    q.SetSQL(SqlText);
    V039Bind(q, c.Params);
    q.Open();
    // Aggregates without GROUP BY return one row even when no visit matches, so no Eof test is
    // needed.
    c.Read(q, 0, counts);
    q.Close();
    return true;
  } catch (const std::exception& e) {
    // The query is shared, so it must not stay open after a failure.
    if (IBqryTmp->Active()) IBqryTmp->Close();
    errText = ExceptionMessage(e);
    return false;
  }
}

TClientDataSet* TDtMdVantrel::GetVisDayDS(int lpuId, int doctId, const QDate& dtBeg, const QDate& dtEnd, int mdSpcId) {
  DoctId = doctId;
  // Both ends count: 1 to 31 March is 30 + 1 = 31 days. A reversed period gives 0 days, an empty
  // table and a step count of 1.
  const int days = dtBeg <= dtEnd ? int(dtBeg.daysTo(dtEnd)) + 1 : 0;
  return RunBuilder(std::max(days, 1), [&](TfrmIndic& indic) {
    TClientDataSet& ds = *clDSSel;
    VantrelClearTable(ds);
    ds.FieldDefs.Add(QStringLiteral("DAY"), ftSmallint);
    V039DefineCounts(ds);
    ds.FieldDefs.Add(QStringLiteral("CNT_04_0"), ftInteger);
    ds.FieldDefs.Add(QStringLiteral("CNT_04_15"), ftInteger);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
    QVariantList counts;
    for (QDate day = dtBeg; day <= dtEnd; day = day.addDays(1)) {
      // CalcVisMdCnt swallows its exception, so it is raised again here; otherwise the table would
      // go on with empty counts for that day.
      if (!CalcVisMdCnt(lpuId, doctId, day, day, mdSpcId, ErrText, counts)) throw Exception(ErrText);
      ds.Append();
      ds.FieldByName(QStringLiteral("DAY"))->SetValue(day.day());
      V039SetCounts(ds, counts);
      ds.FieldByName(QStringLiteral("CNT_04_0"))->SetValue(counts[19]);
      ds.FieldByName(QStringLiteral("CNT_04_15"))->SetValue(counts[20]);
      ds.Post();
      indic.StepIt();
    }
    ds.First();
    SetRepTitle(V039Title(dtBeg, dtEnd));
    return clDSSel;
  });
}

namespace {
// One grouped statement: the counts of every doctor and specialty (or every
// specialty) of the main members of the visits' staff sets.
TClientDataSet* V039ByPair(TDtMdVantrel& dm, bool bySpecialty, int lpuId, const QDate& dtBeg, const QDate& dtEnd) {
  // Joining the main members instead of testing them with EXISTS has two effects: a visit with two
  // main members of different specialties counts in both rows, and a visit with none appears in no
  // row.
  return dm.RunBuilder(1, [&](TfrmIndic& indic) {
    TClientDataSet& ds = *dm.clDSSel;
    VantrelClearTable(ds);
    const QString key = bySpecialty ? QStringLiteral("STR_N") : QStringLiteral("DOCT_DESCR");
    if (bySpecialty) {
      ds.FieldDefs.Add(QStringLiteral("STR_DESCR"), ftString, 64);
      ds.FieldDefs.Add(QStringLiteral("STR_N"), ftString, 9);
    } else {
      ds.FieldDefs.Add(QStringLiteral("DOCT_DESCR"), ftString, 48);
      ds.FieldDefs.Add(QStringLiteral("MDSPC_DESCR"), ftString, 48);
    }
    V039DefineCounts(ds);
    ds.CreateDataSet();
    // The index, not the order of appending, decides how the rows are read, and it compares the
    // key as text.
    ds.SetIndexFieldNames(key);
    ds.SetLogChanges(false);
    TV039Counts c = V039Columns();
    // The same text serves as the start of the select list and as the GROUP BY, so a column added
    // here is grouped as well.
    const QString keys = bySpecialty ? QStringLiteral("DoctSpc.MDSPC_ID, MdSpc.MDSPC_CD_V021, MdSpc.MDSPC_NAME")
                                     : QStringLiteral("DoctSpc.DOCT_ID, DoctSpc.MDSPC_ID, Dct.DOCT_CD, Dct.DOCT_SURNAME, "
                                                      "Dct.DOCT_NAME, Dct.DOCT_PATRONYMIC, MdSpc.MDSPC_CD_V021, "
                                                      "MdSpc.MDSPC_NAME");
    // Must equal the number of columns in keys; a wrong number shifts each count into another
    // slot.
    const int keyCount = bySpecialty ? 3 : 8;
    dm.SqlText =
        QStringLiteral("SELECT %1, %2 FROM VISITMED VisMed INNER JOIN MEDPERSSETITM MdPrsSetItm ON "
                       "((MdPrsSetItm.MDPRSSET_ID = VisMed.MDPRSSET_ID) AND (MdPrsSetItm.DOCTSPC_MAIN = 1)) INNER JOIN "
                       "DOCTSPEC DoctSpc ON (DoctSpc.DOCTSPC_ID = MdPrsSetItm.DOCTSPC_ID) INNER JOIN MEDSPEC MdSpc ON "
                       "(MdSpc.MDSPC_ID = DoctSpc.MDSPC_ID)")
            .arg(keys, c.Select().join(QStringLiteral(", "))) +
        (bySpecialty ? QString() : QStringLiteral(" INNER JOIN DOCT Dct ON (Dct.DOCT_ID = DoctSpc.DOCT_ID)")) + cV039Joins +
        V039Where(-1, -1, c.PodrSet, c.Params, lpuId, dtBeg, dtEnd) + QStringLiteral(" GROUP BY ") + keys +
        (bySpecialty ? QString() : QStringLiteral(" ORDER BY Dct.DOCT_PATRONYMIC, Dct.DOCT_NAME, Dct.DOCT_SURNAME"));
    TIBQuery& q = *dm.IBqryTmp;
    q.Close();
    q.SetSQL(dm.SqlText);
    V039Bind(q, c.Params);
    q.Open();
    indic.SetMaxValue(std::max(q.RecordCount(), 1));
    QVariantList counts;
    for (q.First(); !q.Eof(); q.Next()) {
      const auto f = [&q](const char* name) { return q.FieldValue(QString::fromLatin1(name)); };
      c.Read(q, keyCount, counts);
      ds.Append();
      if (bySpecialty) {
        ds.FieldByName(QStringLiteral("STR_DESCR"))->SetValue(f("MDSPC_NAME"));
        ds.FieldByName(QStringLiteral("STR_N"))->SetValue(VarToStr(f("MDSPC_CD_V021")));
      } else {
        // Surname, two initials and the code in brackets; left(1) of a missing name gives nothing
        // and leaves just the space.
        ds.FieldByName(QStringLiteral("DOCT_DESCR"))
            ->SetValue(QStringLiteral("%1 %2 %3 (%4)")
                           .arg(VarToStr(f("DOCT_SURNAME")), VarToStr(f("DOCT_NAME")).left(1),
                                VarToStr(f("DOCT_PATRONYMIC")).left(1), VarToStr(f("DOCT_CD"))));
        ds.FieldByName(QStringLiteral("MDSPC_DESCR"))
            ->SetValue(QStringLiteral("%1 (%2)").arg(VarToStr(f("MDSPC_NAME")), VarToStr(f("MDSPC_CD_V021"))));
      }
      V039SetCounts(ds, counts);
      ds.Post();
      indic.StepIt();
    }
    q.Close();
    ds.First();
    dm.SetRepTitle(V039Title(dtBeg, dtEnd));
    return dm.clDSSel;
  });
}
}  // namespace

// A doctor with two specialties gets one row for each.
TClientDataSet* TDtMdVantrel::GetVisDoctDS(int lpuId, const QDate& dtBeg, const QDate& dtEnd) {
  return V039ByPair(*this, false, lpuId, dtBeg, dtEnd);
}

TClientDataSet* TDtMdVantrel::GetVisMdSpcDS(int lpuId, const QDate& dtBeg, const QDate& dtEnd) {
  return V039ByPair(*this, true, lpuId, dtBeg, dtEnd);
}
