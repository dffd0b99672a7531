// The journal: one statement over the primary certificates with their
// opening item, then the continuations of each row.
#include "RepHspShSlLog.h"

#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Text.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "UnPerson.h"
#include "VarUtils.h"

namespace {
// "code, Surname N. P." of a doctor's columns with the suffix.
QString hspLogDoct(TIBQuery& q, const QString& sfx) {
  // The suffix picks the opening or the closing doctor, so it must match the column aliases of the
  // journal's SQL: "DOCT_CD" with "_BEG" reads DOCT_CD_BEG.
  const auto s = [&](const char* f) { return VarToStr(q.FieldValue(QLatin1String(f) + sfx)).trimmed(); };
  // The doctors come from outer joins, so all columns may be null. The early return keeps a row
  // without a doctor from printing bare punctuation.
  if (s("DOCT_CD").isEmpty() && s("DOCT_SURNAME").isEmpty()) return QString();
  return QStringLiteral("%1, %2 %3. %4.").arg(s("DOCT_CD"), s("DOCT_SURNAME"), s("DOCT_NAME").left(1),
                                             s("DOCT_PATRONYMIC").left(1));
}
}  // namespace

TRepHspShSlLog::TRepHspShSlLog(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                               bool isPrmDoctChecked, const QString& doctIdSet, bool isPrmPodrChecked,
                               const QString& podrIdSet, quint8 dateMode)
    : TRepBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd), IsPrmDoctChecked(isPrmDoctChecked),
      IsPrmPodrChecked(isPrmPodrChecked), DoctIdSet(doctIdSet), PodrIdSet(podrIdSet), DateMode(dateMode) {}

// Works in two passes over one query object. The first writes a row per line of the main
// statement, with the certificate's own number in HSPSH_NMB_SET; the second walks the finished
// rows and appends the numbers of the continuations. The second pass can start only after the
// first result set is closed, because it replaces the SQL of the same query.
TDataSet* TRepHspShSlLog::BuildDataSet() {
  try {
    StartIndic(3);
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add("HSPSH_ID", ftInteger);
      ds.FieldDefs.Add("PRS_ID", ftInteger);
      ds.FieldDefs.Add("PRS_DESCR", ftString, 80);
      ds.FieldDefs.Add("DSUN_CD_END", ftString, 7);
      ds.FieldDefs.Add("HSPSHSL_DT_BEG", ftDateTime);
      ds.FieldDefs.Add("HSPSHSL_DT_END", ftDateTime);
      ds.FieldDefs.Add("HSPSH_DT_CREATE", ftDateTime);
      ds.FieldDefs.Add("HSPSHSL_DAY_CNT", ftInteger);
      ds.FieldDefs.Add("DOCT_DESCR_BEG", ftString, 80);
      ds.FieldDefs.Add("DOCT_DESCR_END", ftString, 80);
      ds.FieldDefs.Add("PODR_CD_JOIN_BEG", ftString, 32);
      ds.FieldDefs.Add("PODR_CD_JOIN_END", ftString, 32);
      ds.FieldDefs.Add("HSPSH_CD_CAUSE_DSBLTY", ftString, 2);
      ds.FieldDefs.Add("HSPSH_CD_CAUSE_DSBLTY_ADD", ftString, 3);
      ds.FieldDefs.Add("HSPSH_PRS_AGE", ftSmallint);
      ds.FieldDefs.Add("HSPSH_NMB_SET", ftString, 120);
    });
    // By opening date, or (any other mode) by closing date.
    const bool byBeg = DateMode == 0;
    // The date mode decides more than the period column: the doctor and department filters below
    // switch with it, so opening dates go with the opening doctor and closing dates with the
    // closing one.
    QString cond = byBeg ? QStringLiteral(" AND (HspSh.HSPSHSL_DT_BEG BETWEEN :DTBEG AND :DTEND)")
                         : QStringLiteral(" AND (HspSh.HSPSHSL_DT_END BETWEEN :DTBEG AND :DTEND)");
    // In opening mode the doctor is taken from the joined first item. A certificate without items
    // has null there, and since a null never satisfies IN, it drops out as soon as this filter is
    // applied.
    cond += RepIdListCond(byBeg ? QStringLiteral(" AND (ItmBeg.DOCT_ID IN (%1))")
                                : QStringLiteral(" AND (HspSh.DOCT_ID_END IN (%1))"),
                          IsPrmDoctChecked, DoctIdSet);
    cond += RepIdListCond(byBeg ? QStringLiteral(" AND (PodrBeg.PODR_ID IN (%1))")
                                : QStringLiteral(" AND (HspSh.PODR_ID_END IN (%1))"),
                          IsPrmPodrChecked, PodrIdSet);
    // The subquery on the smallest item date finds the opening item, which supplies the opening
    // doctor and department; the closing ones are stored on the certificate itself. The outer
    // joins keep certificates whose doctor, department or person is not found. The person's
    // history as of the opening date is joined only to sort by the name valid then, and the age is
    // also taken on that date.
    SqlText = QStringLiteral(
        "SELECT HspSh.HSPSH_ID, HspSh.PRS_ID, HspSh.DSUN_CD_END, HspSh.HSPSHSL_DT_BEG, HspSh.HSPSHSL_DT_END, "
        "HspSh.HSPSH_DT_CREATE, HspSh.HSPSH_NMB, HspSh.HSPSH_CD_CAUSE_DSBLTY, HspSh.HSPSH_CD_CAUSE_DSBLTY_ADD, "
        "CALCVISAGE(Prs.PRS_DT_BITH, HspSh.HSPSHSL_DT_BEG) AS HSPSH_PRS_AGE, "
        "DB.DOCT_CD AS DOCT_CD_BEG, DB.DOCT_SURNAME AS DOCT_SURNAME_BEG, DB.DOCT_NAME AS DOCT_NAME_BEG, "
        "DB.DOCT_PATRONYMIC AS DOCT_PATRONYMIC_BEG, PodrBeg.PODR_CD_JOIN AS PODR_CD_JOIN_BEG, "
        "DE.DOCT_CD AS DOCT_CD_END, DE.DOCT_SURNAME AS DOCT_SURNAME_END, DE.DOCT_NAME AS DOCT_NAME_END, "
        "DE.DOCT_PATRONYMIC AS DOCT_PATRONYMIC_END, PodrEnd.PODR_CD_JOIN AS PODR_CD_JOIN_END "
        "FROM HOSPSHEET HspSh "
        "LEFT OUTER JOIN HOSPSHEETITM ItmBeg ON (ItmBeg.HSPSH_ID = HspSh.HSPSH_ID) AND (ItmBeg.HSPSHITM_DT_BEG = "
        "(SELECT MIN(I2.HSPSHITM_DT_BEG) FROM HOSPSHEETITM I2 WHERE I2.HSPSH_ID = HspSh.HSPSH_ID)) "
        "LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD = HspSh.PRS_ID) "
        "LEFT OUTER JOIN GET_PERSHIST(HspSh.PRS_ID, HspSh.HSPSHSL_DT_BEG) H ON (1 = 1) "
        "LEFT OUTER JOIN DOCT DB ON (DB.DOCT_ID = ItmBeg.DOCT_ID) "
        "LEFT OUTER JOIN PODR PodrBeg ON (PodrBeg.PODR_ID = ItmBeg.PODR_ID) "
        "LEFT OUTER JOIN DOCT DE ON (DE.DOCT_ID = HspSh.DOCT_ID_END) "
        "LEFT OUTER JOIN PODR PodrEnd ON (PodrEnd.PODR_ID = HspSh.PODR_ID_END) "
        "WHERE (HspSh.HSPSH_ID_PAR IS NULL)%1 "
        "ORDER BY HspSh.HSPSHSL_DT_BEG, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC")
                  .arg(cond);
    TIBQuery& q = *DtMdQry->IBqryRead1();
    q.Close();
    q.SetSQL(SqlText);
    q.ParamByName(QStringLiteral("DTBEG")).SetAsVariant(DtBeg);
    q.ParamByName(QStringLiteral("DTEND")).SetAsVariant(DtEnd);
    q.Open();
    frmIndic->StepIt();
    const auto dateText = [](const QVariant& v) { return VarIsClear(v) ? QString() : DateToStr(v.toDate()); };
    // The helpers in this loop read from the current query row and write to the row being
    // appended, so they are of use only between Append and Post.
    for (; !q.Eof(); q.Next()) {
      const auto v = [&](const char* f) { return q.FieldValue(QLatin1String(f)); };
      const auto cut = [&](const char* f, int size) { return VarToStr(v(f)).left(size); };
      clDSSel->Append();
      const auto set = [&](const char* f, const QVariant& x) { clDSSel->FieldByName(QLatin1String(f))->SetValue(x); };
      set("HSPSH_ID", v("HSPSH_ID"));
      set("PRS_ID", v("PRS_ID"));
      QString prsDescr;
      // The printed description is loaded as of today, while the sort order uses the name on the
      // opening date. A patient who has since changed surname may therefore seem out of
      // alphabetical place. If the person is missing or can't be loaded, the description stays
      // empty and the row is still written.
      if (!VarIsClear(v("PRS_ID"))) {
        Person->SetId(v("PRS_ID").toInt());
        if (Person->LoadOnDate(Today())) Person->GetDescrText(false, prsDescr);
      }
      set("PRS_DESCR", prsDescr.left(80));
      set("DSUN_CD_END", DgnsCdDotted(VarToStr(v("DSUN_CD_END")).trimmed()).left(7));
      set("HSPSHSL_DT_BEG", v("HSPSHSL_DT_BEG"));
      set("HSPSHSL_DT_END", v("HSPSHSL_DT_END"));
      set("HSPSH_DT_CREATE", v("HSPSH_DT_CREATE"));
      const QVariant beg = v("HSPSHSL_DT_BEG"), end = v("HSPSHSL_DT_END");
      // The first and last days both count, so 5 to 7 March is 2 + 1 = 3 days. For a certificate
      // still open, possible in opening mode, the field is left unset instead of showing 0.
      if (!VarIsClear(beg) && !VarIsClear(end)) set("HSPSHSL_DAY_CNT", int(beg.toDate().daysTo(end.toDate()) + 1));
      set("DOCT_DESCR_BEG", hspLogDoct(q, QStringLiteral("_BEG")).left(80));
      set("DOCT_DESCR_END", hspLogDoct(q, QStringLiteral("_END")).left(80));
      set("PODR_CD_JOIN_BEG", cut("PODR_CD_JOIN_BEG", 32));
      set("PODR_CD_JOIN_END", cut("PODR_CD_JOIN_END", 32));
      set("HSPSH_CD_CAUSE_DSBLTY", cut("HSPSH_CD_CAUSE_DSBLTY", 2));
      set("HSPSH_CD_CAUSE_DSBLTY_ADD", cut("HSPSH_CD_CAUSE_DSBLTY_ADD", 3));
      set("HSPSH_PRS_AGE", v("HSPSH_PRS_AGE"));
      set("HSPSH_NMB_SET",
          QStringLiteral("%1 (№ %2)").arg(dateText(v("HSPSH_DT_CREATE")), VarToStr(v("HSPSH_NMB"))).left(120));
      // The row is posted with its own number only; the second pass needs it stored to find it
      // again by HSPSH_ID.
      clDSSel->Post();
    }
    q.Close();
    frmIndic->StepIt();
    // The continuations of each certificate after its own number.
    q.SetSQL(QStringLiteral("SELECT H.HSPSH_DT_CREATE, H.HSPSH_NMB FROM GET_HSPSH_CHILD(:HSPSH_ID) C INNER JOIN "
                            "HOSPSHEET H ON (H.HSPSH_ID = C.HSPSH_ID)"));
    // One statement is run again for each row with a new HSPSH_ID. It has to be closed before the
    // parameter changes, so that Open fetches the children of the current certificate and not
    // those of the previous one.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      q.Close();
      q.ParamByName(QStringLiteral("HSPSH_ID")).SetAsVariant(clDSSel->FieldValue(QStringLiteral("HSPSH_ID")));
      q.Open();
      QStringList items;
      for (; !q.Eof(); q.Next())
        items << QStringLiteral("%1 (№ %2)").arg(dateText(q.FieldValue(QStringLiteral("HSPSH_DT_CREATE"))),
                                                 VarToStr(q.FieldValue(QStringLiteral("HSPSH_NMB"))));
      q.Close();
      // Certificates without continuations keep the text of the first pass and are not edited at
      // all.
      if (items.isEmpty()) continue;
      clDSSel->Edit();
      // The row's own number stays in front. A certificate numbered 10 with continuations 11 and
      // 12 becomes "date (№ 10); date (№ 11); date (№ 12)". The result is cut to the field's 120
      // characters, so a long chain loses its last numbers first.
      const QString cur = VarToStr(clDSSel->FieldValue(QStringLiteral("HSPSH_NMB_SET")));
      clDSSel->FieldByName(QStringLiteral("HSPSH_NMB_SET"))
          ->SetValue(QStringLiteral("%1; %2").arg(cur, items.join(QStringLiteral("; "))).left(120));
      clDSSel->Post();
    }
    // No index fields are passed here, unlike in the summed reports: the order wanted is that of
    // the SQL, and its name columns are not fields of the dataset, so an index could not reproduce
    // it.
    return SelReady();
  } catch (const std::exception& e) {
    // The exception goes no further than this; a null result is how the caller learns that there
    // is no journal.
    BuildFailed(e, false);
    return nullptr;
  }
}

void TRepHspShSlLog::GetRepTitle(QString& title) {
  title = QStringLiteral("Журнал больничных листов (сжатый) за период: %1 - %2").arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

// Uses the same flags, lists and date mode as BuildDataSet, so the printed parameters describe the
// rows really chosen. As there, every mode but 0 counts as closing date.
void TRepHspShSlLog::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Врач: %1; Подразделение: %2; Вид выбора больничного листа: %3")
              .arg(RepFilterDescr(*AppProcObj, 10, IsPrmDoctChecked, DoctIdSet),
                   RepFilterDescr(*AppProcObj, 24, IsPrmPodrChecked, PodrIdSet),
                   DateMode == 0 ? QStringLiteral("по дате открытия") : QStringLiteral("по дате закрытия"));
}
