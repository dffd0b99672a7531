#include "RepF34.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "RepBase.h"
#include "RepDataLink.h"
#include "RepObjects.h"
#include "RepReport.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "VantrelRowFile.h"
#include "VarUtils.h"

namespace {
// The codes that count in each row of table 2500, as "low..high" or exact.
const char* const cF34Codes2500[] = {
    "A50..A539999", "A540..A549", "A560..A564, A568", "A590, A598, A599", "A600, A601, A609",
    "A630",         "B350",       "B354",             "B351..B353",       "B86",
};

const std::vector<TVantrelRanges>& F34Ranges2500() {
  static const std::vector<TVantrelRanges> ranges = [] {
    std::vector<TVantrelRanges> r;
    for (const char* c : cF34Codes2500) r.push_back(VantrelExplicitRanges(QString::fromLatin1(c)));
    return r;
  }();
  return ranges;
}

void F34SetCnt(TClientDataSet& ds, const QString& field, int add) {
  TField* f = ds.FieldByName(field);
  f->SetValue(VarToStr(f->Value()).toInt() + add);
}

QString F34CntName(int n) { return QStringLiteral("CNT_%1").arg(n, 2, 10, QLatin1Char('0')); }

// The progress window of one build, freed however the build ends.
std::unique_ptr<TfrmIndic> F34Indic() {
  auto indic = std::make_unique<TfrmIndic>(nullptr);
  indic->show();
  indic->repaint();
  return indic;
}
}  // namespace

const std::vector<TF34Row>& F34Rows2200() {
  static const std::vector<TF34Row> rows{
      {"01", "A50-A53", "Сифилис - все формы"},
      {"02", "A50.0-A50.9", "  из них: врожденный сифилис"},
      {"03", "A51.0-A51.9", "  ранний сифилис"},
      {"04", "A51.0-A51.2", "  первичный"},
      {"05", "A51.3, A51.4", "  вторичный"},
      {"06", "A51.5", "  ранний скрытый"},
      {"07", "A52.0-A52.9", "  поздний сифилис"},
      {"08", "A53.0-A53.9", "  другие неуточненные формы сифилиса"},
      {"09", "A54.0-A54.9", "Гонококковая инфекция"},
      {"10", "A56.0-A56.4, A56.8", "Хламидийные инфекции"},
      {"11", "A59.0,A59.8,A59.9 ", "Трихомоноз"},
      {"12", "A60.0, A60.1, A60.9", "Аногенитальная герпетическая инфекция"},
      {"13", "A63.0", "Аногенитальные (венерические) бородавки"},
      {"14", "B35.0", "Микроспория"},
      {"15", "B35.4", "Трихофития"},
      {"16", "B35.1-B35.3", "Микозы стоп и кистей"},
      {"17", "B86", "Чесотка"},
  };
  return rows;
}

const std::vector<TF34Row>& F34Rows2500() {
  static const std::vector<TF34Row> rows{
      {"01", "A50-A53", "Сифилис - все формы"},
      {"02", "A54.0-A54.9", "Гонококковая инфекция"},
      {"03", "A56.0-A56.4, A56.8", "Хламидийные инфекции"},
      {"04", "A59.0,A59.8,A59.9 ", "Трихомоноз"},
      {"05", "A60.0, A60.1, A60.9", "Аногенитальная герпетическая вирусная инфекция"},
      {"06", "A63.0", "Аногенитальные (венерические) бородавки"},
      {"07", "B35.0", "Микроспория"},
      {"08", "B35.4", "Трихофития"},
      {"09", "B35.1-B35.3", "Микозы стоп и кистей"},
      {"10", "B86", "Чесотка"},
  };
  return rows;
}

const std::vector<std::pair<QString, QString>>& F34Columns2200() {
  static const std::vector<std::pair<QString, QString>> cols{
      {"CNT_03", " AND (ExtrNtf.DTSRCINF_ID = 1) AND (ExtrNtf.USLGRP_ID <> 1) AND (ExtrNtf.MEDVWTP_ID IS NULL)"},
      {"CNT_04", " AND (ExtrNtf.DTSRCINF_ID = 1) AND (ExtrNtf.INFSPCF_ID = 1) AND (ExtrNtf.USLGRP_ID <> 1) AND "
                 "(ExtrNtf.MEDVWTP_ID IS NULL)"},
      {"CNT_05", " AND (ExtrNtf.DTSRCINF_ID = 2) AND (ExtrNtf.USLGRP_ID <> 1)"},
      {"CNT_06", " AND (ExtrNtf.DTSRCINF_ID = 2) AND (MdSpc.MDSPC_CD_V021 = 17) AND (ExtrNtf.USLGRP_ID <> 1) AND "
                 "(ExtrNtf.MEDVWTP_ID IS NULL)"},
      {"CNT_07", " AND (ExtrNtf.DTSRCINF_ID = 2) AND (MdSpc.MDSPC_CD_V021 = 17) AND (ExtrNtf.INFSPCF_ID = 1) AND "
                 "(ExtrNtf.USLGRP_ID <> 1) AND (ExtrNtf.MEDVWTP_ID IS NULL)"},
      {"CNT_08", " AND (ExtrNtf.DTSRCINF_ID = 2) AND (MdSpc.MDSPC_CD_V021 <> 17) AND (MdSpc.MDSPC_CD_V021 IS NOT "
                 "NULL) AND (ExtrNtf.USLGRP_ID <> 1) AND (ExtrNtf.MEDVWTP_ID IS NULL)"},
      {"CNT_09", " AND (ExtrNtf.DTSRCINF_ID = 2) AND (MdSpc.MDSPC_CD_V021 = 2) AND (ExtrNtf.USLGRP_ID <> 1) AND "
                 "(ExtrNtf.MEDVWTP_ID IS NULL)"},
      {"CNT_10", " AND (ExtrNtf.DTSRCINF_ID = 2) AND (ExtrNtf.MEDVWTP_ID IS NOT NULL)"},
      {"CNT_11", " AND (ExtrNtf.DTSRCINF_ID = 2) AND (Prs.RCCW_CD <> '643')"},
      {"CNT_12", " AND (ExtrNtf.DTSRCINF_ID = 2) AND (ExtrNtf.USLGRP_ID = 1) AND (ExtrNtf.MEDVWTP_ID IS NULL)"},
      {"CNT_13", " AND (ExtrNtf.DTSRCINF_ID = 2) AND (MdSpc.MDSPC_CD_V021 = 2) AND (ExtrNtf.USLGRP_ID = 1) AND "
                 "(ExtrNtf.MEDVWTP_ID IS NULL)"},
  };
  return cols;
}

TRepF34::TRepF34(TDtMdObj* dtMdObj) : DtMdObj(dtMdObj) {
  DtMdQry = std::make_unique<TDtMdQry>(nullptr, DtMdObj);
  AppProcObj = std::make_unique<TAppProcObj>(DtMdObj);
  clDS2200 = std::make_unique<TClientDataSet>(QStringLiteral("clDS2200"));
  clDS2500 = std::make_unique<TClientDataSet>(QStringLiteral("clDS2500"));
  frxDBDS2200 = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDS2200"));
  frxDBDS2500 = std::make_unique<TfrxDBDataset>(QStringLiteral("frxDBDS2500"));
}

TRepF34::~TRepF34() {
  DtMdQry.reset();
  AppProcObj.reset();
  if (clDS2200->Active()) clDS2200->Close();
  if (clDS2500->Active()) clDS2500->Close();
}

TClientDataSet* TRepF34::CreateTable(TClientDataSet& ds, const std::vector<TF34Row>& rows, int lastCnt) {
  try {
    ds.Close();
    ds.FieldDefs.Clear();
    ds.IndexDefs.Clear();
    ds.FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 2);
    ds.FieldDefs.Add(QStringLiteral("DSUN_CD_LST"), ftString, 128);
    ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 255);
    for (int n = 3; n <= lastCnt; ++n) ds.FieldDefs.Add(F34CntName(n), ftInteger);
    ds.CreateDataSet();
    ds.SetIndexFieldNames(QStringLiteral("STR_NMB"));
    ds.SetLogChanges(false);
    for (const TF34Row& r : rows) {
      ds.Append();
      ds.FieldByName(QStringLiteral("STR_NMB"))->SetValue(QString::fromLatin1(r.StrNmb));
      ds.FieldByName(QStringLiteral("DSUN_CD_LST"))->SetValue(QString::fromLatin1(r.DsunCdLst));
      ds.FieldByName(QStringLiteral("STR_NAME"))->SetValue(QString::fromUtf8(r.StrName));
      ds.Post();
    }
    return &ds;
  } catch (const std::exception& e) {
    if (ds.State() == dsInsert) ds.Cancel();
    ErrMsg = ExceptionMessage(e);
    return nullptr;
  }
}

TClientDataSet* TRepF34::CreateDataSet2200() { return CreateTable(*clDS2200, F34Rows2200(), 15); }
TClientDataSet* TRepF34::CreateDataSet2500() { return CreateTable(*clDS2500, F34Rows2500(), 16); }

void TRepF34::GetStrNmbLst(const QString& code, QStringList& list) {
  list.clear();
  const std::vector<TVantrelRanges>& ranges = F34Ranges2500();
  for (size_t i = 0; i < ranges.size(); ++i)
    if (VantrelInRanges(ranges[i], code)) list << QString::fromLatin1(F34Rows2500()[i].StrNmb);
}

TClientDataSet* TRepF34::BuildDataSet2200() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    const std::unique_ptr<TfrmIndic> indic = F34Indic();
    TClientDataSet* ds = CreateDataSet2200();
    if (!ds) throw Exception(ErrMsg);
    indic->SetMaxValue(ds->RecordCount());
    const QVariantMap prms{{QStringLiteral("DT_BEG"), FDtBeg}, {QStringLiteral("DT_END"), FDtEnd}};
    for (ds->First(); !ds->Eof(); ds->Next()) {
      QString codeCond;
      DgnsCdLstToSqlCond(QStringLiteral("ExtrNtf.DSUN_CD"), VarToStr(ds->FieldValue(QStringLiteral("DSUN_CD_LST"))),
                         codeCond);
      const QString base = QStringLiteral(
                               "SELECT COUNT(DISTINCT ExtrNtf.EXNTF_ID) FROM EXTRANOTIF ExtrNtf LEFT OUTER JOIN MEDSPEC "
                               "MdSpc ON (MdSpc.MDSPC_ID = ExtrNtf.MDSPC_ID) LEFT OUTER JOIN PERSON Prs ON (Prs.PRS_CD "
                               "= ExtrNtf.PRS_ID) WHERE (ExtrNtf.EXNTF_DT BETWEEN :DT_BEG AND :DT_END)%1%2")
                               .arg(codeCond, FLpuCond);
      ds->Edit();
      // A failing column ends the build: a table with missing counts is
      // never printed as complete.
      for (const auto& [field, cond] : F34Columns2200()) {
        SqlText = base + cond;
        QString err;
        if (!QryOpenSql(q, SqlText, prms, err)) throw Exception(err);
        ds->FieldByName(field)->SetValue(q->Field(0)->Value());
        q->Close();
      }
      int sum = 0;
      for (const char* f : {"CNT_03", "CNT_05", "CNT_12"})
        sum += VarToStr(ds->FieldValue(QString::fromLatin1(f))).toInt();
      ds->FieldByName(QStringLiteral("CNT_15"))->SetValue(sum);
      ds->Post();
      indic->StepIt();
    }
    RepTitle = QStringLiteral("2. Форма №34. Выявлено больных с ИППП и заразными кожными болезнями за период: %1 - %2")
                   .arg(DateToStr(FDtBeg), DateToStr(FDtEnd));
    ds->First();
    return ds;
  } catch (const std::exception& e) {
    if (clDS2200->State() == dsEdit) clDS2200->Cancel();
    if (clDS2200->Active()) clDS2200->Close();
    if (q->Active()) q->Close();
    AppHandleException(nullptr, e);
    return nullptr;
  }
}

TClientDataSet* TRepF34::BuildDataSet2500() {
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    const std::unique_ptr<TfrmIndic> indic = F34Indic();
    QStringList rows;
    TClientDataSet* ds = CreateDataSet2500();
    if (!ds) throw Exception(ErrMsg);
    SqlText = QStringLiteral(
                  "SELECT DISTINCT ExtrNtf.DSUN_CD, ExtrNtfLbStd.LBSTD_ID, COUNT(*) AS CNT FROM EXTRANOTIF ExtrNtf "
                  "INNER JOIN EXTRANOTIFLABSTD ExtrNtfLbStd ON (ExtrNtfLbStd.EXNTF_ID = ExtrNtf.EXNTF_ID) WHERE "
                  "(ExtrNtf.EXNTF_DT BETWEEN :DT_BEG AND :DT_END)%1 GROUP BY ExtrNtf.DSUN_CD, ExtrNtfLbStd.LBSTD_ID")
                  .arg(FLpuCond);
    QString err;
    if (!QryOpenSql(q, SqlText, {{QStringLiteral("DT_BEG"), FDtBeg}, {QStringLiteral("DT_END"), FDtEnd}}, err))
      throw Exception(err);
    indic->SetMaxValue(std::max(q->RecordCount(), 1));
    for (; !q->Eof(); q->Next()) {
      GetStrNmbLst(q->FieldByName(QStringLiteral("DSUN_CD"))->AsString().trimmed(), rows);
      const int std = q->FieldByName(QStringLiteral("LBSTD_ID"))->AsInteger();
      const int cnt = q->FieldByName(QStringLiteral("CNT"))->AsInteger();
      for (const QString& nmb : rows) {
        if (!ds->FindKey(QVariantList{nmb})) continue;
        ds->Edit();
        if (std >= 1 && std <= 13) F34SetCnt(*ds, F34CntName(std + 2), cnt);
        F34SetCnt(*ds, QStringLiteral("CNT_16"), cnt);
        ds->Post();
      }
      indic->StepIt();
    }
    q->Close();
    ds->First();
    return ds;
  } catch (const std::exception& e) {
    if (clDS2500->State() == dsEdit) clDS2500->Cancel();
    if (clDS2500->Active()) clDS2500->Close();
    if (q->Active()) q->Close();
    AppHandleException(nullptr, e);
    return nullptr;
  }
}

void TRepF34::ReportGetValue(const QString& varName, QVariant& value) {
  if (varName == u"LPUName") {
    TLPU lpu(DtMdObj);
    lpu.SetId(gGlbVar ? gGlbVar->LpuId : -1);
    if (!lpu.Load()) throw Exception(lpu.LastError());
    value = lpu.LpuName();
  } else if (varName == u"RepTitle") {
    value = RepTitle;
  } else if (varName == u"RepPrmDescr") {
    value = RepPrmDescr;
  }
}

void TRepF34::BindPage(TfrxReport& report, const QString& table, TfrxDBDataset& link, TClientDataSet& ds) {
  const QString pageName = QStringLiteral("Page_") + table, bandName = QStringLiteral("MasterData_") + table;
  TfrxReportPage* page = report.FindPage(pageName);
  if (!page) throw Exception(QStringLiteral("В шаблоне отчета нет страницы \"%1\"").arg(pageName));
  TfrxBand* band = page->FindBand(bandName);
  if (!band || !band->IsDataBand())
    throw Exception(QStringLiteral("В шаблоне отчета нет полосы \"%1\" на странице \"%2\"").arg(bandName, pageName));
  band->DataSetName = link.UserName();
  for (int i = 0; i < ds.FieldCount(); ++i) {
    const QString field = ds.Field(i)->FieldName();
    const QString memoName = QStringLiteral("mem_%1_%2").arg(table, field);
    TfrxView* memo = band->FindObject(memoName);
    if (!memo) throw Exception(QStringLiteral("В шаблоне отчета нет поля \"%1\"").arg(memoName));
    memo->SetDataField(link.UserName(), field);
  }
}

bool TRepF34::Execute(const QString& repFileName, TfrxReport* report, bool show, const QDate& dtBeg,
                      const QDate& dtEnd, bool isPrmLPUChecked, const QString& lpuIdSet) {
  struct TF34End {
    TRepF34& Rep;
    TfrxReport* Report;
    ~TF34End() {
      if (Report) {
        Report->OnGetValue = nullptr;
        Report->ClearDataSets();
      }
      if (Rep.clDS2200->Active()) Rep.clDS2200->Close();
      if (Rep.clDS2500->Active()) Rep.clDS2500->Close();
    }
  } end{*this, report};
  try {
    if (!report) throw Exception(QStringLiteral("Не задан отчет формы 34"));
    report->OnGetValue = [this](const QString& name, QVariant& value) { ReportGetValue(name, value); };
    FDtBeg = dtBeg;
    FDtEnd = dtEnd;
    // A malformed list refuses the report before any statement runs.
    FLpuCond = RepIdListCond(QStringLiteral(" AND (ExtrNtf.LPU_ID_CONF IN (%1))"), isPrmLPUChecked, lpuIdSet);
    RepPrmDescr = QStringLiteral("По данным ЛПУ: %1").arg(RepFilterDescr(*AppProcObj, 20, isPrmLPUChecked, lpuIdSet));
    if (!BuildDataSet2200() || !BuildDataSet2500()) return false;
    report->LoadFromFile(repFileName);
    report->ClearDataSets();
    frxDBDS2200->SetDataSet(clDS2200.get());
    frxDBDS2500->SetDataSet(clDS2500.get());
    report->AddDataSet(frxDBDS2200.get());
    report->AddDataSet(frxDBDS2500.get());
    BindPage(*report, QStringLiteral("2200"), *frxDBDS2200, *clDS2200);
    BindPage(*report, QStringLiteral("2500"), *frxDBDS2500, *clDS2500);
    const bool shown = !show || report->ShowReport(true);
    return shown;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}
