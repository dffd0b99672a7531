// The attached-population exports (DBF table, ZAP_LIST document, semicolon
// text) and the patient list DBF. They run on the main thread behind the
// progress form; every outside value is a bound parameter; every file is
// written under a temporary name beside the target and renamed only after
// a normal end.
#include "DMServiceDLL.h"

#include "AppHandlers.h"
#include "CodePage.h"
#include "DMAddr.h"
#include "DbfTable.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "OutFileSet.h"
#include "IBQuery.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "PrsSearchConds.h"
#include "ServiceRules.h"
#include "ServiceStmt.h"
#include "UnGlbVar.h"
#include "VarUtils.h"
#include "XmlStreamFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPushButton>
#include <memory>

namespace {
const QString cLinkCancel = QStringLiteral("Отмена процесса по требованию пользователя.");
const QString cLinkDocDate = QStringLiteral("yyyy-MM-dd");

// The exports reach this inside their try blocks, so globals that are not loaded end as a reported
// error and a false result.
TGlbVar& linkGlb() {
  if (!gGlbVar) throw Exception(QStringLiteral("Глобальные переменные не загружены"));
  return *gGlbVar;
}

QString linkStr(const QVariant& v) { return VarIsClear(v) ? QString() : v.toString(); }
// A missing date becomes an invalid QDate, which the CSV form tests with isValid() before it
// formats or compares.
QDate linkDate(const QVariant& v) { return VarIsClear(v) ? QDate() : v.toDate(); }
// A SNILS or a doctor's SNILS without "-" and blanks.
QString linkDigits(const QVariant& v) {
  // Removes just these two characters, so "123-456-789 00" becomes "12345678900"; anything else in
  // the text stays.
  QString s = linkStr(v);
  s.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
  return s;
}

// The row of an open statement by column name.
class TLinkRow {
public:
  // Keeps a reference to the statement and no copy of the row. After Next() the same object would
  // show the next row, and it must not outlive the statement, so the loops make a new one for each
  // row.
  explicit TLinkRow(const TIBSQL& s) : FS(s) {}
  QVariant V(const char* f) const {
    const TIBXSQLVAR& x = FS.FieldByName(QLatin1String(f));
    return x.IsNull() ? QVariant() : x.AsVariant();
  }
  QString S(const char* f) const { return linkStr(V(f)); }
  QDate D(const char* f) const { return linkDate(V(f)); }
  // S() gives an empty text for a NULL, so the XML form asks here first when a missing value must
  // leave the attribute out altogether.
  bool Null(const char* f) const { return FS.FieldByName(QLatin1String(f)).IsNull(); }

private:
  const TIBSQL& FS;
};

// The progress form of an export: "Выгрузка данных...", maximum 3.
std::unique_ptr<TfrmIndic> linkIndic(TIndicCancel cancel) {
  auto indic = std::make_unique<TfrmIndic>(cancel);
  indic->SetStatusText(QStringLiteral("Выгрузка данных..."));
  indic->SetMaxValue(3);
  indic->show();
  // Paints the form at once. The selection is opened before linkRowDone handles any events, and
  // the form could otherwise stay blank for that time.
  indic->repaint();
  return indic;
}

// The institution code of the active institution (empty when not found).
QString linkLpuCd(TDtMdServiceDLL& dm) {
  return linkStr(dm.ValueOn(dm.IBqryTmpDet, QStringLiteral("SELECT LPU_CD FROM LPU WHERE LPU_ID = :LPU_ID"),
                            {{QStringLiteral("LPU_ID"), linkGlb().LpuId}}));
}

// A text cut to the width of its column.
QString linkCut(const QString& s, int width) { return s.left(width); }

// Text columns are cut to their width before they are stored: a surname of 45 letters keeps its
// first 40 in FAM. Numeric and date columns get the variant unchanged, so a missing value is
// passed on as missing and not as an empty text.
void linkSet(TDbfTable& t, int rec, const char* field, const QVariant& value) {
  const int f = t.FieldIndex(QLatin1String(field));
  const TDbfFieldDef& def = t.Field(f);
  if (def.Type == 'C') t.SetValue(rec, f, linkCut(linkStr(value), def.Length));
  else t.SetValue(rec, f, value);
}

// The selection of the XML and CSV forms on its statement, read row by row.
class TLinkSel {
public:
  // Runs the statement at once on the read transaction, which the callers start beforehand if it
  // is not active. The loops test Eof() and read a row before their first Next().
  TLinkSel(TDtMdObj* obj, const QString& sql, const TSqlParams& params) {
    FS.SetDatabase(obj->Database());
    FS.SetTransaction(obj->IBTrRead());
    FS.SetSQL(sql);
    for (const auto& [name, value] : params) FS.ParamByName(name).SetAsVariant(value);
    FS.ExecQuery();
  }
  // An exception must not leave a destructor: it would end the program, for instance while a
  // cancelled export is already unwinding. A failing Close() is therefore swallowed.
  ~TLinkSel() {
    try {
      FS.Close();
    } catch (...) {
    }
  }
  TIBSQL FS;
};
}  // namespace

// The row end of an attached-population export: the hook, the events of the
// progress form, and its cancel seen.
static void linkRowDone(TDtMdServiceDLL& dm, TfrmIndic& indic, int row) {
  // The order matters: the events are handled first, so a click on the cancel button made during
  // the row is delivered before the flag is read. The exception then carries the export past its
  // Save or Commit into its catch block.
  if (dm.OnExportRow) dm.OnExportRow(&indic, row);
  QCoreApplication::processEvents();
  if (indic.CancelRequested()) throw Exception(cLinkCancel);
}

// ---- DBF form -------------------------------------------------------------------

bool TDtMdServiceDLL::CreatePrsLinkDbf(const QString& file, TDbfTable& table, QString& errText) {
  // Failures come back as false with a text and are not thrown; ExportPrsLinkDbf turns them into
  // an exception again, so they end in its one catch block. The widths given here are the ones
  // linkSet cuts to.
  try {
    table.Create(file, {{QStringLiteral("VPOLIS"), 'N', 1, 0},  {QStringLiteral("SPOLIS"), 'C', 10, 0},
                        {QStringLiteral("NPOLIS"), 'C', 20, 0}, {QStringLiteral("FAM"), 'C', 40, 0},
                        {QStringLiteral("IM"), 'C', 40, 0},     {QStringLiteral("OT"), 'C', 40, 0},
                        {QStringLiteral("W"), 'N', 1, 0},       {QStringLiteral("DR"), 'D', 8, 0},
                        {QStringLiteral("MR"), 'C', 100, 0},    {QStringLiteral("DOCTYPE"), 'C', 2, 0},
                        {QStringLiteral("DOCSER"), 'C', 10, 0}, {QStringLiteral("DOCNUM"), 'C', 20, 0},
                        {QStringLiteral("DOCDATE"), 'D', 8, 0}, {QStringLiteral("NAME_VP"), 'C', 80, 0},
                        {QStringLiteral("SNILS"), 'C', 14, 0},  {QStringLiteral("LPU"), 'C', 6, 0},
                        {QStringLiteral("LPUAUTO"), 'C', 1, 0}, {QStringLiteral("LPUDT"), 'D', 8, 0},
                        {QStringLiteral("LPUDX"), 'D', 8, 0},   {QStringLiteral("SMO"), 'C', 5, 0},
                        {QStringLiteral("ADDR"), 'C', 240, 0}});
    return true;
  } catch (const std::exception& e) {
    errText = ExceptionMessage(e);
    return false;
  }
}

// selectMode 0 takes patients whose service began in the period and has no end, any other value
// takes all; insCmpId -1 stands for every insurer. Rows are gathered first and Save comes after
// the loop, so an error or a cancel on any row skips it.
bool TDtMdServiceDLL::ExportPrsLinkDbf(int selectMode, int insCmpId, const QString& file, const QDate& dtBeg,
                                       const QDate& dtEnd) {
  auto indic = linkIndic(TIndicCancel::Polls);
  TIBQuery* q = IBqryTmp;
  try {
    TDbfTable table;
    QString err;
    if (!CreatePrsLinkDbf(file, table, err)) throw Exception(err);
    const TGlbVar& glb = linkGlb();
    const QString lpuCd = linkLpuCd(*this);
    TSqlParams params{{QStringLiteral("TPP_CD"), glb.TppCdOms}};
    const QString insCond = insCmpId == -1 ? QString() : QStringLiteral(" AND (PrsIns.INSC_CD = :INSC_CD)");
    // The value is added under the same test as its condition, so the list holds a parameter only
    // when the statement names it. The dates below follow the same rule.
    if (insCmpId != -1) params.push_back({QStringLiteral("INSC_CD"), insCmpId});
    // One row per patient with his one compulsory policy: of the period the
    // one valid on its end (an open policy is valid too), of all patients
    // any; the insurer filter is on that policy.
    QString where;
    // The period end also serves as the day on which the policy must be valid. With an end of
    // 31.03, a policy beginning that day counts, one ending that day does not, and one ending
    // 01.04 does. The other branch has no dates in its text and adds none.
    if (selectMode == 0) {
      where = QStringLiteral(
                  "WHERE (Prs.PRS_SRVCE_DT_BEG BETWEEN :DT_BEG AND :DT_END) AND (Prs.PRS_SRVCE_DT_END IS NULL) AND ") +
              SqlOnePolicyCond("PrsIns", "(P1.TPP_CD = :TPP_CD) AND (P1.PRSINS_DT_BEG <= :DT_END) AND "
                                         "((P1.PRSINS_DT_END IS NULL) OR (P1.PRSINS_DT_END > :DT_END))");
      params.push_back({QStringLiteral("DT_BEG"), dtBeg});
      params.push_back({QStringLiteral("DT_END"), dtEnd});
    } else {
      where = QStringLiteral("WHERE ") + SqlOnePolicyCond("PrsIns", "P1.TPP_CD = :TPP_CD");
    }
    // Name and sex come from GET_PERSHIST as of the current date. The policy and the insurer are
    // inner joins, so a patient without a matching policy gives no row, while one without a
    // history row would still appear.
    SqlText = QStringLiteral(
                  "SELECT DISTINCT GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
                  "Prs.PRS_DT_BITH, GetPrsHist.PRS_SEX, Prs.PRS_SNILS, Prs.DCMPRS_ID, Prs.PRS_PASP_SER, "
                  "Prs.PRS_PASP_NMB, Prs.PRS_PASP_DESCR, Prs.PRS_PASP_DT, Prs.PRS_SRVCE_DT_BEG, Prs.PRS_SRVCE_DT_END, "
                  "Prs.ADDR_ID_REG, Prs.STRT_ID_REG, Prs.PRS_ADDR_REG, Prs.PRS_HS_NMB_REG, Prs.PRS_HS_LIT_REG, "
                  "Prs.PRS_CRPS_NMB_REG, Prs.PRS_CRPS_LIT_REG, Prs.PRS_STRN_NMB_REG, Prs.PRS_STRN_LIT_REG, "
                  "Prs.PRS_KV_REG, Prs.PRS_HS_KEY_REG, PrsIns.PLCYTP_ID, PrsIns.PRSINS_POLICY_SER, "
                  "PrsIns.PRSINS_POLICY_NMB, InsCmp.INSC_CDE FROM PERSON Prs LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, "
                  "CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = Prs.PRS_CD) INNER JOIN PERSINS PrsIns ON "
                  "(PrsIns.PRS_CD = Prs.PRS_CD) INNER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = PrsIns.INSC_CD) ") +
              where + insCond +
              QStringLiteral(" ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC");
    q->Close();
    q->SetSQL(SqlText);
    BindSqlParams(q, params);
    q->Open();
    indic->StepIt();
    table.Reserve(q->RecordCount());
    int row = 0;
    for (; !q->Eof(); q->Next()) {
      auto v = [q](const char* f) { return q->FieldByName(QLatin1String(f))->Value(); };
      const int rec = table.Append();
      linkSet(table, rec, "VPOLIS", v("PLCYTP_ID"));
      linkSet(table, rec, "SPOLIS", v("PRSINS_POLICY_SER"));
      linkSet(table, rec, "NPOLIS", v("PRSINS_POLICY_NMB"));
      linkSet(table, rec, "FAM", v("PRS_SURNAME"));
      linkSet(table, rec, "IM", v("PRS_NAME"));
      linkSet(table, rec, "OT", v("PRS_PATRONYMIC"));
      // The letter compared is the Cyrillic one as stored in the database; any other value, an
      // empty one included, is written as 2.
      linkSet(table, rec, "W", linkStr(v("PRS_SEX")) == QStringLiteral("М") ? 1 : 2);
      linkSet(table, rec, "DR", v("PRS_DT_BITH"));
      linkSet(table, rec, "DOCTYPE", v("DCMPRS_ID"));
      linkSet(table, rec, "DOCSER", v("PRS_PASP_SER"));
      linkSet(table, rec, "DOCNUM", v("PRS_PASP_NMB"));
      linkSet(table, rec, "DOCDATE", v("PRS_PASP_DT"));
      linkSet(table, rec, "NAME_VP", v("PRS_PASP_DESCR"));
      linkSet(table, rec, "SNILS", v("PRS_SNILS"));
      linkSet(table, rec, "LPU", lpuCd);
      linkSet(table, rec, "LPUAUTO", QStringLiteral("2"));
      linkSet(table, rec, "LPUDT", v("PRS_SRVCE_DT_BEG"));
      linkSet(table, rec, "LPUDX", v("PRS_SRVCE_DT_END"));
      linkSet(table, rec, "SMO", v("INSC_CDE"));
      QString addr;
      // Without a classifier id the stored address text is used. With one, GetPrsAddrText composes
      // the text from the "_REG" columns of the current row, which is why the selection carries
      // them all. If the address module does not exist, the column stays empty.
      if (VarIsClear(v("ADDR_ID_REG"))) addr = linkStr(v("PRS_ADDR_REG"));
      else if (gDtMdAddr) addr = gDtMdAddr->GetPrsAddrText(q, QStringLiteral("_REG"), true);
      linkSet(table, rec, "ADDR", addr);
      linkRowDone(*this, *indic, ++row);
    }
    q->Close();
    indic->StepIt();
    table.Save();
    indic->StepIt();
    return true;
  } catch (const std::exception& e) {
    // The query is a shared member, so it is closed here as well when a row fails or the user
    // cancels; the progress form goes away with its pointer on both paths.
    q->Close();
    AppHandleException(nullptr, e);
    return false;
  }
}

// ---- XML and CSV forms -----------------------------------------------------------

namespace {
// The where clause of the XML and CSV forms and its values.
QString linkWhere(int receiverMode, int insCmpId, const QDate& dtBeg, const QDate& dtEnd, TSqlParams& params) {
  const TGlbVar& glb = linkGlb();
  // These two conditions undo the outer joins of cLinkFrom: a patient without a policy of this
  // TPP_CD, or without a district whose doctor has a SNILS, drops out of the export.
  QString where = QStringLiteral("WHERE (D.DOCT_SNILS IS NOT NULL) AND (PrsPlcy.TPP_CD_OUT = :TPP_CD)");
  params.push_back({QStringLiteral("TPP_CD"), glb.TppCdOms});
  // Mode 0 is filtered by insurer, where -1 means no filter. Any other mode is filtered by the
  // main region, and insCmpId then has no effect.
  if (receiverMode == 0) {
    if (insCmpId != -1) {
      where += QStringLiteral(" AND (PrsPlcy.INSC_CD = :INSC_CD)");
      params.push_back({QStringLiteral("INSC_CD"), insCmpId});
    }
  } else {
    where += QStringLiteral(" AND (PrsPlcy.RGN_CD = :RGN_CD)");
    params.push_back({QStringLiteral("RGN_CD"), glb.RgnCdMain});
  }
  where += QStringLiteral(
      " AND ((Prs.PRS_SRVCE_DT_BEG BETWEEN :DT_BEG AND :DT_END) OR (PrsUch.PRSUCH_DT_BEG BETWEEN :DT_BEG AND :DT_END) "
      "OR (U.UCH_DT_DOCT BETWEEN :DT_BEG AND :DT_END)) ");
  // One of the three dates inside the period is enough, both bounds included. For March, a patient
  // attached years ago is still taken when UCH_DT_DOCT of his district is 15 March. Each bound
  // occurs three times in the text and is bound once by name.
  params.push_back({QStringLiteral("DT_BEG"), dtBeg});
  params.push_back({QStringLiteral("DT_END"), dtEnd});
  // These two names stand in cLinkFrom and not in the clause built here, so the list fits only a
  // statement made of both. They fix the policy and the district link on the last day of the
  // period.
  params.push_back({QStringLiteral("DT_POL"), dtEnd});
  params.push_back({QStringLiteral("DT_UCH"), dtEnd});
  return where;
}

// Each patient with his one policy on the period end (the latest begun): one
// record per patient, found by his latest insurer only.
const QString cLinkFrom = QStringLiteral(
    " FROM PERSON Prs LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = "
    "Prs.PRS_CD) LEFT OUTER JOIN GET_PRS_POLICY_ONE(Prs.PRS_CD, :TPP_CD, :DT_POL) PrsPlcy ON (PrsPlcy.PRS_CD_OUT = "
    "Prs.PRS_CD) LEFT OUTER JOIN GET_PRSUCH_ID(Prs.PRS_CD, :DT_UCH) PrsUchId ON (PrsUchId.PRS_ID_OUT = Prs.PRS_CD) "
    "LEFT OUTER JOIN PERSUCH PrsUch ON (PrsUch.PRSUCH_ID = PrsUchId.PRSUCH_ID) LEFT OUTER JOIN UCH U ON (U.UCH_CD = "
    "PrsUch.UCH_CD) LEFT OUTER JOIN DOCT D ON (D.DOCT_ID = U.DOCT_ID) LEFT OUTER JOIN PODR P ON (P.PODR_ID = "
    "U.PODR_ID) ");
const QString cLinkOrder =
    QStringLiteral("ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC");

// The per-row look-ups of the XML and CSV forms: the earlier attachment of
// the rule and the doctor's speciality category.
struct TLinkLookups {
  // Both statements are set up once and run again with new values for each look-up. RDB$DATABASE
  // holds exactly one row, so the first statement returns a row when an earlier link exists and
  // none otherwise.
  TLinkLookups(TDtMdObj* obj)
      : Earlier(obj, QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$DATABASE WHERE EXISTS(SELECT PRSUCH_ID FROM "
                                    "PERSUCH WHERE (PRS_CD = :PRS_CD) AND (PRSUCH_DT_BEG < :DT))")),
        Kateg(obj, QStringLiteral("SELECT DISTINCT MdSpc.MDEDCTNTP_ID FROM DOCTSPEC DctSpc INNER JOIN MEDSPEC MdSpc "
                                  "ON (MdSpc.MDSPC_ID = DctSpc.MDSPC_ID) WHERE (DctSpc.DOCT_ID = :DOCT_ID)")) {}
  // Passes the three dates of the row and the period to PrsLinkAttachRule. The search for an
  // earlier link is handed over as a function, so it costs a query only if the rule asks for it.
  // The result supplies the kind, method and date columns of both forms.
  TPrsLinkAttach Attach(const TLinkRow& r, const QDate& dtBeg, const QDate& dtEnd, bool csvForm) {
    const QVariant prsCd = r.V("PRS_CD");
    return PrsLinkAttachRule(
        r.D("PRS_SRVCE_DT_BEG"), r.D("PRSUCH_DT_BEG"), r.D("UCH_DT_DOCT"), dtBeg, dtEnd,
        [&](const QDate& dt) { return !Earlier.Run({{QStringLiteral("PRS_CD"), prsCd}, {QStringLiteral("DT"), dt}}).Eof(); },
        csvForm, QDate::currentDate());
  }
  // Read once per doctor in an export (a few district doctors serve every row).
  QString Category(const QVariant& doctId) {
    // Returns before the conversion, since toInt() would turn a missing doctor into id 0 and store
    // an answer under it.
    if (VarIsClear(doctId)) return QString();
    const int id = doctId.toInt();
    if (const auto it = KategByDoct.constFind(id); it != KategByDoct.constEnd()) return *it;
    TIBSQL& s = Kateg.Run({{QStringLiteral("DOCT_ID"), doctId}});
    const QString kateg = s.Eof() || s.Fields(0).IsNull() ? QString() : s.Fields(0).AsString();
    // An empty answer is stored too, so a doctor without a category is not queried again on each
    // of his patients.
    KategByDoct.insert(id, kateg);
    return kateg;
  }
  TRowStmt Earlier, Kateg;
  QHash<int, QString> KategByDoct;
};

// The policy of types 1 and 2 ("POLIS") and of other types ("ENP").
QString linkPolis(int tp, const QString& ser, const QString& nmb) {
  // Series "АБ" and number "123" of type 1 give "АБ № 123", and type 2 gives the number alone. For
  // other types the result is empty and the callers write the number in the ENP place. Both texts
  // go into one arg() call, so a "%" inside the series is not taken for a marker.
  if (tp == 1) return QStringLiteral("%1 № %2").arg(ser, nmb);
  if (tp == 2) return nmb;
  return QString();
}
QString linkDocNum(const QString& ser, const QString& nmb) {
  // Trimming serves the test alone: "45 01" and "123456" give "45 01 123456", while a series of
  // blanks gives just the number, without a leading space.
  return ser.trimmed().isEmpty() ? nmb : QStringLiteral("%1 %2").arg(ser, nmb);
}
}  // namespace

bool TDtMdServiceDLL::ExportPrsLinkXml(int /*selectMode*/, int receiverMode, int insCmpId, const QString& file,
                                       const QDate& dtBeg, const QDate& dtEnd) {
  auto indic = linkIndic(TIndicCancel::Polls);
  try {
    TIBTransaction* tr = DtMdObj->IBTrRead();
    // TLinkSel executes its statement directly on this transaction, so it must be active before
    // the selection is created. One that is already running is used as it is, and it is not ended
    // here.
    if (!tr->InTransaction()) tr->StartTransaction();
    const QString lpuCd = linkLpuCd(*this);
    TXmlStreamFile xml(file);
    xml.StartDocument();
    xml.Start("ZAP_LIST");
    const QString name = QFileInfo(file).fileName();
    // Drops the last four characters, the length of ".xml": "L1234.xml" is written as "L1234". The
    // lower bound of 0 matters for shorter names, because left() with a negative length returns
    // the whole text.
    xml.Attribute("FNAME", name.left(std::max<qsizetype>(0, name.size() - 4)));
    xml.Attribute("LPUCOD", lpuCd);
    TSqlParams params;
    const QString where = linkWhere(receiverMode, insCmpId, dtBeg, dtEnd, params);
    SqlText = QStringLiteral(
                  "SELECT DISTINCT Prs.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
                  "Prs.PRS_DT_BITH, GetPrsHist.PRS_SEX, Prs.PRS_SNILS, Prs.DCMPRS_ID, Prs.PRS_PASP_SER, "
                  "Prs.PRS_PASP_NMB, Prs.PRS_PASP_DESCR, Prs.PRS_PASP_DT, Prs.PRS_SRVCE_DT_BEG, PRS_SRVCE_DT_END, "
                  "PrsPlcy.PRSINS_POLICY_SER, PrsPlcy.PRSINS_POLICY_NMB, PrsPlcy.PLCYTP_ID, P.PODR_CD_PASP, "
                  "D.DOCT_SNILS, D.DOCT_ID, PrsUch.PRSUCH_DT_BEG, U.UCH_CD, U.UCH_DT_DOCT") +
              cLinkFrom + where + cLinkOrder;
    // The root element is already open here, so a selection without rows still ends as a complete
    // document with an empty ZAP_LIST.
    TLinkSel sel(DtMdObj, SqlText, params);
    indic->StepIt();
    TLinkLookups look(DtMdObj);
    int row = 0;
    for (; !sel.FS.Eof(); sel.FS.Next()) {
      const TLinkRow r(sel.FS);
      const TPrsLinkAttach a = look.Attach(r, dtBeg, dtEnd, false);
      const QVariant tpV = r.V("PLCYTP_ID");
      // A missing policy type becomes 0, which is neither 1 nor 2, so the number is written as ENP
      // below.
      const int tp = VarIsClear(tpV) ? 0 : tpV.toInt();
      const QString ser = r.S("PRSINS_POLICY_SER"), nmb = r.S("PRSINS_POLICY_NMB");
      xml.Start("ZAP");
      xml.Attribute("OP", a.Kind);
      const QString letter = PlcyTpLetter(tpV);
      if (!letter.isEmpty()) xml.Attribute("VPOLIS", letter);
      if (tp == 1 || tp == 2) xml.Attribute("POLIS", linkPolis(tp, ser, nmb));
      else xml.Attribute("ENP", nmb);
      xml.Attribute("FAM", r.S("PRS_SURNAME"));
      xml.Attribute("IM", r.S("PRS_NAME"));
      // Optional values are left out when they are NULL, whereas the CSV form keeps an empty
      // position for them. The attributes must be written between Start("ZAP") and End().
      if (!r.Null("PRS_PATRONYMIC")) xml.Attribute("OT", r.S("PRS_PATRONYMIC"));
      xml.Attribute("DR", r.D("PRS_DT_BITH").toString(cLinkDocDate));
      if (!r.Null("DCMPRS_ID")) xml.Attribute("DOCTYPE", r.S("DCMPRS_ID"));
      const QString docNum = linkDocNum(r.S("PRS_PASP_SER"), r.S("PRS_PASP_NMB"));
      if (!docNum.isEmpty()) xml.Attribute("DOCNUM", docNum);
      if (!r.Null("PRS_PASP_DT")) xml.Attribute("DOCDATE", r.D("PRS_PASP_DT").toString(cLinkDocDate));
      if (!r.Null("PRS_PASP_DESCR")) xml.Attribute("NAME_VP", r.S("PRS_PASP_DESCR"));
      if (!r.Null("PRS_SNILS")) xml.Attribute("SNILS", r.S("PRS_SNILS"));
      xml.Attribute("LPU", lpuCd);
      xml.Attribute("LPUAUTO", QString::number(a.Method));
      xml.Attribute("LPUDT", a.Date.toString(cLinkDocDate));
      if (!r.Null("PRS_SRVCE_DT_END")) xml.Attribute("LPUDX", r.D("PRS_SRVCE_DT_END").toString(cLinkDocDate));
      xml.Attribute("SUBDIV", r.Null("PODR_CD_PASP") ? QStringLiteral("0") : r.S("PODR_CD_PASP"));
      xml.Attribute("DISTRICT", r.S("UCH_CD"));
      // The doctor's SNILS is reduced to its digits, while the patient's SNILS above goes out as
      // stored; the CSV form reduces both.
      xml.Attribute("SS_DOCTOR", linkDigits(r.V("DOCT_SNILS")));
      const QString kateg = look.Category(r.V("DOCT_ID"));
      if (!kateg.isEmpty()) xml.Attribute("KATEG", kateg);
      xml.End();
      linkRowDone(*this, *indic, ++row);
    }
    indic->StepIt();
    xml.EndDocument();
    // The document is closed first and committed last. A cancel or an error before this point
    // leaves the try block without Commit, and the destructor of sel closes the statement.
    xml.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// Follows the same path as the XML form, with the same joins, conditions and order, but asks the
// attachment rule for its CSV variant and writes fixed positions in place of named attributes.
bool TDtMdServiceDLL::ExportPrsLinkCsv(int /*selectMode*/, int receiverMode, int insCmpId, const QString& file,
                                       const QDate& dtBeg, const QDate& dtEnd) {
  auto indic = linkIndic(TIndicCancel::Polls);
  try {
    TIBTransaction* tr = DtMdObj->IBTrRead();
    if (!tr->InTransaction()) tr->StartTransaction();
    const QString lpuCd = linkLpuCd(*this);
    const QString lpuOid = linkGlb().LpuOid;
    TWholeFile out(file);
    TSqlParams params;
    const QString where = linkWhere(receiverMode, insCmpId, dtBeg, dtEnd, params);
    SqlText = QStringLiteral(
                  "SELECT DISTINCT Prs.PRS_CD, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
                  "Prs.PRS_DT_BITH, GetPrsHist.PRS_SEX, Prs.PRS_SNILS, Prs.DCMPRS_ID, Prs.PRS_PASP_SER, "
                  "Prs.PRS_PASP_NMB, Prs.PRS_PASP_DESCR, Prs.PRS_PASP_DT, Prs.PRS_SRVCE_DT_BEG, PRS_SRVCE_DT_END, "
                  "Prs.PRS_DT_DEATH, PrsPlcy.PRSINS_POLICY_SER, PrsPlcy.PRSINS_POLICY_NMB, PrsPlcy.PLCYTP_ID, "
                  "P.PODR_CD_PASP, P.PODR_OID, D.DOCT_SNILS, D.DOCT_ID, PrsUch.PRSUCH_DT_BEG, PrsUch.PRSUCH_DT_END, "
                  "PrsUch.PRSUCH_CAUSE_END, U.UCH_NMB, U.UCH_DT_DOCT") +
              cLinkFrom + where + cLinkOrder;
    TLinkSel sel(DtMdObj, SqlText, params);
    indic->StepIt();
    TLinkLookups look(DtMdObj);
    const auto csvDate = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(); };
    // Both bounds count. The validity test comes first because an invalid QDate sorts before valid
    // ones and has no meaning in a comparison here.
    const auto in = [&](const QDate& d) { return d.isValid() && dtBeg <= d && d <= dtEnd; };
    int row = 0;
    for (; !sel.FS.Eof(); sel.FS.Next()) {
      const TLinkRow r(sel.FS);
      const TPrsLinkAttach a = look.Attach(r, dtBeg, dtEnd, true);
      const QVariant tpV = r.V("PLCYTP_ID");
      const int tp = VarIsClear(tpV) ? 0 : tpV.toInt();
      const QString ser = r.S("PRSINS_POLICY_SER"), nmb = r.S("PRSINS_POLICY_NMB");
      QString end;
      const QDate death = r.D("PRS_DT_DEATH"), srvEnd = r.D("PRS_SRVCE_DT_END"), uchEnd = r.D("PRSUCH_DT_END");
      // Raised to upper case so that the two causes are recognised however they were typed.
      const QString cause = r.S("PRSUCH_CAUSE_END").toUpper();
      // The first date inside the period wins, in the order death, end of service, end of the
      // district link. For March, a death on 10.03 and a service end on 12.03 give 20240310 in
      // 2024; a death outside March is passed over and the service end is used. The district end
      // counts for two causes only.
      if (in(death)) end = csvDate(death);
      else if (in(srvEnd)) end = csvDate(srvEnd);
      else if (in(uchEnd) && (cause == QStringLiteral("ПЕРЕЕЗД") || cause == QStringLiteral("СМЕРТЬ")))
        end = csvDate(uchEnd);
      // The position in this list is the position in the line, so a value without content must
      // stay as an empty entry. Inserting or removing an entry moves every column after it.
      const QStringList values{
          a.Kind,
          PlcyTpLetter(tpV),
          linkPolis(tp, ser, nmb),
          tp == 1 || tp == 2 ? QString() : nmb,
          r.S("PRS_SURNAME"),
          r.S("PRS_NAME"),
          r.S("PRS_PATRONYMIC"),
          csvDate(r.D("PRS_DT_BITH")),
          QString(),
          r.S("DCMPRS_ID"),
          linkDocNum(r.S("PRS_PASP_SER"), r.S("PRS_PASP_NMB")),
          csvDate(r.D("PRS_PASP_DT")),
          r.S("PRS_PASP_DESCR"),
          linkDigits(r.V("PRS_SNILS")),
          lpuCd,
          QString::number(a.Method),
          QStringLiteral("1"),
          csvDate(a.Date),
          end,
          lpuOid,
          r.Null("PODR_OID") ? QStringLiteral("0") : r.S("PODR_OID"),
          r.S("UCH_NMB"),
          linkDigits(r.V("DOCT_SNILS")),
          look.Category(r.V("DOCT_ID")),
      };
      QString line;
      // A filled value is quoted and followed by a semicolon, an empty one gives the semicolon
      // alone, and an empty last one gives nothing. The three values a, empty, empty thus become
      // "a";; and a filled last value still ends with a semicolon.
      for (qsizetype i = 0; i < values.size(); ++i) {
        // A quote inside a value stays as it is (the receivers' format).
        if (!values[i].isEmpty()) line += QLatin1Char('"') + values[i] + QStringLiteral("\";");
        else if (i + 1 < values.size()) line += QLatin1Char(';');
      }
      line += QStringLiteral("\r\n");
      // Each line is converted on its own, with its line end already written out, so the bytes do
      // not depend on a text mode of the file.
      out.Write(ToCp1251(line));
      linkRowDone(*this, *indic, ++row);
    }
    indic->StepIt();
    out.Commit();
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// ---- the patient list ------------------------------------------------------------

bool TDtMdServiceDLL::CreatePrsLstDbf(const QString& file, TDbfTable& table, QString& errText) {
  try {
    std::vector<TDbfFieldDef> fields{{QStringLiteral("LPU_CD"), 'C', 6, 0},
                                     {QStringLiteral("SRVCE_OK"), 'N', 2, 0},
                                     {QStringLiteral("UCH_OK"), 'N', 2, 0},
                                     {QStringLiteral("FAM"), 'C', 24, 0},
                                     {QStringLiteral("IM"), 'C', 20, 0},
                                     {QStringLiteral("OT"), 'C', 20, 0},
                                     {QStringLiteral("DR"), 'D', 8, 0},
                                     {QStringLiteral("W"), 'C', 1, 0}};
    // Adds 15 columns for each address, 39 in the whole table together with the eight before and
    // the one after. The two-letter suffixes keep names such as RGN_NME_RG at ten characters, the
    // limit of a DBF field name. ExportPrsLstDbf builds the same names again when it fills a row.
    for (const char* sfx : {"RG", "PL"}) {
      const QString s = QLatin1String(sfx);
      fields.push_back({QStringLiteral("RGN_CD_") + s, 'C', 2, 0});
      for (const char* lev : {"RGN", "DST", "TWN", "NSP", "STR"}) {
        fields.push_back({QLatin1String(lev) + QStringLiteral("_NME_") + s, 'C', 40, 0});
        fields.push_back({QLatin1String(lev) + QStringLiteral("_SCR_") + s, 'C', 10, 0});
      }
      for (const char* nmb : {"HS", "CRP", "STN", "KV"}) fields.push_back({QLatin1String(nmb) + QStringLiteral("_NMB_") + s, 'C', 5, 0});
    }
    fields.push_back({QStringLiteral("UCH"), 'C', 5, 0});
    table.Create(file, fields);
    return true;
  } catch (const std::exception& e) {
    errText = ExceptionMessage(e);
    return false;
  }
}

// The caller lends the query: its statement is replaced, and it is closed on success and on
// failure alike. Rows are gathered in the table, and Save follows after the last one, so one
// refused row means that Save is not reached.
bool TDtMdServiceDLL::ExportPrsLstDbf(TIBQuery* query, int uchCd, int sortMode, const QString& file,
                                      const QDate& dtBeg, const QString& lpuCd) {
  // The run stops at its end or first error: nothing to cancel.
  auto indic = linkIndic(TIndicCancel::Hidden);
  try {
    TDbfTable table;
    // Cleared first, so a text from an earlier export does not remain; a failed creation of the
    // table then leaves its own text here.
    LastErrMsg.clear();
    if (!CreatePrsLstDbf(file, table, LastErrMsg)) throw Exception(LastErrMsg);
    // Mode 1 sorts by date of birth and then by name, any other by name and then by date of birth.
    // The four columns are also in the select list, as SELECT DISTINCT requires of its sort
    // columns.
    const QString order =
        sortMode == 1
            ? QStringLiteral("Prs.PRS_DT_BITH, GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC")
            : QStringLiteral("GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, Prs.PRS_DT_BITH");
    TSqlParams params{{QStringLiteral("DT_BITH"), dtBeg}};
    QString uchCond;
    // With -1 patients without a district are listed too. With a code, the condition on the
    // outer-joined PERSUCH leaves just those whose current link points to that district.
    if (uchCd != -1) {
      uchCond = QStringLiteral(" AND (PrsU.UCH_CD = :UCH_CD)");
      params.push_back({QStringLiteral("UCH_CD"), uchCd});
    }
    // The classifier parts of both addresses are read per row (UnpackKladrAddr).
    SqlText = QStringLiteral(
                  "SELECT DISTINCT GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
                  "Prs.PRS_DT_BITH, GetPrsHist.PRS_SEX, Prs.PRS_SRVCE_DT_BEG, Prs.PRS_ADDR_REG, Prs.ADDR_ID_REG, "
                  "Prs.STRT_ID_REG, Prs.PRS_HS_NMB_REG, Prs.PRS_HS_LIT_REG, Prs.PRS_CRPS_NMB_REG, "
                  "Prs.PRS_CRPS_LIT_REG, Prs.PRS_STRN_NMB_REG, Prs.PRS_STRN_LIT_REG, Prs.PRS_KV_REG, "
                  "Prs.PRS_ADDR_PLC, Prs.ADDR_ID_PLC, Prs.STRT_ID_PLC, Prs.PRS_HS_NMB_PLC, Prs.PRS_HS_LIT_PLC, "
                  "Prs.PRS_CRPS_NMB_PLC, Prs.PRS_CRPS_LIT_PLC, Prs.PRS_STRN_NMB_PLC, Prs.PRS_STRN_LIT_PLC, "
                  "Prs.PRS_KV_PLC, PrsU.UCH_CD FROM PERSON Prs LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) "
                  "GetPrsHist ON (GetPrsHist.PRS_ID_OUT = Prs.PRS_CD) LEFT OUTER JOIN PERSUCH PrsU ON (PrsU.PRSUCH_ID = "
                  "Prs.PRSUCH_ID) WHERE (Prs.PRS_DT_BITH >= :DT_BITH)") +
              uchCond + QStringLiteral(" ORDER BY ") + order;
    query->Close();
    query->SetSQL(SqlText);
    BindSqlParams(query, params);
    query->Open();
    indic->StepIt();
    const QString lpu = lpuCd.left(6);
    for (; !query->Eof(); query->Next()) {
      auto v = [query](const QString& f) { return query->FieldByName(f)->Value(); };
      const int rec = table.Append();
      // A value the file cannot take refuses the export naming the patient.
      try {
        linkSet(table, rec, "LPU_CD", lpu);
        // The mark is 1 or empty and never 0; UCH_OK works the same way for the district.
        linkSet(table, rec, "SRVCE_OK", VarIsClear(v(QStringLiteral("PRS_SRVCE_DT_BEG"))) ? QVariant() : QVariant(1));
        linkSet(table, rec, "UCH_OK", VarIsClear(v(QStringLiteral("UCH_CD"))) ? QVariant() : QVariant(1));
        linkSet(table, rec, "FAM", v(QStringLiteral("PRS_SURNAME")));
        linkSet(table, rec, "IM", v(QStringLiteral("PRS_NAME")));
        linkSet(table, rec, "OT", v(QStringLiteral("PRS_PATRONYMIC")));
        linkSet(table, rec, "DR", v(QStringLiteral("PRS_DT_BITH")));
        linkSet(table, rec, "W", v(QStringLiteral("PRS_SEX")));
        // Pairs the suffix of the file columns with that of the database columns: RG is filled
        // from REG and PL from PLC.
        for (const auto& [col, sfx] : {std::pair{"RG", "REG"}, std::pair{"PL", "PLC"}}) {
          const QString c = QLatin1String(col), s = QLatin1String(sfx);
          TAddrParts p;  // afresh for every row and address
          const QVariant addrId = v(QStringLiteral("ADDR_ID_") + s);
          // An address with a classifier id is unpacked into its parts by the address module;
          // otherwise the parts are split from the stored text by a static function. The module is
          // thus needed only if some row has an id, and without it such a row ends the export.
          if (!VarIsClear(addrId)) {
            if (!gDtMdAddr) throw Exception(QStringLiteral("Адресный модуль не создан"));
            gDtMdAddr->UnpackKladrAddr(addrId, v(QStringLiteral("STRT_ID_") + s), p);
          } else {
            TDtMdAddr::SplitAddrDescr(linkStr(v(QStringLiteral("PRS_ADDR_") + s)), p);
          }
          // Joins the column name with the file suffix, as "HS_NMB" and "RG" give HS_NMB_RG, and
          // cuts the value to that column. Treating each value as text is right here because all
          // the address columns were created with type C.
          const auto set = [&](const QString& name, const QVariant& value) {
            const int f = table.FieldIndex(name + QLatin1Char('_') + c);
            table.SetValue(rec, f, linkCut(linkStr(value), table.Field(f).Length));
          };
          set(QStringLiteral("RGN_CD"), p.RgnCd);
          set(QStringLiteral("RGN_NME"), p.RgnName);
          set(QStringLiteral("RGN_SCR"), p.RgnSocr);
          set(QStringLiteral("DST_NME"), p.DistrName);
          set(QStringLiteral("DST_SCR"), p.DistrSocr);
          set(QStringLiteral("TWN_NME"), p.TownName);
          set(QStringLiteral("TWN_SCR"), p.TownSocr);
          set(QStringLiteral("NSP_NME"), p.NaspnName);
          set(QStringLiteral("NSP_SCR"), p.NaspnSocr);
          set(QStringLiteral("STR_NME"), p.StrtName);
          set(QStringLiteral("STR_SCR"), p.StrtSocr);
          // Number and letter share one column, so 12 and "А" become "12А". A missing part counts
          // as empty text, and the result is cut to five characters by set.
          const auto pair = [&](const char* nmb, const char* lit) {
            return linkStr(v(QLatin1String(nmb) + s)) + linkStr(v(QLatin1String(lit) + s));
          };
          set(QStringLiteral("HS_NMB"), pair("PRS_HS_NMB_", "PRS_HS_LIT_"));
          set(QStringLiteral("CRP_NMB"), pair("PRS_CRPS_NMB_", "PRS_CRPS_LIT_"));
          set(QStringLiteral("STN_NMB"), pair("PRS_STRN_NMB_", "PRS_STRN_LIT_"));
          set(QStringLiteral("KV_NMB"), v(QStringLiteral("PRS_KV_") + s));
        }
        linkSet(table, rec, "UCH", v(QStringLiteral("UCH_CD")));
      } catch (const EDbfError& e) {
        // The query still stands on the failing row, so the name and date of birth can be read
        // again for the message. The new exception leaves the loop for the outer catch, which
        // closes the query and reports it.
        throw Exception(QStringLiteral("Пациент %1 %2 %3 %4: %5")
                            .arg(linkStr(v(QStringLiteral("PRS_SURNAME"))), linkStr(v(QStringLiteral("PRS_NAME"))),
                                 linkStr(v(QStringLiteral("PRS_PATRONYMIC"))), DateToStr(v(QStringLiteral("PRS_DT_BITH")).toDate()),
                                 ExceptionMessage(e)));
      }
    }
    query->Close();
    indic->StepIt();
    table.Save();
    indic->StepIt();
    return true;
  } catch (const std::exception& e) {
    query->Close();
    AppHandleException(nullptr, e);
    return false;
  }
}
