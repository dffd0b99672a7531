// Temporary disability by diagnosis: the closed primary certificates summed
// per dotted final diagnosis.
#include "RepHspShSlDgns.h"

#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Text.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"

#include <map>

TRepHspShSlDgns::TRepHspShSlDgns(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg,
                                 const QDate& dtEnd, bool isPrmDoctChecked, const QString& doctIdSet,
                                 bool isPrmPodrChecked, const QString& podrIdSet)
    : TRepBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd), IsPrmDoctChecked(isPrmDoctChecked),
      IsPrmPodrChecked(isPrmPodrChecked), DoctIdSet(doctIdSet), PodrIdSet(podrIdSet) {}

// Rows are grouped in memory, not in SQL: the query returns one line per certificate, the loop
// adds it to the sum of its dotted diagnosis, and the finished sums are then copied into clDSSel.
// Any exception on the way ends in the catch below and the caller gets nullptr.
TDataSet* TRepHspShSlDgns::BuildDataSet() {
  try {
    StartIndic(3);
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add("DSUN_CD", ftString, 7);
      ds.FieldDefs.Add("DS_NAME_JOIN", ftString, 400);
      ds.FieldDefs.Add("SLUCH_CNT", ftInteger);
      ds.FieldDefs.Add("DAY_CNT", ftInteger);
      ds.FieldDefs.Add("DAY_CNT_MIDDLE", ftFloat);
    });
    // Both filters look at the closing doctor and the closing department, in keeping with the
    // period, which is also tested on the closing date.
    const QString cond =
        RepIdListCond(QStringLiteral(" AND (HspSh.DOCT_ID_END IN (%1))"), IsPrmDoctChecked, DoctIdSet) +
        RepIdListCond(QStringLiteral(" AND (HspSh.PODR_ID_END IN (%1))"), IsPrmPodrChecked, PodrIdSet);
    // BETWEEN drops certificates with no end date, so open ones never reach the sums. The parent
    // test leaves continuations out, which keeps a prolonged certificate from being counted as
    // several cases.
    SqlText = QStringLiteral(
                  "SELECT DISTINCT HspSh.DSUN_CD_END, HspSh.HSPSH_ID, HspSh.HSPSHSL_DT_BEG, HspSh.HSPSHSL_DT_END, "
                  "D.DS_NAME_JOIN FROM HOSPSHEET HspSh LEFT OUTER JOIN DIAGNS D ON (D.DSUN_CD = HspSh.DSUN_CD_END) "
                  "WHERE (HspSh.HSPSH_ID_PAR IS NULL) AND (HspSh.HSPSHSL_DT_END BETWEEN :DTBEG AND :DTEND)%1")
                  .arg(cond);
    // The query object is shared with the other reports, so it is closed before its text is
    // replaced.
    TIBQuery& q = *DtMdQry->IBqryRead1();
    q.Close();
    q.SetSQL(SqlText);
    q.ParamByName(QStringLiteral("DTBEG")).SetAsVariant(DtBeg);
    q.ParamByName(QStringLiteral("DTEND")).SetAsVariant(DtEnd);
    q.Open();
    frmIndic->StepIt();
    struct TDgnsSum {
      QString Name;
      int Cases = 0, Days = 0;
    };
    std::map<QString, TDgnsSum> sums;  // by the dotted diagnosis, as the index orders
    for (; !q.Eof(); q.Next()) {
      // The key is cut to the 7 characters of the DSUN_CD field before grouping, so two sums can
      // never end up as rows with the same stored code.
      const QString cd = DgnsCdDotted(VarToStr(q.FieldValue(QStringLiteral("DSUN_CD_END"))).trimmed()).left(7);
      TDgnsSum& s = sums[cd];
      s.Name = VarToStr(q.FieldValue(QStringLiteral("DS_NAME_JOIN"))).left(400);
      ++s.Cases;
      const QVariant beg = q.FieldValue(QStringLiteral("HSPSHSL_DT_BEG"));
      const QVariant end = q.FieldValue(QStringLiteral("HSPSHSL_DT_END"));
      // Both end days count: 1 March to 10 March gives 9 + 1 = 10, and a certificate opened and
      // closed on one day gives 1. Without a begin date the case is counted but adds no days.
      if (!VarIsClear(beg) && !VarIsClear(end)) s.Days += int(beg.toDate().daysTo(end.toDate()) + 1);
    }
    q.Close();
    for (const auto& [cd, s] : sums) {
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("DSUN_CD"))->SetValue(cd);
      clDSSel->FieldByName(QStringLiteral("DS_NAME_JOIN"))->SetValue(s.Name);
      clDSSel->FieldByName(QStringLiteral("SLUCH_CNT"))->SetValue(s.Cases);
      clDSSel->FieldByName(QStringLiteral("DAY_CNT"))->SetValue(s.Days);
      // An entry is created only together with its first counted case, so Cases is at least 1
      // here. For example, 25 days over 2 cases give 12.5.
      clDSSel->FieldByName(QStringLiteral("DAY_CNT_MIDDLE"))->SetValue(s.Cases ? double(s.Days) / s.Cases : 0.0);
      clDSSel->Post();
    }
    return SelReady(QStringLiteral("DSUN_CD"));
  } catch (const std::exception& e) {
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepHspShSlDgns::GetRepTitle(QString& title) {
  title = QStringLiteral("Временная нетрудоспособность (законченные случаи) за период: %1 - %2")
              .arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

void TRepHspShSlDgns::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Врач: %1; Подразделение: %2")
              .arg(RepFilterDescr(*AppProcObj, 10, IsPrmDoctChecked, DoctIdSet),
                   RepFilterDescr(*AppProcObj, 24, IsPrmPodrChecked, PodrIdSet));
}
