/*
 * Loads the cases of one request into in-memory datasets, sorts them by result code, counts them
 * and hands everything to a report that the caller supplies. Execute drives it: BuildDataSets
 * fills the datasets, then the report template is loaded, linked to them and optionally shown, and
 * the linked datasets are closed again. All SQL goes through the caller's single query object, so
 * each result is copied into a client dataset before the next statement runs. The counters collect
 * in two maps while the rows are walked and become one header row at the end.
 */
#include "RepRqstActItm.h"

#include "AppHandlers.h"
#include "AppProc.h"
#include "ClientDataSet.h"
#include "DTools2Date.h"
#include "DTools2Text.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "RepDataLink.h"
#include "RepReport.h"
#include "VarUtils.h"

#include <QStringList>
#include <vector>

namespace {
// The counters of the act in their order; each is followed by its women's twin.
QStringList rqstActCounters() {
  // There are 20 names, 8 here and 12 from the loop, which give 40 header fields with the women's
  // twins. A name passed to Count has to be in this list, because BuildDataSets later looks up a
  // header field for each counted name.
  QStringList names{"PRS_CNT_1", "PRS_CNT_2", "PRS_CNT_3", "PRS_CNT_4", "PRS_CNT_5", "PRS_CNT_6", "PRS_CNT_7",
                    "PRS_CNT_7_1"};
  // Numbers 1 to 3 of this group count the result codes 1 to 3, and numbers 4 to 12 count the
  // attributes 1 to 9, shifted by 3.
  for (int i = 1; i <= 12; ++i) names << QStringLiteral("PRS_CNT_8_%1").arg(i);
  return names;
}

// The copy of each result code: completed, unfit, not finished, refused or none.
enum { rqstActPrsSl, rqstActEmpty, rqstActNotBeg, rqstActNotEnd, rqstActPrfNotTemp, rqstActPrfNotConst };

const char* const rqstActNameIndex = "PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC";
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the types
// held by its unique_ptr members, and destroying those needs the complete types. The links are
// declared after the datasets, so they are destroyed before the datasets they point to.
TRepRqstActItm::TRepRqstActItm() {
  for (auto* ds : {&clDSMain, &clDSHdr, &clDSPrsSl, &clDSPrsSlEmpty, &clDSPrsSlNotBeg, &clDSPrsSlNotEnd,
                   &clDSPrsSlPrfNotTemp, &clDSPrsSlPrfNotConst, &clDSPrsSlAttr, &clDSDgns})
    *ds = std::make_unique<TClientDataSet>();
  const std::pair<std::unique_ptr<TfrxDBDataset>*, const char*> links[] = {
      {&frxDBDataSetHdr, "frxDBDataSetHdr"},
      {&frxDBDataSetPrsSl, "frxDBDataSetPrsSl"},
      {&frxDBDataSetPrsSlEmpty, "frxDBDataSetPrsSlEmpty"},
      {&frxDBDataSetPrsSlNotBeg, "frxDBDataSetPrsSlNotBeg"},
      {&frxDBDataSetPrsSlNotEnd, "frxDBDataSetPrsSlNotEnd"},
      {&frxDBDataSetPrsSlPrfNotTemp, "frxDBDataSetPrsSlPrfNotTemp"},
      {&frxDBDataSetPrsSlPrfNotConst, "frxDBDataSetPrsSlPrfNotConst"},
      {&frxDBDataSetPrsSlAttr, "frxDBDataSetPrsSlAttr"},
      {&frxDBDataSetDgns, "frxDBDataSetDgns"}};
  for (const auto& [link, name] : links) *link = std::make_unique<TfrxDBDataset>(QLatin1String(name));
}

TRepRqstActItm::~TRepRqstActItm() {
  for (auto* ds : {&clDSMain, &clDSHdr, &clDSPrsSl, &clDSPrsSlEmpty, &clDSPrsSlNotBeg, &clDSPrsSlNotEnd,
                   &clDSPrsSlPrfNotTemp, &clDSPrsSlPrfNotConst, &clDSPrsSlAttr, &clDSDgns})
    if ((*ds)->Active()) (*ds)->Close();
}

// Closes the query first, so every call discards the rows of the previous one. A caller that still
// needs them must have copied them, and no loop over Query may call a helper that comes through
// here.
void TRepRqstActItm::OpenQuery(const QString& sql, const std::vector<std::pair<QString, QVariant>>& binds) {
  Query->Close();
  Query->SetSQL(sql);
  for (const auto& [name, value] : binds) Query->ParamByName(name).SetAsVariant(value);
  Query->Open();
}

// Returns false before the template is loaded if building fails. With show off, the datasets are
// built and linked, nothing is displayed and the result is true.
bool TRepRqstActItm::Execute(const QString& repFileName, TfrxReport* report, TIBQuery* query, int rqstId, bool show) {
  Query = query;
  RqstId = rqstId;
  report->OnGetValue = [this](const QString& name, QVariant& value) {
    if (name == u"RepTitle") value = ActText;
  };
  // The handler captures this, while the report belongs to the caller and may live longer. The
  // guard's destructor clears the handler on every way out, including the early return and an
  // exception. A handler the caller had set before is replaced and not restored.
  struct TUnhook {
    TfrxReport* Report;
    ~TUnhook() { Report->OnGetValue = nullptr; }
  } unhook{report};
  if (!BuildDataSets(rqstId)) return false;
  report->LoadFromFile(repFileName);
  report->ClearDataSets();
  // The header dataset is linked here but has no entry in the band table below, since it holds a
  // single row. clDSMain is missing because it is only a working set that BuildDataSets closes
  // itself.
  const std::pair<TfrxDBDataset*, TClientDataSet*> links[] = {
      {frxDBDataSetHdr.get(), clDSHdr.get()},
      {frxDBDataSetPrsSl.get(), clDSPrsSl.get()},
      {frxDBDataSetPrsSlNotBeg.get(), clDSPrsSlNotBeg.get()},
      {frxDBDataSetPrsSlNotEnd.get(), clDSPrsSlNotEnd.get()},
      {frxDBDataSetPrsSlEmpty.get(), clDSPrsSlEmpty.get()},
      {frxDBDataSetDgns.get(), clDSDgns.get()},
      {frxDBDataSetPrsSlPrfNotTemp.get(), clDSPrsSlPrfNotTemp.get()},
      {frxDBDataSetPrsSlPrfNotConst.get(), clDSPrsSlPrfNotConst.get()},
      {frxDBDataSetPrsSlAttr.get(), clDSPrsSlAttr.get()}};
  for (const auto& [link, ds] : links) {
    // The report gets plain pointers, and the links and datasets stay owned by this object.
    link->SetDataSet(ds);
    report->AddDataSet(link);
  }
  if (report->FindPage(QStringLiteral("Page")) && show) {
    const std::pair<const char*, TfrxDBDataset*> bands[] = {
        {"MasterData", frxDBDataSetPrsSl.get()},
        {"MasterDataEmpty", frxDBDataSetPrsSlEmpty.get()},
        {"MasterDataNotBeg", frxDBDataSetPrsSlNotBeg.get()},
        {"MasterDataNotEnd", frxDBDataSetPrsSlNotEnd.get()},
        {"MasterDataDgns", frxDBDataSetDgns.get()},
        {"MasterDataPrfNotTemp", frxDBDataSetPrsSlPrfNotTemp.get()},
        {"MasterDataPrfNotConst", frxDBDataSetPrsSlPrfNotConst.get()},
        {"MasterDataAttr", frxDBDataSetPrsSlAttr.get()}};
    // A band that the template lacks is skipped, so a template may leave out sections. A band
    // added to a template under a new name needs an entry in this table to be bound here.
    for (const auto& [name, link] : bands)
      if (TfrxBand* band = report->FindBand(QLatin1String(name))) band->DataSetName = link->UserName();
  }
  const bool shown = !show || report->ShowReport(true);
  for (const auto& [link, ds] : links)
    if (ds->Active()) ds->Close();
  return shown;
}

// Values are matched by position and not by name, so both datasets must have the same column
// order. The callers ensure this by creating the target with CreateDataSetLike from the source. If
// the field counts differ, the surplus columns are left alone.
void TRepRqstActItm::CopyRow(TDataSet* source, TClientDataSet* target) {
  target->Append();
  for (int i = 0; i < source->FieldCount() && i < target->FieldCount(); ++i)
    target->Field(i)->SetValue(source->Field(i)->Value());
  target->Post();
}

// Takes the first row of a result that has no ORDER BY, so when the closed services of a case lead
// to several codes, which one is returned is up to the server. Without a row the value is Null.
QVariant TRepRqstActItm::GetGrpZdCd(int prsSlId) {
  OpenQuery(QStringLiteral("SELECT G.GRPZD_CD FROM VISITUSL VisUsl INNER JOIN VISITMED VisMed ON (VisMed.VISMD_CD = "
                           "VisUsl.VISMD_CD) INNER JOIN GRPZD G ON (G.GRPZD_ID = VisMed.GRPZD_ID) WHERE (VisUsl.PRSSL_ID "
                           "= :PRSSL_ID) AND (VisUsl.PRSSL_CLOSED = 1)"),
            {{QStringLiteral("PRSSL_ID"), prsSlId}});
  const QVariant v = Query->Eof() ? QVariant() : Query->Field(0)->Value();
  Query->Close();
  return VarIsClear(v) ? QVariant() : v;
}

// With width 64 and codes of 5 characters, the first takes 5 and each further one 7, so nine codes
// give 61 characters and a tenth, at 68, ends the list. Later shorter codes are not tried after
// that. A first code that is itself too long gives an empty string, not Null.
QVariant TRepRqstActItm::DsList(const QStringList& codes, int width) {
  if (codes.isEmpty()) return QVariant();
  QString text;
  for (const QString& cd : codes) {
    const QString next = text.isEmpty() ? cd : text + QStringLiteral(", ") + cd;
    if (next.size() > width) break;  // the list ends after the last whole code that fits
    text = next;
  }
  return text;
}

// The condition is pasted into the SQL text, so it must be a constant from the code, as in the two
// callers below. DISTINCT reduces a diagnosis repeated over several visits to one entry, and the
// order is that of the stored code before dotting.
QVariant TRepRqstActItm::DsSet(int prsSlId, const QString& cond) {
  OpenQuery(QStringLiteral("SELECT DISTINCT VisDS.DSUN_CD FROM VISITUSL VisUsl INNER JOIN VISITDS VisDS ON "
                           "(VisDS.VISUSL_ID = VisUsl.VISUSL_ID) WHERE (VisUsl.PRSSL_ID = :PRSSL_ID) AND %1 ORDER BY 1")
                .arg(cond),
            {{QStringLiteral("PRSSL_ID"), prsSlId}});
  QStringList codes;
  for (; !Query->Eof(); Query->Next()) codes << DgnsCdDotted(VarToStr(Query->Field(0)->Value()).trimmed());
  Query->Close();
  // The limit equals the VARCHAR(64) of the DSUN_CD_MAIN_SET and DSUN_CD_FIRST_SET columns in the
  // main SELECT, so the two have to change together.
  return DsList(codes, 64);
}

QVariant TRepRqstActItm::GetDsMainSet(int prsSlId) { return DsSet(prsSlId, QStringLiteral("(VisDS.DSTP_CD = 1)")); }

QVariant TRepRqstActItm::GetDsFirstSet(int prsSlId) { return DsSet(prsSlId, QStringLiteral("(VisDS.DSCH_CD IN (1, 2))")); }

// The caller's list is emptied first, so one list can serve all cases in turn. A Null attribute
// becomes 0, which the caller's range test 3 to 9 drops.
void TRepRqstActItm::GetPrsSlAttrLst(int prsSlId, QList<int>& list) {
  list.clear();
  OpenQuery(QStringLiteral("SELECT PRSSLATTR_ID FROM PERSSLUCHATTR WHERE PRSSL_ID = :PRSSL_ID"),
            {{QStringLiteral("PRSSL_ID"), prsSlId}});
  for (; !Query->Eof(); Query->Next()) list << VarToIntDef(Query->Field(0)->Value(), 0);
  Query->Close();
}

// The map creates a missing counter at 0 before the increment. A woman is counted in both maps
// under the same name, and the "_WMN" suffix is added only when the header row is written.
void TRepRqstActItm::Count(const QString& name, bool woman) {
  ++FCnt[name];
  if (woman) ++FCntWmn[name];
}

bool TRepRqstActItm::BuildDataSets(int rqstId) {
  TfrmIndic indic(nullptr);
  indic.SetMaxValue(3);
  indic.show();
  try {
    // Without this a second build on the same object would add to the old counts.
    FCnt.clear();
    FCntWmn.clear();
    const QStringList counters = rqstActCounters();
    clDSHdr->Close();
    clDSHdr->FieldDefs.Clear();
    for (const QString& c : counters) {
      // PRS_CNT_5 is a percentage, so it and its twin need a fractional type, while the rest are
      // whole counts.
      const TFieldType tp = c == u"PRS_CNT_5" ? ftFloat : ftInteger;
      clDSHdr->FieldDefs.Add(c, tp, 0);
      clDSHdr->FieldDefs.Add(c + QStringLiteral("_WMN"), tp, 0);
    }
    clDSHdr->CreateDataSet();
    clDSHdr->SetLogChanges(false);
    const std::vector<std::pair<QString, QVariant>> rqstBind{{QStringLiteral("RQST_ID"), rqstId}};
    // The act text, read by the request itself so that it holds without cases.
    OpenQuery(QStringLiteral("SELECT RQST_NMB, RQST_DT FROM REQUEST WHERE RQST_ID = :RQST_ID"), rqstBind);
    const QVariant nmb = Query->Eof() ? QVariant() : Query->Field(0)->Value();
    const QVariant dt = Query->Eof() ? QVariant() : Query->Field(1)->Value();
    Query->Close();
    ActText = QStringLiteral("Данные для заключительного акта (заявка № %1 от %2)")
                  .arg(VarToStr(nmb), VarIsClear(dt) ? QString() : DateToStr(dt.toDate()));
    // The cases of the request with their patient, request, status and work sets.
    QString flags;
    // These columns are selected as typed NULLs to reserve places in the local copy, where the
    // loop below puts "*". Only results 1 to 4 and attributes 3 to 9 have one, and the range tests
    // in that loop must match these bounds.
    for (int i = 1; i <= 4; ++i) flags += QStringLiteral(", CAST(NULL AS CHAR(1)) AS RSLTSLPRF_ID_%1").arg(i);
    for (int i = 3; i <= 9; ++i) flags += QStringLiteral(", CAST(NULL AS CHAR(1)) AS PRSSLATTR_ID_%1").arg(i);
    SqlText = QStringLiteral(
                  "SELECT PrsSl.PRSSL_ID, PrsSl.PRS_CD, PrsSl.PRSSL_DT_CREATE, PrsSl.PRSSL_DT_BEG, PrsSl.PRSSL_DT_END, "
                  "PrsSl.DSUN_CD, PrsSl.FCTHRMSET_ID, PrsSl.WRKKNDSET_ID, PrsSl.RSLTSLPRF_ID, PrsSl.CSFL_ID, "
                  "Rqst.RQST_NMB, Rqst.RQST_DT, Rqst.RQST_JOB_NAME, Rqst.RQST_DESCR, H.PRS_SURNAME, H.PRS_NAME, "
                  "H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, Prfs.PRFS_CD, Prfs.PRFS_NAME, FctHrm.WRKENVSET_CD AS "
                  "FCTHRMSET_CD, WrkKnd.WRKENVSET_CD AS WRKKNDSET_CD, Podr.JOB_NAME AS RQSTP_NAME, Csfl.CSFL_NAME, "
                  "CAST(NULL AS VARCHAR(8)) AS GRPZD_CD, CAST(NULL AS VARCHAR(64)) AS DSUN_CD_MAIN_SET, CAST(NULL AS "
                  "VARCHAR(64)) AS DSUN_CD_FIRST_SET%1 FROM PERSSLUCH PrsSl INNER JOIN REQUEST Rqst ON (Rqst.RQST_ID = "
                  "PrsSl.RQST_ID) INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) LEFT OUTER JOIN "
                  "GET_PERSHIST(PrsSl.PRS_CD, PrsSl.PRSSL_DT_BEG) H ON (H.PRS_ID_OUT = PrsSl.PRS_CD) LEFT OUTER JOIN JOB "
                  "Podr ON (Podr.JOB_ID = PrsSl.JOBPODR_ID) LEFT OUTER JOIN GET_PRSSCST_ID(PrsSl.PRS_CD, "
                  "CAST(PrsSl.PRSSL_DT_CREATE AS DATE)) ScSt ON (ScSt.PRS_ID_OUT = PrsSl.PRS_CD) LEFT OUTER JOIN PROFESS "
                  "Prfs ON (Prfs.PRFS_ID = ScSt.PRFS_ID) LEFT OUTER JOIN GET_WORKENVSET_DESCR(PrsSl.FCTHRMSET_ID) FctHrm "
                  "ON (FctHrm.WRKENVSET_ID_OUT = PrsSl.FCTHRMSET_ID) LEFT OUTER JOIN "
                  "GET_WORKENVSET_DESCR(PrsSl.WRKKNDSET_ID) WrkKnd ON (WrkKnd.WRKENVSET_ID_OUT = PrsSl.WRKKNDSET_ID) "
                  "LEFT OUTER JOIN CAUSEFAIL Csfl ON (Csfl.CSFL_ID = PrsSl.CSFL_ID) WHERE PrsSl.RQST_ID = :RQST_ID "
                  "ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC")
                  .arg(flags);
    OpenQuery(SqlText, rqstBind);
    ClearFieldsRequired(Query);
    clDSMain->Close();
    clDSMain->FieldDefs.Clear();
    // The rows must be held locally before the loop, because GetGrpZdCd, DsSet and GetPrsSlAttrLst
    // reuse Query for each case.
    clDSMain->LoadFromDataSet(Query);
    clDSMain->SetLogChanges(false);
    Query->Close();
    TClientDataSet* const copies[] = {clDSPrsSl.get(),      clDSPrsSlEmpty.get(),      clDSPrsSlNotBeg.get(),
                                      clDSPrsSlNotEnd.get(), clDSPrsSlPrfNotTemp.get(), clDSPrsSlPrfNotConst.get()};
    for (TClientDataSet* c : copies) {
      c->Close();
      // The copies are filled without an index, and the sort order is set once after the loop.
      // Each takes its structure from clDSMain, which lets CopyRow work by position.
      c->SetIndexFieldNames(QString());
      c->CreateDataSetLike(*clDSMain);
      c->SetLogChanges(false);
    }
    QList<int> attrs;
    for (clDSMain->First(); !clDSMain->Eof(); clDSMain->Next()) {
      const int prsSlId = clDSMain->FieldByName(QStringLiteral("PRSSL_ID"))->AsInteger();
      const QVariant rsltV = clDSMain->FieldValue(QStringLiteral("RSLTSLPRF_ID"));
      // A Null result becomes 0 and ends in the default branch, together with any code outside 1
      // to 5.
      const int rslt = VarIsClear(rsltV) ? 0 : rsltV.toInt();
      const bool woman = VarToStr(clDSMain->FieldValue(QStringLiteral("PRS_SEX"))).trimmed() == u"Ж";
      const QVariant grpZd = GetGrpZdCd(prsSlId), dsMain = GetDsMainSet(prsSlId), dsFirst = GetDsFirstSet(prsSlId);
      GetPrsSlAttrLst(prsSlId, attrs);
      clDSMain->Edit();
      clDSMain->FieldByName(QStringLiteral("GRPZD_CD"))->SetValue(grpZd);
      clDSMain->FieldByName(QStringLiteral("DSUN_CD_MAIN_SET"))->SetValue(dsMain);
      clDSMain->FieldByName(QStringLiteral("DSUN_CD_FIRST_SET"))->SetValue(dsFirst);
      if (rslt >= 1 && rslt <= 4)
        clDSMain->FieldByName(QStringLiteral("RSLTSLPRF_ID_%1").arg(rslt))->SetValue(QStringLiteral("*"));
      for (int a : attrs)
        if (a >= 3 && a <= 9) clDSMain->FieldByName(QStringLiteral("PRSSLATTR_ID_%1").arg(a))->SetValue(QStringLiteral("*"));
      // The marks and lists are posted before the row is copied, so every copy carries them.
      clDSMain->Post();
      // Results 2 and 3 are copied twice, once into the common list with result 1 and once into a
      // list of their own. The printed lists therefore overlap, and adding up their rows would
      // count these cases double.
      switch (rslt) {
        case 1: CopyRow(clDSMain.get(), clDSPrsSl.get()); break;
        case 2:
          CopyRow(clDSMain.get(), clDSPrsSl.get());
          CopyRow(clDSMain.get(), clDSPrsSlPrfNotTemp.get());
          break;
        case 3:
          CopyRow(clDSMain.get(), clDSPrsSl.get());
          CopyRow(clDSMain.get(), clDSPrsSlPrfNotConst.get());
          break;
        case 4: CopyRow(clDSMain.get(), clDSPrsSlNotEnd.get()); break;
        case 5: CopyRow(clDSMain.get(), clDSPrsSlNotBeg.get()); break;
        default: CopyRow(clDSMain.get(), clDSPrsSlEmpty.get()); break;
      }
      // These three rise with every case, so they are always equal here. PRS_CNT_3 is the base of
      // the percentage below.
      for (const char* c : {"PRS_CNT_1", "PRS_CNT_2", "PRS_CNT_3"}) Count(QLatin1String(c), woman);
      // Each case raises exactly one of PRS_CNT_4, PRS_CNT_6, PRS_CNT_7 and PRS_CNT_7_1, so
      // together they add up to PRS_CNT_3. Result 2, for example, raises PRS_CNT_4 and
      // PRS_CNT_8_2.
      if (rslt >= 1 && rslt <= 3) {
        Count(QStringLiteral("PRS_CNT_4"), woman);
        Count(QStringLiteral("PRS_CNT_8_%1").arg(rslt), woman);
      } else if (rslt == 4) {
        Count(QStringLiteral("PRS_CNT_6"), woman);
      } else if (rslt == 5) {
        Count(QStringLiteral("PRS_CNT_7"), woman);
      } else {
        Count(QStringLiteral("PRS_CNT_7_1"), woman);
      }
    }
    for (TClientDataSet* c : copies) {
      // The list for result 5 is ordered by CSFL_ID first, which keeps cases with the same cause
      // together, and by name within it.
      c->SetIndexFieldNames(c == clDSPrsSlNotBeg.get() ? QStringLiteral("CSFL_ID;PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC")
                                                       : QLatin1String(rqstActNameIndex));
      c->First();
    }
    clDSMain->Close();
    indic.StepIt();
    // The attributes of the completed cases.
    const QString completed = QStringLiteral("(PrsSl.RQST_ID = :RQST_ID) AND (PrsSl.PRSSL_DT_END IS NOT NULL) AND "
                                             "(PrsSl.RSLTSLPRF_ID IN (1, 2, 3))");
    OpenQuery(QStringLiteral(
                  "SELECT PrsSl.PRSSL_ID, PrsSl.PRS_CD, PrsSl.PRSSL_DT_CREATE, PrsSl.PRSSL_DT_PRSCRD_BEG, "
                  "PrsSl.PRSSL_DT_PRSCRD_END, PrsSl.PRSSL_DT_BEG, PrsSl.PRSSL_DT_END, PrsSl.DSUN_CD, PrsSl.FCTHRMSET_ID, "
                  "PrsSl.WRKKNDSET_ID, PrsSl.RSLTSLPRF_ID, Rqst.RQST_NMB, Rqst.RQST_DT, Rqst.RQST_JOB_NAME, "
                  "Rqst.RQST_DESCR, H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, "
                  "Prfs.PRFS_CD, Prfs.PRFS_NAME, FctHrm.WRKENVSET_DESCR AS FCTHRMSET_DESCR, WrkKnd.WRKENVSET_DESCR AS "
                  "WRKKNDSET_DESCR, Attr.PRSSLATTR_ID FROM PERSSLUCH PrsSl INNER JOIN PERSSLUCHATTR Attr ON "
                  "(Attr.PRSSL_ID = PrsSl.PRSSL_ID) INNER JOIN REQUEST Rqst ON (Rqst.RQST_ID = PrsSl.RQST_ID) INNER "
                  "JOIN PERSON Prs ON (Prs.PRS_CD = PrsSl.PRS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsSl.PRS_CD, "
                  "PrsSl.PRSSL_DT_BEG) H ON (H.PRS_ID_OUT = PrsSl.PRS_CD) LEFT OUTER JOIN GET_PRSSCST_ID(PrsSl.PRS_CD, "
                  "CAST(PrsSl.PRSSL_DT_CREATE AS DATE)) ScSt ON (ScSt.PRS_ID_OUT = PrsSl.PRS_CD) LEFT OUTER JOIN "
                  "PROFESS Prfs ON (Prfs.PRFS_ID = ScSt.PRFS_ID) LEFT OUTER JOIN GET_WORKENVSET_DESCR(PrsSl.FCTHRMSET_ID) "
                  "FctHrm ON (FctHrm.WRKENVSET_ID_OUT = PrsSl.FCTHRMSET_ID) LEFT OUTER JOIN "
                  "GET_WORKENVSET_DESCR(PrsSl.WRKKNDSET_ID) WrkKnd ON (WrkKnd.WRKENVSET_ID_OUT = PrsSl.WRKKNDSET_ID) "
                  "WHERE ") +
                  completed + QStringLiteral(" ORDER BY H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC"),
              rqstBind);
    ClearFieldsRequired(Query);
    // The inner join gives one row per attribute, so a case with three attributes comes three
    // times and raises three different counters.
    TClientDataSet attrRows;
    attrRows.LoadFromDataSet(Query);
    Query->Close();
    clDSPrsSlAttr->Close();
    clDSPrsSlAttr->CreateDataSetLike(attrRows);
    clDSPrsSlAttr->SetLogChanges(false);
    for (attrRows.First(); !attrRows.Eof(); attrRows.Next()) {
      const int a = VarToIntDef(attrRows.FieldValue(QStringLiteral("PRSSLATTR_ID")), 0);
      const bool woman = VarToStr(attrRows.FieldValue(QStringLiteral("PRS_SEX"))).trimmed() == u"Ж";
      // Attribute 2 raises PRS_CNT_8_5, for example. It is also the only attribute whose rows go
      // to the printed list, which keeps the name order of the query because no index is set.
      if (a >= 1 && a <= 9) Count(QStringLiteral("PRS_CNT_8_%1").arg(a + 3), woman);
      if (a == 2) CopyRow(&attrRows, clDSPrsSlAttr.get());
    }
    clDSPrsSlAttr->First();
    indic.StepIt();
    // The persons per diagnosis of character 2 of the completed cases.
    OpenQuery(QStringLiteral("SELECT DISTINCT Ds.DS_CD_JOIN, Ds.DS_NAME_JOIN, PrsSl.PRS_CD, CAST(NULL AS INTEGER) AS "
                             "PRS_CNT FROM PERSSLUCH PrsSl INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = "
                             "PrsSl.PRSSL_ID) INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) INNER JOIN "
                             "DIAGNS Ds ON (Ds.DSUN_CD = VisDS.DSUN_CD) WHERE ") +
                  completed + QStringLiteral(" AND (VisDS.DSCH_CD = 2) ORDER BY 1"),
              rqstBind);
    ClearFieldsRequired(Query);
    TClientDataSet dgnsRows;
    dgnsRows.LoadFromDataSet(Query);
    Query->Close();
    clDSDgns->Close();
    clDSDgns->SetIndexFieldNames(QString());
    clDSDgns->CreateDataSetLike(dgnsRows);
    clDSDgns->SetLogChanges(false);
    // DISTINCT includes PRS_CD, so a person with the same diagnosis from several visits yields one
    // row and counting rows counts persons. The first row of each code becomes the printed line,
    // and the map gathers the number.
    std::map<QString, int> persons;
    std::vector<QString> order;
    for (dgnsRows.First(); !dgnsRows.Eof(); dgnsRows.Next()) {
      const QString cd = VarToStr(dgnsRows.FieldValue(QStringLiteral("DS_CD_JOIN")));
      if (persons.count(cd) == 0) {
        order.push_back(cd);
        CopyRow(&dgnsRows, clDSDgns.get());
      }
      ++persons[cd];
    }
    // A second pass is needed because the number for a code is final only after all rows are read.
    // Three persons with one code give one line with PRS_CNT 3.
    for (clDSDgns->First(); !clDSDgns->Eof(); clDSDgns->Next()) {
      clDSDgns->Edit();
      clDSDgns->FieldByName(QStringLiteral("PRS_CNT"))
          ->SetValue(persons[VarToStr(clDSDgns->FieldValue(QStringLiteral("DS_CD_JOIN")))]);
      clDSDgns->Post();
    }
    clDSDgns->SetIndexFieldNames(QStringLiteral("DS_CD_JOIN"));
    clDSDgns->First();
    indic.StepIt();
    // The counters row: counted ones and the percentage of completed cases.
    clDSHdr->Append();
    // Only counters that were raised are in the maps, so the field of a counter that never
    // occurred stays Null and is not set to 0.
    for (const auto& [name, n] : FCnt) clDSHdr->FieldByName(name)->SetValue(n);
    for (const auto& [name, n] : FCntWmn) clDSHdr->FieldByName(name + QStringLiteral("_WMN"))->SetValue(n);
    // With 8 cases of which 6 have result 1, 2 or 3 this gives 75.0. The women's share is taken
    // from women's cases only, and a base of zero gives 0.0 without dividing.
    const auto pct = [](const std::map<QString, int>& c) {
      const auto all = c.find(QStringLiteral("PRS_CNT_3")), done = c.find(QStringLiteral("PRS_CNT_4"));
      const int n3 = all == c.end() ? 0 : all->second, n4 = done == c.end() ? 0 : done->second;
      return n3 ? double(n4) / double(n3) * 100.0 : 0.0;
    };
    clDSHdr->FieldByName(QStringLiteral("PRS_CNT_5"))->SetValue(pct(FCnt));
    clDSHdr->FieldByName(QStringLiteral("PRS_CNT_5_WMN"))->SetValue(pct(FCntWmn));
    clDSHdr->Post();
    clDSHdr->First();
    return true;
  } catch (const std::exception& e) {
    // The query belongs to the caller, so it is not left open after a failure. The exception is
    // reported here, and Execute sees only the false.
    if (Query->Active()) Query->Close();
    AppHandleException(nullptr, e);
    return false;
  }
}
