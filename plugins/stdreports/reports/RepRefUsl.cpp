/*
 * Fills the report module's table clDSSel with services and their current prices, then shows it
 * through the module's shared report. Both Run methods go the same way: define the table, fill it
 * from a main query and a detail query, install a value handler for the run, and load and show the
 * template. Building must be over before the show, since the report reads the table from its first
 * row. Queries, table and report belong to the data module, so each run clears the table first and
 * unlinks and closes it at the end.
 */
#include "RepRefUsl.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMVantrel.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "PlugInPrm.h"
#include "RepBase.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "VantrelTable.h"
#include "VarUtils.h"

namespace {
// The current prices of a service at the institution: per payment type and
// region type the row of the latest date among the rows of the same
// service, institution and payment type whose region type is the same or
// empty.
const QString cRefUslCurrentPrice = QStringLiteral(
    "(UPr.LPU_ID = :LPU_ID) AND (UPr.USLPR_DT = (SELECT MAX(P2.USLPR_DT) FROM USLPRICE P2 WHERE (P2.USL_CD = "
    "UPr.USL_CD) AND (P2.LPU_ID = UPr.LPU_ID) AND (P2.TPP_CD = UPr.TPP_CD) AND ((P2.RGNTP_CD = UPr.RGNTP_CD) OR "
    "(P2.RGNTP_CD IS NULL))))");

// The report's value handler for the run, the module's own one restored at the end.
struct TRefUslHandler {
  TfrxReport& Report;
  TfrxReport::TGetValue Saved;
  // Saved is initialised before the body replaces the handler; the other way round the module's
  // own handler would be lost.
  TRefUslHandler(TfrxReport& report, TfrxReport::TGetValue h) : Report(report), Saved(report.OnGetValue) {
    Report.OnGetValue = std::move(h);
  }
  // Runs also when the show throws, so a handler with this run's captured values does not stay in
  // the shared report.
  ~TRefUslHandler() { Report.OnGetValue = Saved; }
};

// Links clDSSel to the report and shows it, expecting the table to be filled already. Without the
// show flag the template is still loaded and linked, and the result is true.
bool RefUslShow(TDtMdVantrel& dm, const QString& file, bool show) {
  struct TEnd {
    TDtMdVantrel& Dm;
    // The report lets go of its datasets before the table is closed, however the function is left.
    ~TEnd() {
      Dm.frxReport->ClearDataSets();
      if (Dm.clDSSel->Active()) Dm.clDSSel->Close();
    }
  } end{dm};
  dm.frxReport->LoadFromFile(file);
  // Emptied after the load, so the report ends up with just the one link added below.
  dm.frxReport->ClearDataSets();
  dm.frxDBDSSel->SetDataSet(dm.clDSSel);
  dm.frxReport->AddDataSet(dm.frxDBDSSel.get());
  const bool shown = !show || dm.frxReport->ShowReport(true);
  return shown;
}
}  // namespace

// Loads the institution anew on each call, using id -1 when there are no global settings. A failed
// load is raised as an exception with the loader's text, not returned as an empty name.
QString VantrelLpuName(TDtMdObj* dtMdObj) {
  TLPU lpu(dtMdObj);
  lpu.SetId(gGlbVar ? gGlbVar->LpuId : -1);
  if (!lpu.Load()) throw Exception(lpu.LastError());
  return lpu.LpuName();
}

// ------------------------------------------------------------ services

TRepRefUsl::TRepRefUsl(TDtMdObj* dtMdObj, const TReportPrm* prm) : FDtMdObj(dtMdObj), FPrm(prm) {}

// Works in two passes: first one row per service and current price, then the operation codes
// written into those finished rows. An error in either pass closes the queries and the table, and
// nothing is shown.
bool TRepRefUsl::Run(TDtMdVantrel& dm) {
  TfrmIndic indic(nullptr);
  indic.show();
  indic.repaint();
  TIBQuery& q = *dm.IBqryTmp;
  TIBQuery& ops = *dm.IBqryTmpDet;
  TClientDataSet& ds = *dm.clDSSel;
  try {
    VantrelClearTable(ds);
    // This list drives both the table's definition and the copy loop below. A new column must
    // therefore also be in the SELECT under the same name, or be skipped in the loop. A string of
    // size 2 stands for a yes/no flag.
    const std::pair<const char*, std::pair<TFieldType, int>> fields[] = {
        {"PRGTP_ID", {ftInteger, 0}},           {"PRGTP_NAME", {ftString, 64}},        {"OPER_CD_SET", {ftString, 420}},
        {"TPP_CD", {ftSmallint, 0}},            {"TPP_NAME", {ftString, 128}},         {"SELR_CD", {ftSmallint, 0}},
        {"SIZE_NAME_SH_MAIN", {ftString, 16}},  {"SIZE_NAME_SH_ADD", {ftString, 16}},  {"USLGRP_CD", {ftSmallint, 0}},
        {"USLTP_ID", {ftInteger, 0}},           {"USL_ID", {ftInteger, 0}},            {"USL_CD_JOIN", {ftString, 32}},
        {"USL_CD_EXT", {ftString, 20}},         {"USL_NAME_JOIN", {ftString, 320}},    {"USL_QTTY_MIN", {ftFloat, 0}},
        {"USL_QTTY_MAX", {ftFloat, 0}},         {"USL_IN_PRSSL", {ftString, 2}},       {"USL_AS_PRSSL", {ftString, 2}},
        {"USL_EXCLUDE_FOR_INOG", {ftString, 2}}, {"USL_IN_OSSID", {ftString, 2}},      {"CLCR_CD", {ftSmallint, 0}},
        {"PRSCS_PRICE", {ftFloat, 0}},          {"RGNTP_CD", {ftSmallint, 0}},         {"USLPR_PRICE", {ftFloat, 0}},
        {"USLPR_DT", {ftDateTime, 0}},          {"USL_CTGAGE_SET", {ftString, 1024}},
    };
    for (const auto& [name, t] : fields) ds.FieldDefs.Add(QString::fromLatin1(name), t.first, t.second);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
    const QDate dt = PrmToDate(FPrm->Dt);
    // Each filter begins with " AND" because it is appended straight after the date condition. A
    // blank list adds no condition, so it does not narrow the result.
    const QString filters =
        (FPrm->UslGrpIdSet.Get().trimmed().isEmpty()
             ? QString()
             : RepIdListCond(QStringLiteral(" AND (U.USLGRP_CD IN (%1))"), FPrm->IsPrmUslGrpChecked, FPrm->UslGrpIdSet.Get())) +
        (FPrm->TppIdSet.Get().trimmed().isEmpty()
             ? QString()
             : RepIdListCond(QStringLiteral(" AND (UPr.TPP_CD IN (%1))"), FPrm->IsPrmTpPayChecked, FPrm->TppIdSet.Get()));
    q.Close();
    // The price condition belongs to an INNER JOIN, so a service without a current price at this
    // institution is left out. A service with current prices for two payment types gives two rows.
    // Both texts go in through one arg call, which does not search inserted text for further
    // markers.
    q.SetSQL(QStringLiteral(
                 "SELECT U.PRGTP_ID, UPr.TPP_CD, Tpp.TPP_NAME, U.SELR_CD, SzM.SIZE_NAME_SH AS SIZE_NAME_SH_MAIN, "
                 "SzA.SIZE_NAME_SH AS SIZE_NAME_SH_ADD, U.USLGRP_CD, U.USLTP_ID, U.USL_CD AS USL_ID, U.USL_CD_JOIN, "
                 "U.USL_CD_EXT, U.USL_NAME_JOIN, U.USL_QTTY_MIN, U.USL_QTTY_MAX, U.USL_IN_PRSSL, U.USL_AS_PRSSL, "
                 "U.USL_EXCLUDE_FOR_INOG, U.USL_IN_OSSID, UPr.CLCR_CD, UPr.PRSCS_PRICE, UPr.RGNTP_CD, UPr.USLPR_PRICE, "
                 "UPr.USLPR_DT FROM USL U INNER JOIN USLPRICE UPr ON (UPr.USL_CD = U.USL_CD) AND %1 LEFT OUTER JOIN "
                 "TYPEPAY Tpp ON (Tpp.TPP_CD = UPr.TPP_CD) LEFT OUTER JOIN SIZEQTTY SzM ON (SzM.SIZE_ID = "
                 "U.SIZE_ID_MAIN) LEFT OUTER JOIN SIZEQTTY SzA ON (SzA.SIZE_ID = U.SIZE_ID_ADD) WHERE ((:DT BETWEEN "
                 "U.USL_DT_BEG AND U.USL_DT_END) OR ((U.USL_DT_BEG <= :DT) AND (U.USL_DT_END IS NULL)))%2 ORDER BY "
                 "U.USL_CD_JOIN, UPr.TPP_CD")
                 .arg(cRefUslCurrentPrice, filters));
    q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(gGlbVar ? gGlbVar->LpuId : -1);
    q.ParamByName(QStringLiteral("DT")).SetAsDate(dt);
    q.Open();
    // At least 1, so an empty result does not give the indicator a range of zero.
    indic.SetMaxValue(std::max(q.RecordCount(), 1));
    for (q.First(); !q.Eof(); q.Next()) {
      ds.Append();
      for (const auto& [name, t] : fields) {
        const QString f = QString::fromLatin1(name);
        // The statement has no such columns, so they must not be looked up in the query. The
        // program name is set right after this loop and the operation codes in the second pass.
        if (f == u"PRGTP_NAME" || f == u"OPER_CD_SET" || f == u"USL_CTGAGE_SET") continue;
        const QVariant v = q.FieldByName(f)->Value();
        // Flag columns are recognised by their size alone: 1 becomes "Да", while 0 and null become
        // an empty string. An ordinary text column of size 2 would be converted too.
        if (t.first == ftString && t.second == 2)
          ds.FieldByName(f)->SetValue(!VarIsNull(v) && v.toInt() == 1 ? QStringLiteral("Да") : QString());
        else
          ds.FieldByName(f)->SetValue(v);
      }
      // Stays empty when the lookup module is absent or the service has no program type.
      QString name;
      if (gDtMdLookup && !q.FieldByName(QStringLiteral("PRGTP_ID"))->IsNull())
        gDtMdLookup->GetPrgTpName(q.FieldByName(QStringLiteral("PRGTP_ID"))->Value(), name);
      ds.FieldByName(QStringLiteral("PRGTP_NAME"))->SetValue(name);
      ds.Post();
      indic.StepIt();
    }
    q.Close();
    // The operation codes of each service valid on the date.
    ops.Close();
    // Set once and reopened for each row with another USL_ID. Only links between service and
    // operation that are valid on the report's date count, the first and last day included.
    ops.SetSQL(QStringLiteral("SELECT DISTINCT Op.OPER_CD FROM USLOPERATION UOp INNER JOIN OPERATION Op ON (Op.OPER_ID = "
                              "UOp.OPER_ID) WHERE (UOp.USL_ID = :USL_ID) AND ((:DT BETWEEN UOp.USLOPER_DT_BEG AND "
                              "UOp.USLOPER_DT_END) OR ((UOp.USLOPER_DT_BEG <= :DT) AND (UOp.USLOPER_DT_END IS NULL))) "
                              "ORDER BY Op.OPER_CD"));
    // Goes over table rows, not distinct services, so a service with three price rows is queried
    // three times and carries the same codes on each.
    for (ds.First(); !ds.Eof(); ds.Next()) {
      ops.Close();
      ops.ParamByName(QStringLiteral("USL_ID")).SetAsInteger(ds.FieldByName(QStringLiteral("USL_ID"))->AsInteger());
      ops.ParamByName(QStringLiteral("DT")).SetAsDate(dt);
      ops.Open();
      QStringList codes;
      for (ops.First(); !ops.Eof(); ops.Next()) codes << ops.Field(0)->AsString().trimmed();
      ops.Close();
      ds.Edit();
      // Codes "A1" and "B2" become "A1, B2". The limit of 420 is the size declared for this column
      // above, and the two must change together.
      ds.FieldByName(QStringLiteral("OPER_CD_SET"))->SetValue(codes.join(QStringLiteral(", ")).left(420));
      ds.Post();
    }
    // The second pass left the table at its end, so it is set back to the first row for the
    // report.
    ds.First();
  } catch (const std::exception& e) {
    for (TIBQuery* x : {&q, &ops})
      if (x->Active()) x->Close();
    if (ds.Active()) ds.Close();
    AppHandleException(nullptr, e);
    return false;
  }
  // A local copy lets the handler capture the pointer itself instead of this object.
  TDtMdObj* dtMdObj = FDtMdObj;
  // Must stay alive until RefUslShow returns, since the report asks for its values while it is
  // shown.
  TRefUslHandler handler(*dm.frxReport, [dtMdObj](const QString& name, QVariant& value) {
    if (name == u"LPUName") value = VantrelLpuName(dtMdObj);
  });
  return RefUslShow(dm, FPrm->RepFileName.Get(), FPrm->IsShowPrmDlg);
}

// ----------------------------------------------------- service group

TRepRefUslGrp::TRepRefUslGrp(int uslGrpId, TDtMdObj* dtMdObj) : FUslGrpId(uslGrpId), FDtMdObj(dtMdObj) {}

namespace {
// SINGULAR is true for exactly one row. With two operations the join gives two rows, but both get
// a null code, so SELECT DISTINCT folds them into one. Selecting Op.OPER_CD directly would list
// such a service twice.
const QString cRefUslNomCode = QStringLiteral(
    "CAST(CASE WHEN SINGULAR (SELECT UOper2.OPER_ID FROM USLOPERATION UOper2 WHERE (UOper2.USL_ID = U.USL_CD)) THEN "
    "Op.OPER_CD ELSE NULL END AS VARCHAR(19))");
}

// The group is itself a row of USL, found by its key. An unknown key gives an empty title without
// an error. This uses the query IBqryTmpDet, which Run needs for the prices, so it must not be
// called inside Run's price loop.
QString TRepRefUslGrp::Title(TDtMdVantrel& dm) const {
  TIBQuery& q = *dm.IBqryTmpDet;
  try {
    q.Close();
    q.SetSQL(QStringLiteral("select DISTINCT U.USL_CD_JOIN, U.USL_NAME_JOIN, %1 AS USL_CD_NOM from USL U left outer join "
                            "USLOPERATION UOper ON (UOper.USL_ID = U.USL_CD) left outer join OPERATION Op ON (Op.OPER_ID "
                            "= UOper.OPER_ID) where (U.USL_CD = :USL_CD)")
                 .arg(cRefUslNomCode));
    q.ParamByName(QStringLiteral("USL_CD")).SetAsInteger(FUslGrpId);
    q.Open();
    QString title;
    if (!q.Eof()) {
      const QString nom = q.FieldByName(QStringLiteral("USL_CD_NOM"))->AsString().trimmed();
      // All three parts go in through one arg call, so a percent marker inside a service name is
      // not taken for a place to fill.
      title = QStringLiteral("Список услуг для группы: %1, %2%3")
                  .arg(q.FieldByName(QStringLiteral("USL_CD_JOIN"))->AsString().trimmed(),
                       q.FieldByName(QStringLiteral("USL_NAME_JOIN"))->AsString().trimmed(),
                       nom.isEmpty() ? QString() : QStringLiteral("(%1)").arg(nom));
    }
    q.Close();
    return title;
  } catch (const std::exception& e) {
    if (q.Active()) q.Close();
    AppHandleException(nullptr, e);
    return QString();
  }
}

// For each service of the group the detail query is reopened for its current prices, and both are
// merged into flat rows. An error while building closes everything and gives false, whereas a
// failed title only leaves the title empty and the report goes on.
bool TRepRefUslGrp::Run(TDtMdVantrel& dm, const QString& repFileName, bool show) {
  TfrmIndic indic(nullptr);
  indic.show();
  indic.repaint();
  TIBQuery& q = *dm.IBqryTmp;
  TIBQuery& prices = *dm.IBqryTmpDet;
  TClientDataSet& ds = *dm.clDSSel;
  try {
    VantrelClearTable(ds);
    ds.FieldDefs.Add(QStringLiteral("TPP_CD"), ftSmallint);
    ds.FieldDefs.Add(QStringLiteral("TPP_NAME"), ftString, 128);
    ds.FieldDefs.Add(QStringLiteral("USL_ID"), ftInteger);
    ds.FieldDefs.Add(QStringLiteral("USL_CD"), ftString, 15);
    ds.FieldDefs.Add(QStringLiteral("USL_NAME"), ftString, 160);
    ds.FieldDefs.Add(QStringLiteral("USL_CD_JOIN"), ftString, 32);
    ds.FieldDefs.Add(QStringLiteral("USL_NAME_JOIN"), ftString, 320);
    ds.FieldDefs.Add(QStringLiteral("USL_CD_NOM"), ftString, 16);
    ds.FieldDefs.Add(QStringLiteral("RGNTP_CD"), ftSmallint);
    ds.FieldDefs.Add(QStringLiteral("CLCR_CD"), ftSmallint);
    ds.FieldDefs.Add(QStringLiteral("PRSCS_PRICE"), ftFloat);
    ds.FieldDefs.Add(QStringLiteral("USLPR_PRICE"), ftFloat);
    ds.FieldDefs.Add(QStringLiteral("USLPR_DT"), ftDateTime);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
    q.Close();
    // Takes the direct children of the group and only those without an end date; a service with
    // any end date, even a future one, is left out.
    q.SetSQL(QStringLiteral("SELECT DISTINCT U.USL_CD AS USL_KEY, U.USL_CDE, U.USL_NAME, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
                            "%1 AS USL_CD_NOM FROM USL U LEFT OUTER JOIN USLOPERATION UOper ON (UOper.USL_ID = U.USL_CD) "
                            "LEFT OUTER JOIN OPERATION Op ON (Op.OPER_ID = UOper.OPER_ID) WHERE (U.USL_ID_PAR = :USL_ID) "
                            "AND (U.USL_DT_END IS NULL) ORDER BY U.USL_CD_JOIN")
                 .arg(cRefUslNomCode));
    q.ParamByName(QStringLiteral("USL_ID")).SetAsInteger(FUslGrpId);
    q.Open();
    prices.Close();
    prices.SetSQL(QStringLiteral("SELECT UPr.USLPR_DT, UPr.CLCR_CD, UPr.RGNTP_CD, UPr.USLPR_PRICE, UPr.PRSCS_PRICE, "
                                 "UPr.TPP_CD, Tpp.TPP_NAME FROM USLPRICE UPr LEFT OUTER JOIN TYPEPAY Tpp ON (Tpp.TPP_CD = "
                                 "UPr.TPP_CD) WHERE (UPr.USL_CD = :USL_CD) AND ") +
                  cRefUslCurrentPrice + QStringLiteral(" ORDER BY UPr.TPP_CD, UPr.RGNTP_CD"));
    // Starts as an invalid value, so the first service counts as new. If consecutive rows had the
    // same key, the service's columns would not be repeated.
    QVariant lastKey;
    for (q.First(); !q.Eof(); q.Next()) {
      const QVariant key = q.FieldByName(QStringLiteral("USL_KEY"))->Value();
      prices.Close();
      prices.ParamByName(QStringLiteral("USL_CD")).SetAsVariant(key);
      prices.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(gGlbVar ? gGlbVar->LpuId : -1);
      prices.Open();
      // One row per current price (a service without price gets one row);
      // the service's columns on its first row only.
      bool first = true;
      // The test stands at the end so that a service without prices still gets its row. Three
      // prices give three rows, the first with service and price columns and the other two with
      // price columns only.
      do {
        ds.Append();
        if (first && key != lastKey) {
          // Cut to the 15 characters declared for the column above; the code and name below are
          // cut to their sizes likewise.
          ds.FieldByName(QStringLiteral("USL_CD"))->SetValue(q.FieldByName(QStringLiteral("USL_CDE"))->AsString().left(15));
          ds.FieldByName(QStringLiteral("USL_CD_NOM"))
              ->SetValue(q.FieldByName(QStringLiteral("USL_CD_NOM"))->AsString().left(16));
          ds.FieldByName(QStringLiteral("USL_NAME"))->SetValue(q.FieldByName(QStringLiteral("USL_NAME"))->AsString().left(160));
          ds.FieldByName(QStringLiteral("USL_CD_JOIN"))->SetValue(q.FieldByName(QStringLiteral("USL_CD_JOIN"))->Value());
          ds.FieldByName(QStringLiteral("USL_NAME_JOIN"))->SetValue(q.FieldByName(QStringLiteral("USL_NAME_JOIN"))->Value());
        }
        if (!prices.Eof()) {
          for (const char* f : {"TPP_NAME", "RGNTP_CD", "CLCR_CD", "PRSCS_PRICE", "USLPR_PRICE", "USLPR_DT"})
            ds.FieldByName(QString::fromLatin1(f))->SetValue(prices.FieldByName(QString::fromLatin1(f))->Value());
          // Moves on before the loop test, so Eof after the last price ends the loop. Without
          // prices Eof is already true and one pass is made.
          prices.Next();
        }
        ds.Post();
        first = false;
      } while (!prices.Eof());
      prices.Close();
      lastKey = key;
    }
    q.Close();
    ds.First();
  } catch (const std::exception& e) {
    for (TIBQuery* x : {&q, &prices})
      if (x->Active()) x->Close();
    if (ds.Active()) ds.Close();
    AppHandleException(nullptr, e);
    return false;
  }
  // Read once here, after the price loop has finished with the shared detail query, and captured
  // by value for the handler.
  const QString title = Title(dm);
  TDtMdObj* dtMdObj = FDtMdObj;
  TRefUslHandler handler(*dm.frxReport, [dtMdObj, title](const QString& name, QVariant& value) {
    if (name == u"LPUName") value = VantrelLpuName(dtMdObj);
    if (name == u"RepTitle") value = title;
  });
  return RefUslShow(dm, repFileName, show);
}
