// TDtMdOssidRslt: the six registry report datasets and their printing.
// Every dataset is filled into clDSSel from one query over the closed
// registry rows; the report's title, parameter text and period stay in
// RepState for the value callback.
#include "DMOssidRslt.h"

#include "AppProc.h"
#include "AppProcObj.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "OssidConst.h"
#include "DTools2Sql.h"
#include "OssidRsltSql.h"

#include <QFileInfo>
#include <QHash>

namespace {
// The columns of a grouped registry selection: "expr AS NAME" or a plain
// "A.NAME"; the grouping takes the expressions of the non-aggregates.
struct TSelCol {
  // The kind decides two things in SelectSql: a Plain expression goes into GROUP BY, and a single
  // Aggregate turns grouping on. Constant does neither, it is only selected.
  enum TKind { Plain, Aggregate, Constant };
  QString Expr, Name;
  TKind Kind = Plain;
};
// Without a name the column takes the text after the first dot, so "R.TPP_CD" becomes TPP_CD. An
// expression with no dot would be its own name, so computed expressions are given one.
TSelCol Col(const char* expr, const char* name = nullptr) {
  const QString e = QLatin1String(expr);
  return {e, name ? QLatin1String(name) : e.mid(e.indexOf(QLatin1Char('.')) + 1), TSelCol::Plain};
}
TSelCol Agg(const char* expr, const char* name) { return {QLatin1String(expr), QLatin1String(name), TSelCol::Aggregate}; }
// A constant has to stay out of GROUP BY: a bare integer there is read as a column position, so
// grouping by the literal 1 would mean the first selected column.
TSelCol Const(const char* expr, const char* name) { return {QLatin1String(expr), QLatin1String(name), TSelCol::Constant}; }

// The statement over the closed rows; with aggregates grouped by the plain
// columns.
QString SelectSql(const std::vector<TSelCol>& cols, const QString& from, const QString& where, const QString& order,
                  bool distinct = false) {
  QStringList list, group;
  bool grouped = false;
  for (const TSelCol& c : cols) {
    // The alias is left out when the expression already ends in the name: "R.TPP_CD" stays as it
    // is, while "SUM(R.USL_SM)" ends in a bracket and gets " AS USL_SM".
    list << (c.Expr.endsWith(QLatin1Char('.') + c.Name) ? c.Expr : c.Expr + QStringLiteral(" AS ") + c.Name);
    if (c.Kind == TSelCol::Plain) group << c.Expr;
    grouped = grouped || c.Kind == TSelCol::Aggregate;
  }
  // The where text follows an AND, so it must not be empty. An OR at its top level would need
  // brackets, or it would escape the PRSSL_CLOSED condition.
  QString sql = QStringLiteral("SELECT %1%2 %3 WHERE (R.PRSSL_CLOSED = 1) AND %4")
                    .arg(distinct ? QStringLiteral("DISTINCT ") : QString(), list.join(QStringLiteral(", ")), from, where);
  // With aggregates in the list, the columns in order must also be among the plain ones, since the
  // server cannot sort groups by a column that is not grouped. Aggregates alone give one total row
  // without GROUP BY.
  if (grouped && !group.isEmpty()) sql += QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", "));
  return sql + QStringLiteral(" ORDER BY ") + order;
}

// The common aggregates; visits as given.
std::vector<TSelCol> Aggregates(const char* visits) {
  // The distinct counts hold for one group only and do not add up: a person with two services is
  // counted once in each of two rows, yet is one person. USL_QTTY and USL_SM are plain sums and
  // can be totalled.
  std::vector<TSelCol> a = {Agg("COUNT(DISTINCT R.PRS_CD)", "PRS_CNT"), Agg("SUM(R.VISUSL_QTY)", "USL_QTTY"),
                            Agg("COUNT(DISTINCT R.PRSCS_CD)", "PRSCS_CNT"),
                            Agg("COUNT(DISTINCT R.PRSSL_ID)", "PRSSL_CNT")};
  // A null visits leaves VISMD_CNT out of the selection altogether; a caller that wants the field
  // but no value passes a NULL cast instead.
  if (visits) a.push_back(Agg(visits, "VISMD_CNT"));
  a.push_back(Agg("SUM(R.USL_SM)", "USL_SM"));
  return a;
}
void Append(std::vector<TSelCol>& to, const std::vector<TSelCol>& from) { to.insert(to.end(), from.begin(), from.end()); }

// The outer joins keep registry rows that have no insurer, kind, region or service, so the totals
// still cover them; their names come out as Null.
const char* const cItmFrom =
    "FROM REESTR R LEFT OUTER JOIN OSSIDHDITM H ON (H.OSSIDHDITM_ID = R.OSSIDHDITM_ID) "
    "LEFT OUTER JOIN OSSIDTYPE T ON (T.OSSIDTP_CD = R.OSSIDTP_CD) "
    "LEFT OUTER JOIN INSCOMP IC ON (IC.INSC_CD = R.INSC_CD) "
    "LEFT OUTER JOIN REGION RG ON (RG.RGN_CD = R.RGN_CD) "
    "LEFT OUTER JOIN USL U ON (U.USL_CD = R.USL_ID_OSSID) "
    "LEFT OUTER JOIN SIZEQTTY SZ ON (SZ.SIZE_ID = U.SIZE_ID_MAIN)";
const char* const cHdItmWhere = "(R.OSSIDHDITM_ID = :HDITM) AND (R.OSSIDACCTP_ID = :ACCTP)";

// Operations 14 and 15: by region, (insurer,) registry kind and service.
std::vector<TSelCol> ItmCols(bool insurer) {
  std::vector<TSelCol> c = {Col("R.OSSIDHD_ID"), Col("H.OSSIDHDITM_DT_BEG"), Col("H.OSSIDHDITM_DT_END"),
                            Col("R.TPP_CD"), Col("R.RGN_CD"), Col("RG.RGN_NAME"), Col("RG.RGN_SOCR")};
  // These columns also split the groups: with them a region has separate rows for each insurer,
  // without them one row covers all its insurers.
  if (insurer) Append(c, {Col("R.INSC_CD"), Col("IC.INSC_CDE"), Col("IC.INSC_NAME")});
  Append(c, {Col("R.OSSIDTP_CD"), Col("T.OSSIDTP_NAME"), Col("R.OSSIDACCTP_ID"), Col("R.USL_ID_OSSID"),
             Col("U.USL_CD_JOIN"), Col("U.USL_NAME_JOIN"), Col("SZ.SIZE_NAME_SH"), Col("R.USLPR_PRICE"),
             Col("R.PRSCS_PRICE"), Col("R.OSSID_PAY_CF"), Col("R.CFDFTR_VAL")});
  // With insurers the visit count is only a typed NULL that creates the VISMD_CNT field;
  // FillVisitCounts writes the real values later. It is marked as an aggregate so that it stays
  // out of the grouping.
  Append(c, Aggregates(insurer ? "CAST(NULL AS INTEGER)" : "SUM(R.VISMD_CNT)"));
  return c;
}

// Operations 18 and 19: outpatient services of local insurers.
const char* const cPlanFrom =
    "FROM REESTR R INNER JOIN OSSIDHDITM H ON (H.OSSIDHDITM_ID = R.OSSIDHDITM_ID) "
    "INNER JOIN USL U ON (U.USL_CD = R.USL_ID_OSSID) "
    "INNER JOIN VISGOAL VG ON (VG.VISGL_CD = R.VISGL_ID) "
    "INNER JOIN PERSINS PI ON (PI.PRSINS_ID = R.PRSINS_ID) "
    "INNER JOIN INSCOMP IC ON (IC.INSC_CD = PI.INSC_CD) "
    "INNER JOIN REGION RG ON (RG.RGN_CD = IC.RGN_CD)";
// RGNTP_CD is tested on the insurer's region and not on the registry row, which has a field of the
// same name. The parameter names must stay HDITM and ACCTP, because HdItmParams sets them.
const char* const cPlanWhere =
    "(R.OSSIDHDITM_ID = :HDITM) AND (U.USLGRP_CD = 3) AND (R.OSSIDACCTP_ID = :ACCTP) AND (RG.RGNTP_CD = 1)";
std::vector<TSelCol> PlanCols() {
  // Both plan reports begin with these columns and sort by them first, so the patient list follows
  // the order of the summary.
  return {Col("IC.INSC_CDE"), Col("IC.INSC_NAME"), Col("R.SPCOCCUR_CD_SET"), Col("VG.VISGL_CD_V025"),
          Col("VG.VISGL_NAME"), Col("U.USL_CD_EXT")};
}

// The parameters of cHdItmWhere and cPlanWhere.
std::function<void(TIBQuery&)> HdItmParams(int ossidHdItmId, int accTpId) {
  // The ids are captured by value, because the returned function runs later, inside FillSel, after
  // this call has ended.
  return [ossidHdItmId, accTpId](TIBQuery& q) {
    q.ParamByName(QStringLiteral("HDITM")).SetAsInteger(ossidHdItmId);
    q.ParamByName(QStringLiteral("ACCTP")).SetAsInteger(accTpId);
  };
}

// A key of several values; Null is its own value.
QString KeyText(const QVariantList& values) {
  QStringList parts;
  // The control characters keep keys apart: 1 and 23 differ from 12 and 3, though both would read
  // 123 if simply joined. Null gets its own mark, so it does not equal an empty string.
  for (const QVariant& v : values) parts << (VarIsClear(v) ? QStringLiteral("\x01") : VarToStr(v));
  return parts.join(QLatin1Char('\x02'));
}
}  // namespace

// ---------------------------------------------------------------- common

TClientDataSet* TDtMdOssidRslt::OpenSel(int steps,
                                        const std::function<void(const std::function<void()>&)>& body) {
  // Runs body under Guarded with a progress indicator and hands it a function that advances the
  // indicator. The count in steps should equal the number of times body calls that function. The
  // result points to the member clDSSel, so the caller does not own it and the next report
  // replaces its rows.
  TRunIndic indic(QStringLiteral("Подготовка отчета..."), steps);
  const bool ok = Guarded([&] { body([&indic] { indic.Step(); }); });
  if (ok) return &clDSSel;
  // After a failure the rows may be half filled or lack their visit counts, so the dataset is
  // closed and the caller gets a null pointer.
  clDSSel.Close();
  return nullptr;
}

void TDtMdOssidRslt::FillSel(const QString& sql, const std::function<void(TIBQuery&)>& bind) {
  TIBQuery q;
  q.SetDatabase(FDtMdObj->Database());
  q.SetTransaction(FDtMdObj->IBTrRead());
  q.SetSQL(sql);
  // The parameters belong to the statement, so binding has to come after SetSQL and before Open.
  // An empty bind is allowed for a statement without parameters.
  if (bind) bind(q);
  // The read transaction is shared through FDtMdObj: it is started only when none is running, and
  // it is not ended here.
  if (!FDtMdObj->IBTrRead()->InTransaction()) FDtMdObj->IBTrRead()->StartTransaction();
  q.Open();
  clDSSel.Close();
  // Each report has its own columns, so the field definitions of the previous one are cleared
  // before the new rows are loaded.
  clDSSel.FieldDefs.Clear();
  clDSSel.LoadFromDataSet(&q);
  ClearFieldsRequired(&clDSSel);
  // With the change log off, later edits such as the visit counts go straight into the rows and no
  // change records pile up.
  clDSSel.SetLogChanges(false);
  q.Close();
  clDSSel.First();
}

QVariant TDtMdOssidRslt::RowValue(const char* name) const {
  // Reads the current row, so the cursor position matters to the callers. A missing field or an
  // empty dataset gives an empty QVariant, which they turn into a default value or a null date.
  TField* f = clDSSel.FindField(QLatin1String(name));
  return f && !clDSSel.IsEmpty() ? f->Value() : QVariant();
}

void TDtMdOssidRslt::SelPeriodFromFirstRow() {
  // The query selects a single header item, so its rows share one period and the first row is
  // enough. With no rows both dates become null.
  clDSSel.First();
  RepState.DtBeg = VarToDate(RowValue("OSSIDHDITM_DT_BEG")).value_or(QDate());
  RepState.DtEnd = VarToDate(RowValue("OSSIDHDITM_DT_END")).value_or(QDate());
}

void TDtMdOssidRslt::SetHdItmPeriod(int ossidHdItmId) {
  // The plan queries do not select the period, so it is read from the item itself. This also gives
  // a period when the report has no rows; an unknown item gives null dates.
  TReadSql q(FDtMdObj, QStringLiteral("SELECT OSSIDHDITM_DT_BEG, OSSIDHDITM_DT_END FROM OSSIDHDITM "
                                      "WHERE OSSIDHDITM_ID = :ID"));
  q.ParamByName(QStringLiteral("ID")).SetAsInteger(ossidHdItmId);
  q.ExecQuery();
  RepState.DtBeg = q.Eof() ? QDate() : q.D("OSSIDHDITM_DT_BEG");
  RepState.DtEnd = q.Eof() ? QDate() : q.D("OSSIDHDITM_DT_END");
}

bool TDtMdOssidRslt::PrintSelDS(TDataSet* ds, const QString& repFileName, bool show) {
  return Guarded([&] {
    if (!QFileInfo::exists(repFileName))
      throw Exception(QStringLiteral("Файл отчета: %1 не найден").arg(repFileName));
    // The report fetches its title, parameter text and period through this callback while it is
    // being prepared, so RepState must still hold the values set by the Open method of the same
    // report.
    frxReport.OnGetValue = [this](const QString& n, QVariant& v) { frxReportGetValue(n, v); };
    frxDBDSSel.SetDataSet(ds);
    // Data sets left from an earlier print are removed first, and the new one is registered before
    // the template is loaded.
    frxReport.ClearDataSets();
    frxReport.AddDataSet(&frxDBDSSel);
    try {
      frxReport.LoadFromFile(repFileName, true);
      // Prepared first, so that a template the dataset does not fit fails the print.
      if (show) {
        frxReport.PrepareReport();
        frxReport.ShowPreparedReport();
      }
    } catch (...) {
      // The same clean-up as after success, then the exception goes on to Guarded. Either way ds
      // ends up closed, so printing again needs a new call of the Open method.
      frxReport.ClearDataSets();
      ds->Close();
      throw;
    }
    frxReport.ClearDataSets();
    ds->Close();
  });
}

// ---------------------------------------------------------------- 14, 15, 16

TClientDataSet* TDtMdOssidRslt::OpenOssidItmInsCmpOssidTpDS(int ossidHdItmId, int accTpId) {
  return OpenSel(2, [&](const std::function<void()>& step) {
    RepState.AccTpId = accTpId;
    FillSel(SelectSql(ItmCols(true), QLatin1String(cItmFrom), QLatin1String(cHdItmWhere),
                      QStringLiteral("R.RGN_CD, IC.INSC_CDE, R.OSSIDTP_CD, U.USL_CD_JOIN")),
            HdItmParams(ossidHdItmId, accTpId));
    step();
    // Needs the rows loaded by FillSel, since it walks them and writes VISMD_CNT into each. It
    // ends on the first row.
    FillVisitCounts(ossidHdItmId, accTpId);
    SelPeriodFromFirstRow();
    step();
  });
}

// The distinct visits over the whole header of each row, by payment type,
// insurer, registry kind, account kind and service, over the items of the
// printed item's institution only (the header is a period every institution
// shares): one grouped query whose groups are matched to the rows by key (an
// empty insurer or kind matches the rows without one).
void TDtMdOssidRslt::FillVisitCounts(int ossidHdItmId, int accTpId) {
  // The order must match the first six columns of the grouped query below, because both sides
  // build their key by position.
  static const char* const keys[] = {"OSSIDHD_ID", "TPP_CD", "INSC_CD", "OSSIDTP_CD", "OSSIDACCTP_ID", "USL_ID_OSSID"};
  QList<int> hds;
  for (clDSSel.First(); !clDSSel.Eof(); clDSSel.Next()) {
    const int hd = int(VarToIntDef(RowValue("OSSIDHD_ID"), -1));
    // Collects each header once, as every entry becomes one parameter of the IN list. A Null
    // header is entered as -1.
    if (!hds.contains(hd)) hds << hd;
  }
  // Without rows there is nothing to fill, and an empty IN list would not be valid SQL.
  if (hds.isEmpty()) return;
  TReadSql lpu(FDtMdObj, QStringLiteral("SELECT LPU_ID FROM OSSIDHDITM WHERE OSSIDHDITM_ID = :ITM"));
  lpu.ParamByName(QStringLiteral("ITM")).SetAsInteger(ossidHdItmId);
  lpu.ExecQuery();
  const QVariant lpuId = lpu.Eof() ? QVariant() : lpu.Fields(0).AsVariant();
  lpu.Close();
  // The printed rows are also split by region, prices and coefficients, which are not part of this
  // key. Rows that differ only in those get the same number: a service with two prices and 3
  // visits shows 3 in both rows, so the column must not be summed over them.
  TReadSql q(FDtMdObj, QStringLiteral("SELECT R.OSSIDHD_ID, R.TPP_CD, R.INSC_CD, R.OSSIDTP_CD, R.OSSIDACCTP_ID, "
                                      "R.USL_ID_OSSID, COUNT(DISTINCT R.VISMD_CD) FROM REESTR R "
                                      "WHERE (R.OSSIDHD_ID IN (%1)) AND (R.OSSIDACCTP_ID = :ACCTP) AND %2 "
                                      "GROUP BY 1, 2, 3, 4, 5, 6")
                           .arg(TReadSql::Params("H", int(hds.size())), SqlHdItmLpuCond(QStringLiteral("R"),
                                                                                        QStringLiteral("LPU"))));
  q.Bind("H", hds);
  q.ParamByName(QStringLiteral("ACCTP")).SetAsInteger(accTpId);
  q.ParamByName(QStringLiteral("LPU")).SetAsVariant(lpuId);
  QHash<QString, qint64> counts;
  for (q.ExecQuery(); !q.Eof(); q.Next()) {
    QVariantList key;
    // A Null field is turned into an empty QVariant, so that KeyText marks it just as it marks an
    // empty value from RowValue.
    for (int i = 0; i < 6; ++i) key << (q.Fields(i).IsNull() ? QVariant() : q.Fields(i).AsVariant());
    counts.insert(KeyText(key), VarToIntDef(q.Fields(6).AsVariant(), 0));
  }
  q.Close();
  TField* visits = clDSSel.FieldByName(QStringLiteral("VISMD_CNT"));
  for (clDSSel.First(); !clDSSel.Eof(); clDSSel.Next()) {
    QVariantList key;
    for (const char* k : keys) key << RowValue(k);
    clDSSel.Edit();
    // A row whose key has no group gets 0, which replaces the NULL put there by the selection.
    visits->SetAsVariant(counts.value(KeyText(key), 0));
    clDSSel.Post();
  }
  clDSSel.First();
}

TClientDataSet* TDtMdOssidRslt::OpenOssidItmOssidTpDS(int ossidHdItmId, int accTpId) {
  return OpenSel(2, [&](const std::function<void()>& step) {
    RepState.AccTpId = accTpId;
    // Here VISMD_CNT is a sum made by the query itself, so no second pass over the rows is needed.
    FillSel(SelectSql(ItmCols(false), QLatin1String(cItmFrom), QLatin1String(cHdItmWhere),
                      QStringLiteral("R.RGN_CD, R.OSSIDTP_CD, U.USL_CD_JOIN")),
            HdItmParams(ossidHdItmId, accTpId));
    step();
    SelPeriodFromFirstRow();
    step();
  });
}

TClientDataSet* TDtMdOssidRslt::OpenOssidUslLstDS(int ossidHdItmId, int accTpId) {
  return OpenSel(2, [&](const std::function<void()>& step) {
    RepState.AccTpId = accTpId;
    // USL is joined twice: UO is the service under USL_ID_OSSID and U the one under USL_ID. Each
    // UO service is listed with the U services recorded under it, and the size name belongs to UO.
    std::vector<TSelCol> cols = {Col("UO.USL_CD_EXT"), Col("UO.USL_NAME"), Col("U.USL_CD_JOIN"),
                                 Col("U.USL_NAME_JOIN"), Col("SZ.SIZE_NAME_SH"), Col("R.USLPR_PRICE"),
                                 Col("R.PRSCS_PRICE"), Col("R.RGNTP_CD"), Col("H.OSSIDHDITM_DT_BEG"),
                                 Col("H.OSSIDHDITM_DT_END"), Col("R.TPP_CD"), Col("R.USL_ID"),
                                 Col("R.OSSID_PAY_CF"), Col("R.CFDFTR_VAL")};
    Append(cols, Aggregates("SUM(R.VISMD_CNT)"));
    FillSel(SelectSql(cols,
                      QStringLiteral("FROM REESTR R INNER JOIN OSSIDHDITM H ON (H.OSSIDHDITM_ID = R.OSSIDHDITM_ID) "
                                     "INNER JOIN USL UO ON (UO.USL_CD = R.USL_ID_OSSID) "
                                     "INNER JOIN USL U ON (U.USL_CD = R.USL_ID) "
                                     "LEFT OUTER JOIN SIZEQTTY SZ ON (SZ.SIZE_ID = UO.SIZE_ID_MAIN)"),
                      QLatin1String(cHdItmWhere), QStringLiteral("UO.USL_CD_EXT, U.USL_CD_JOIN, R.RGNTP_CD")),
            HdItmParams(ossidHdItmId, accTpId));
    step();
    SelPeriodFromFirstRow();
    step();
  });
}

// ---------------------------------------------------------------- 17

TClientDataSet* TDtMdOssidRslt::OpenOssidAccUslDS(const QString& accIdList, bool insCmpChecked,
                                                  const QList<int>& groups, const QString& insCmpIdSet) {
  return OpenSel(3, [&](const std::function<void()>& step) {
    const QList<int> accIds = ParseIdList(accIdList, QStringLiteral("Не определен список счетов"));
    QList<int> inscIds;
    // The insurers are parsed only when the filter is on and the set is not "-1". In the other
    // cases inscIds stays empty, which below means no restriction.
    if (insCmpChecked && insCmpIdSet.trimmed() != QLatin1String("-1"))
      inscIds = ParseIdList(insCmpIdSet, QStringLiteral("Не определен список страховых компаний"));
    // The numbers in groups choose the optional levels: 0 splits the rows by insurer, 1 by
    // registry kind.
    const bool byInsc = groups.contains(0), byKind = groups.contains(1);
    std::vector<TSelCol> cols;
    // Both branches yield the same field names, so a template finds them with any choice of
    // groups. The C_INSCMP_GROUP flag tells it whether the insurer columns hold values or just
    // typed NULLs.
    if (byInsc) Append(cols, {Col("IC.INSC_CDE"), Col("IC.INSC_NAME"), Const("1", "C_INSCMP_GROUP")});
    else Append(cols, {Const("CAST(NULL AS VARCHAR(8))", "INSC_CDE"), Const("CAST(NULL AS VARCHAR(128))", "INSC_NAME"),
                       Const("0", "C_INSCMP_GROUP")});
    if (byKind) Append(cols, {Col("R.OSSIDTP_CD"), Col("T.OSSIDTP_NAME"), Const("1", "C_OSSIDTP_GROUP")});
    else Append(cols, {Const("CAST(NULL AS SMALLINT)", "OSSIDTP_CD"), Const("CAST(NULL AS VARCHAR(48))", "OSSIDTP_NAME"),
                       Const("0", "C_OSSIDTP_GROUP")});
    Append(cols, {Col("R.TPP_CD"), Col("TP.TPP_NAME"), Col("R.OSSIDACCTP_ID"), Col("A.OSSIDACC_NMB"),
                  Col("A.OSSIDACC_DT"), Col("A.OSSIDACC_NAME"), Col("U.USLGRP_CD"), Col("G.USLGRP_NAME"),
                  Col("U.USL_CD_JOIN"), Col("U.USL_NAME_JOIN"), Col("U.USL_CD_EXT"), Col("SZ.SIZE_NAME_SH"),
                  Col("R.USLPR_PRICE"), Col("R.PRSCS_PRICE"), Col("R.OSSID_PAY_CF"), Col("R.CFDFTR_VAL")});
    Append(cols, Aggregates("CAST(SUM(R.VISMD_CNT) AS INTEGER)"));
    QString from = QStringLiteral(
        "FROM REESTR R LEFT OUTER JOIN OSSIDACCOUNT A ON (A.OSSIDACC_ID = R.OSSIDACC_ID) "
        "LEFT OUTER JOIN USL U ON (U.USL_CD = R.USL_ID) "
        "LEFT OUTER JOIN USLGRP G ON (G.USLGRP_CD = U.USLGRP_CD) "
        "LEFT OUTER JOIN TYPEPAY TP ON (TP.TPP_CD = R.TPP_CD) "
        "LEFT OUTER JOIN SIZEQTTY SZ ON (SZ.SIZE_ID = U.SIZE_ID_MAIN) "
        "LEFT OUTER JOIN OSSIDTYPE T ON (T.OSSIDTP_CD = R.OSSIDTP_CD)");
    // The join serves only the insurer's code and name. The insurer filter below tests R.INSC_CD,
    // so it works without the join.
    if (byInsc) from += QStringLiteral(" LEFT OUTER JOIN INSCOMP IC ON (IC.INSC_CD = R.INSC_CD)");
    QString where = QStringLiteral("(R.OSSIDACC_ID IN (%1))").arg(TReadSql::Params("A", int(accIds.size())));
    if (!inscIds.isEmpty())
      where += QStringLiteral(" AND (R.INSC_CD IN (%1))").arg(TReadSql::Params("I", int(inscIds.size())));
    QStringList order;
    if (byInsc) order << QStringLiteral("IC.INSC_CDE");
    // The service group comes before the registry kind. With both levels on, the order is insurer,
    // service group, kind, service.
    order << QStringLiteral("U.USLGRP_CD");
    if (byKind) order << QStringLiteral("R.OSSIDTP_CD");
    order << QStringLiteral("U.USL_CD_JOIN");

    TAppProcObj proc(FDtMdObj);
    int prsCnt = 0;
    // The number of persons is asked for separately, because the PRS_CNT values of the rows cannot
    // be added: one person may be in many rows. A failure is thrown, so OpenSel closes the dataset
    // and returns null.
    if (!proc.GetOssidAccPrsCnt(accIdList, prsCnt)) throw Exception(proc.LastErrMsg());
    RepState.PrsCnt = prsCnt;
    step();
    const auto bindIds = [](TIBQuery& q, const char* prefix, const QList<int>& ids) {
      // Sets A0, A1 and so on, one for each placeholder that TReadSql::Params put into the
      // statement for that prefix. An empty list sets nothing, which fits the missing insurer
      // condition.
      for (int i = 0; i < ids.size(); ++i)
        q.ParamByName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i)).SetAsInteger(ids[i]);
    };
    FillSel(SelectSql(cols, from, where, order.join(QStringLiteral(", "))), [&](TIBQuery& q) {
      bindIds(q, "A", accIds);
      bindIds(q, "I", inscIds);
    });
    step();
    // Several accounts may belong to different items, so the period runs from the earliest start
    // to the latest end. Aggregates without grouping return exactly one row, so Eof is not tested.
    TReadSql p(FDtMdObj, QStringLiteral("SELECT MIN(H.OSSIDHDITM_DT_BEG), MAX(H.OSSIDHDITM_DT_END) FROM OSSIDACCOUNT A "
                                        "INNER JOIN OSSIDHDITM H ON (H.OSSIDHDITM_ID = A.OSSIDHDITM_ID) "
                                        "WHERE A.OSSIDACC_ID IN (%1)")
                             .arg(TReadSql::Params("A", int(accIds.size()))));
    p.Bind("A", accIds);
    p.ExecQuery();
    RepState.DtBeg = p.Fields(0).AsDate();
    RepState.DtEnd = p.Fields(1).AsDate();
    p.Close();
    clDSSel.First();
    // An account without a date, or a dataset without rows, gives an empty text here; the optional
    // is dereferenced only after the check.
    const QString dt = VarToDate(RowValue("OSSIDACC_DT")).has_value() ? DateToStr(*VarToDate(RowValue("OSSIDACC_DT")))
                                                                      : QString();
    // The dates in RepState must be set before this point. The account's number and date come from
    // the first row, hence the First call above.
    RepState.RepTitle = QStringLiteral("Список услуг по счету № %1 от %2 за период: %3 - %4")
                            .arg(VarToStr(RowValue("OSSIDACC_NMB")), dt, DateToStr(RepState.DtBeg),
                                 DateToStr(RepState.DtEnd));
    // The payment code is filled in first and alone; the next arg call then takes the three texts
    // for the remaining places. Character 13 breaks the line before the account kind.
    RepState.RepPrmDescr = QStringLiteral("Вид оплаты: %1, %2;%3Вид счета: %4 ")
                               .arg(VarToIntDef(RowValue("TPP_CD"), 0))
                               .arg(VarToStr(RowValue("TPP_NAME")), QString(QChar(13)),
                                    OssidAccTp().GetName(int(VarToIntDef(RowValue("OSSIDACCTP_ID"), -1))));
    step();
  });
}

// ---------------------------------------------------------------- 18, 19

TClientDataSet* TDtMdOssidRslt::OpenOssidPlanFactDS(int ossidHdItmId, int accTpId) {
  return OpenSel(2, [&](const std::function<void()>& step) {
    RepState.AccTpId = accTpId;
    std::vector<TSelCol> cols = PlanCols();
    // The quantity is named VISUSL_QTTY here and USL_QTTY in the reports built with Aggregates, so
    // their templates cannot share the field.
    Append(cols, {Agg("SUM(R.USL_SM)", "USL_SM"), Agg("SUM(R.VISUSL_QTY)", "VISUSL_QTTY"),
                  Agg("COUNT(DISTINCT R.PRS_CD)", "PRS_CNT")});
    FillSel(SelectSql(cols, QLatin1String(cPlanFrom), QLatin1String(cPlanWhere),
                      QStringLiteral("IC.INSC_CDE, R.SPCOCCUR_CD_SET, VG.VISGL_CD_V025, U.USL_CD_EXT")),
            HdItmParams(ossidHdItmId, accTpId));
    step();
    // Has to come before the title, which prints the dates it stores.
    SetHdItmPeriod(ossidHdItmId);
    RepState.RepTitle = QStringLiteral("Фактическое выполнение плана услуг по АПП (местные СМО) за период: %1 - %2")
                            .arg(DateToStr(RepState.DtBeg), DateToStr(RepState.DtEnd));
    RepState.RepPrmDescr = QStringLiteral("Вид счета: %1").arg(OssidAccTp().GetName(accTpId));
    step();
  });
}

TClientDataSet* TDtMdOssidRslt::OpenOssidPlanFactLstDS(int ossidHdItmId, int accTpId) {
  return OpenSel(2, [&](const std::function<void()>& step) {
    RepState.AccTpId = accTpId;
    std::vector<TSelCol> cols = PlanCols();
    // There are no aggregates here, so nothing is grouped. The two case dates are shown only when
    // the row has a PRSSL_ID; without one they are Null, though the registry row may carry dates.
    Append(cols, {Col("R.VIS_DT"), Col("R.PRSSL_ID"), Col("R.PRS_CD"), Col("PH.PRS_SURNAME"), Col("PH.PRS_NAME"),
                  Col("PH.PRS_PATRONYMIC"), Col("PH.PRS_SEX"), Col("P.PRS_DT_BITH"),
                  Col("CASE WHEN R.PRSSL_ID IS NULL THEN CAST(NULL AS DATE) ELSE R.DT_BEG END", "DT_BEG"),
                  Col("CASE WHEN R.PRSSL_ID IS NULL THEN CAST(NULL AS DATE) ELSE R.DT_END END", "DT_END")});
    // DISTINCT merges rows equal in every selected column, so the same service given twice to a
    // patient in one case and on one date is listed once. GET_PERSHIST receives the current date,
    // not the visit date, and its outer join keeps patients for whom it returns nothing.
    FillSel(SelectSql(cols,
                      QLatin1String(cPlanFrom) +
                          QStringLiteral(" INNER JOIN PERSON P ON (P.PRS_CD = R.PRS_CD) "
                                         "LEFT OUTER JOIN GET_PERSHIST(R.PRS_CD, CURRENT_DATE) PH ON (1 = 1)"),
                      QLatin1String(cPlanWhere),
                      QStringLiteral("IC.INSC_CDE, R.SPCOCCUR_CD_SET, VG.VISGL_CD_V025, U.USL_CD_EXT, PH.PRS_SURNAME, "
                                     "PH.PRS_NAME, PH.PRS_PATRONYMIC, R.VIS_DT"),
                      true),
            HdItmParams(ossidHdItmId, accTpId));
    step();
    SetHdItmPeriod(ossidHdItmId);
    RepState.RepTitle =
        QStringLiteral("Фактическое выполнение плана услуг по АПП (список пациентов, местные СМО) за период: %1 - %2")
            .arg(DateToStr(RepState.DtBeg), DateToStr(RepState.DtEnd));
    RepState.RepPrmDescr = QStringLiteral("Вид счета: %1").arg(OssidAccTp().GetName(accTpId));
    step();
  });
}
