// TDtMdOssidRslt: the account head and the output runs that need no block
// records: the account workbooks, the persons DBF, the request workbooks and
// the identification query files.
#include "DMOssidRslt.h"

#include "AppHandlers.h"
#include "DMFileDBF.h"
#include "DMObj.h"
#include "DMXML.h"
#include "DbfTable.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "DTools2Sql.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "OssidRsltSql.h"
#include "OutFileSet.h"
#include "PrmCheckXML.h"
#include "UnExportExcel.h"
#include "UnGlbVar.h"
#include "UnLPU.h"
#include "VarUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>

namespace {
// The text ends in a space because LoadOssidAccHead joins it directly to cAccHeadFrom, and that
// one directly to WHERE. Without the spaces the words would run together.
const char* const cAccHeadCols =
    "H.OSSIDHD_ID, H.TPP_CD, A.OSSIDACC_FMTOUT_ID, A.ADDRFMT_ID, A.ADDRTP_ID, A.OSSIDACC_ID, A.RGN_CD, "
    "A.CNTRCTTP_ID, A.OSSIDACC_NMB, A.OSSIDACC_DT, A.OSSIDACC_FILENAME, A.OSSIDACC_FILENAME_PREF, "
    "A.OSSIDACC_PLAT_REQ, A.CNTRCT_ID, A.OSSIDACC_CORR_USL_SM_REQ, A.CUST_ID, A.OSSIDACC_PRICE, "
    "H.OSSIDHDITM_DT_BEG, H.OSSIDHDITM_DT_END ";
// The outer join keeps an account that has no header item. Such an account can be loaded alone,
// but with several accounts the condition on H.OSSIDHD_ID drops it.
const char* const cAccHeadFrom =
    "FROM OSSIDACCOUNT A LEFT OUTER JOIN OSSIDHDITM H ON (H.OSSIDHDITM_ID = A.OSSIDHDITM_ID) ";

// Brings every kind of missing value to one form, the invalid QVariant, so that heads loaded twice
// from the same data do not differ in the type of an empty field.
QVariant Given(const QVariant& v) { return VarIsClear(v) ? QVariant() : v; }

// The values of the account row in hand.
void ReadAccount(TReadSql& q, TOssidAccSetParams& h) {
  h.TppCd = Given(q.V("TPP_CD"));
  h.FmtOutId = q.I("OSSIDACC_FMTOUT_ID");
  // A Null format or address type is read as 0 before it is narrowed to eight bits.
  h.AddrFmtId = quint8(q.I("ADDRFMT_ID", 0));
  h.AddrTpId = quint8(q.I("ADDRTP_ID", 0));
  h.RgnCd = q.S("RGN_CD");
  h.CntrctTpId = Given(q.V("CNTRCTTP_ID"));
  h.AccNmb = q.S("OSSIDACC_NMB");
  h.AccDt = q.D("OSSIDACC_DT");
  h.FileName = q.S("OSSIDACC_FILENAME");
  h.FileNamePref = Given(q.V("OSSIDACC_FILENAME_PREF"));
  // True only for a stored 1; Null and every other number mean false.
  h.PlatReq = q.I("OSSIDACC_PLAT_REQ", 0) == 1;
  h.CntrctId = Given(q.V("CNTRCT_ID"));
  h.CorrUslSmReq = q.I("OSSIDACC_CORR_USL_SM_REQ", 0) == 1;
  h.AccPrice = Given(q.V("OSSIDACC_PRICE"));
}

// ---- the persons DBF
struct TPrsCol {
  // One column of the persons DBF: its definition in the file and the output field its value is
  // taken from.
  const char* Name;
  char Type;
  int Length, Decimals;
  const char* Source;  // output field; empty: filled by the run
};
// The position in this list is also the column number in the table, since PrsDbfFields defines the
// columns from it and WritePrsDbf sets values by the same index. A new column with an empty Source
// also needs a branch by name in WritePrsDbf, or it stays blank.
const std::vector<TPrsCol>& PrsCols() {
  static const std::vector<TPrsCol> cols = {
      {"SS", 'C', 14, 0, "PRS_SNILS"},           {"FAM", 'C', 40, 0, "PRS_SURNAME"},
      {"IM", 'C', 40, 0, "PRS_NAME"},            {"OT", 'C', 40, 0, "PRS_PATRONYMIC"},
      {"W", 'C', 1, 0, "PRS_SEX"},               {"DR", 'D', 8, 0, "PRS_DT_BITH"},
      {"RN_SMO", 'C', 5, 0, "INSC_CDE_PRVLG"},   {"S_POL", 'C', 20, 0, "PRSINS_POLICY_SER"},
      {"N_POL", 'C', 25, 0, "PRSINS_POLICY_NMB"}, {"REGION", 'C', 20, 0, "DISTR_NAME"},
      {"NP", 'C', 20, 0, "NASPN_NAME"},          {"STREET", 'C', 30, 0, "STRT_NAME"},
      {"HOUSE", 'C', 6, 0, "HS_NMB"},            {"FLAT", 'C', 6, 0, "KV_NMB"},
      {"PRIV", 'C', 3, 0, "PRVLG_CD"},           {"D_NAME", 'C', 80, 0, "DCM_NAME"},
      {"SN_R", 'C', 20, 0, ""},                  {"PCOD", 'C', 22, 0, ""},
      {"DATE_VR", 'D', 8, 0, "VIS_DT"},          {"USL", 'C', 3, 0, "USL_CDE"},
      {"OB", 'N', 4, 0, "USL_QTY"},              {"SL", 'N', 11, 2, "C_USL_PRICE"},
      {"SL_ALL", 'N', 11, 2, "USL_SM"},          {"N_PP", 'N', 5, 0, ""},
      {"NUM_S", 'C', 10, 0, "OSSIDACC_NMB"},     {"DATA_S", 'D', 8, 0, "OSSIDACC_DT"},
      {"C_OGRN", 'C', 15, 0, ""},                {"PERIOD", 'D', 8, 0, ""},
      {"V_USL", 'C', 1, 0, ""},                  {"RN_MO", 'C', 6, 0, ""},
  };
  return cols;
}

// A value for a column: texts cut to its width, date-times as dates.
QVariant DbfValue(const TPrsCol& col, const QVariant& v) {
  // A missing value stays missing, and WritePrsDbf then sets nothing in the column.
  if (VarIsClear(v)) return QVariant();
  // The cut is made here, before the value reaches the table: a surname of 45 characters goes into
  // FAM as its first 40.
  if (col.Type == 'C') return VarToStr(v).left(col.Length);
  if (col.Type == 'D') return VarToDate(v).value_or(QDate());
  return v;
}

// The first day of the month of a header id read as year and month.
QVariant HeaderMonth(int ossidHdId) {
  // 202403 gives year 2024 and month 3, so 01.03.2024. An id such as 202413 or -1 makes no valid
  // date and leaves the column empty.
  const QDate d(ossidHdId / 100, ossidHdId % 100, 1);
  return d.isValid() ? QVariant(d) : QVariant();
}

// ---- the identification query
struct TIdentField {
  // One field of the identification layout; the size counts for the text fields and is 0 for the
  // others.
  const char* Name;
  TFieldType Type;
  int Size;
};
const TIdentField cIdentFields[] = {
    {"PRS_CD", ftInteger, 0},          {"PRS_CD_PAR", ftInteger, 0},      {"PRS_SURNAME", ftString, 40},
    {"PRS_NAME", ftString, 40},        {"PRS_PATRONYMIC", ftString, 40},  {"PRS_SEX", ftString, 1},
    {"PRS_DT_BITH", ftDate, 0},        {"PRS_SNILS", ftString, 14},       {"DCMPRS_ID", ftInteger, 0},
    {"PRS_PASP_SER", ftString, 10},    {"PRS_PASP_NMB", ftString, 24},    {"PLCYTP_ID", ftInteger, 0},
    {"PRSINS_POLICY_SER", ftString, 16}, {"PRSINS_POLICY_NMB", ftString, 24}, {"INSC_CDE", ftString, 8},
    {"INSC_OGRN", ftString, 15},       {"RGN_OKATO", ftString, 5},        {"DT_USL", ftDate, 0},
};
// The dataset defined anew with the named fields of the identification layout.
void DefineIdentDS(TClientDataSet& ds, const QStringList& names = QStringList()) {
  // Closed first, so a dataset that was already in use can be defined again.
  ds.Close();
  ds.FieldDefs.Clear();
  // An empty list of names takes the whole layout. The fields always come in the order of
  // cIdentFields, whatever the order of the names, so callers that need another order must go
  // through FieldsOf.
  for (const TIdentField& f : cIdentFields)
    if (names.isEmpty() || names.contains(QLatin1String(f.Name))) ds.FieldDefs.Add(QLatin1String(f.Name), f.Type, f.Size);
  ds.CreateDataSet();
  // The rows are only working data of one run, so no log of changes is kept for them.
  ds.SetLogChanges(false);
}

// Appends the statement's row, column c into fields[c] (dates as dates).
void AppendRow(TIBSQL& q, TClientDataSet& ds, const std::vector<TField*>& fields) {
  // The columns are matched by position alone: fields must have at least as many entries as the
  // selection has columns, in the same order.
  ds.Append();
  for (int c = 0; c < q.FieldCount(); ++c) {
    // A Null column is skipped, which leaves the field of the new row empty.
    if (q.Fields(c).IsNull()) continue;
    TField* f = fields[size_t(c)];
    f->SetAsVariant(f->DataType() == ftDate ? QVariant(q.Fields(c).AsDate()) : q.Fields(c).AsVariant());
  }
  ds.Post();
}
// Gives the fields in the order of the names, which makes it the bridge between a selection and
// the dataset for AppendRow.
std::vector<TField*> FieldsOf(TClientDataSet& ds, const QStringList& names) {
  std::vector<TField*> fields;
  for (const QString& n : names) fields.push_back(ds.FieldByName(n));
  return fields;
}

// The condition of a region set on REESTR R with its codes as :G<n>, or
// empty for "-1" and for a set without a piece.
QString RegionCondition(const QString& rgnSet, QStringList& codes) {
  codes.clear();
  // Only the whole text "-1" means no limit; inside a list it would be taken as a region code.
  if (rgnSet.trimmed() == QLatin1String("-1")) return QString();
  QStringList terms;
  for (const QString& raw : rgnSet.split(QLatin1Char(','))) {
    const QString piece = raw.trimmed();
    if (piece.isEmpty()) continue;
    if (piece.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
      terms << QStringLiteral("(R.RGN_CD IS NULL)");
    } else {
      // The number is taken before the code is added, so it equals the code's index. "77,
      // NULL,,50" gives :G0 and :G1 with the codes 77 and 50, and an IS NULL term between them
      // that takes no number.
      terms << QStringLiteral("(R.RGN_CD = :G%1)").arg(codes.size());
      codes << piece;
    }
  }
  // The terms are joined without outer brackets; LoadPrsIdentRows adds them, since its other
  // conditions are joined by AND.
  return terms.join(QStringLiteral(" OR "));
}
}  // namespace

// Frame of the public runs: an exception inside becomes false plus its text in FLastError. Calls
// may be nested. An inner one clears and sets the same field, so an outer body has to throw
// Exception(FLastError) after an inner false, or the failure would be taken for success.
bool TDtMdOssidRslt::Guarded(const std::function<void()>& body) {
  FLastError.clear();
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    FLastError = ExceptionMessage(e);
    return false;
  }
}

// ---------------------------------------------------------------- account head

bool TDtMdOssidRslt::LoadOssidAccHead(const QString& accIdList, const QString& uslIdSet) {
  // Everything is gathered in a local head and copied to FAccHead as the last step. If a query
  // fails, the head loaded before stays whole.
  return Guarded([&] {
    TOssidAccSetParams h;
    h.AccIdList = accIdList;
    h.UslIdSet = uslIdSet;
    const QList<int> ids = ParseIdList(accIdList, QStringLiteral("Не определен список счетов"));
    h.AccCnt = int(ids.size());
    const QString in = TReadSql::Params("A", h.AccCnt);
    {
      TReadSql q(FDtMdObj, QStringLiteral("SELECT SUM(USL_SM) FROM REESTR WHERE (PRSSL_CLOSED = 1) AND "
                                          "(OSSIDACC_ID IN (%1))").arg(in));
      q.Bind("A", ids);
      q.ExecQuery();
      // Accounts without closed rows have a Null sum, read as 0.
      h.AccSm = VarToFloatDef(q.Fields(0).AsVariant(), 0);
    }
    int lastHd = -1;
    // Several accounts share one head: the period spans all of them, while the other values come
    // from an account of the latest header. With headers 202401 and 202403 the range is 202401 to
    // 202403 and the values come from 202403.
    if (h.AccCnt > 1) {
      TReadSql q(FDtMdObj, QStringLiteral("SELECT MIN(H.OSSIDHD_ID), MAX(H.OSSIDHD_ID), MIN(H.OSSIDHDITM_DT_BEG), "
                                          "MAX(H.OSSIDHDITM_DT_END) %1WHERE A.OSSIDACC_ID IN (%2)")
                                .arg(QLatin1String(cAccHeadFrom), in));
      q.Bind("A", ids);
      q.ExecQuery();
      h.OssidHdIdFrom = int(VarToIntDef(q.Fields(0).AsVariant(), -1));
      h.OssidHdIdTo = lastHd = int(VarToIntDef(q.Fields(1).AsVariant(), -1));
      h.DtBeg = q.Fields(2).AsDate();
      h.DtEnd = q.Fields(3).AsDate();
    }
    // For one account this finds its row. For several, only accounts of the latest header qualify,
    // and the newest account date puts its row first; only that first row is read.
    TReadSql q(FDtMdObj, QStringLiteral("SELECT %1%2WHERE (A.OSSIDACC_ID IN (%3))%4 ORDER BY A.OSSIDACC_DT DESC")
                             .arg(QLatin1String(cAccHeadCols), QLatin1String(cAccHeadFrom), in,
                                  h.AccCnt > 1 ? QStringLiteral(" AND (H.OSSIDHD_ID = :HD)") : QString()));
    q.Bind("A", ids);
    if (h.AccCnt > 1) q.ParamByName(QStringLiteral("HD")).SetAsInteger(lastHd);
    q.ExecQuery();
    if (q.Eof()) throw Exception(QStringLiteral("Не найден счет реестра: %1").arg(accIdList.trimmed()));
    ReadAccount(q, h);
    // Only a single account gives its id to the head. Its period comes from its own row, because
    // the query over several accounts was not run.
    if (h.AccCnt == 1) {
      h.OssidAccId = q.I("OSSIDACC_ID");
      h.OssidHdIdFrom = h.OssidHdIdTo = q.I("OSSIDHD_ID");
      h.DtBeg = q.D("OSSIDHDITM_DT_BEG");
      h.DtEnd = q.D("OSSIDHDITM_DT_END");
    }
    // Taken before the statement is closed, since the row cannot be read afterwards.
    const QVariant cust = q.V("CUST_ID");
    q.Close();
    if (!VarIsClear(cust)) {
      TReadSql c(FDtMdObj, QStringLiteral("SELECT INSC_CDE FROM INSCOMP WHERE INSC_CD = :ID"));
      c.ParamByName(QStringLiteral("ID")).SetAsVariant(cust);
      c.ExecQuery();
      // A customer that is not found in INSCOMP leaves the code empty and does not fail the load.
      if (!c.Eof()) h.CustInscCde = Given(c.V("INSC_CDE"));
    }
    // The OKATO belongs to the main region of the global settings, not to the region of the
    // account in RGN_CD. Without a main region it stays empty.
    const QString main = GlbVarGet(FDtMdObj)->RgnCdMain;
    if (!main.isEmpty()) {
      TReadSql r(FDtMdObj, QStringLiteral("SELECT RGN_OKATO FROM REGION WHERE RGN_CD = :RGN"));
      r.ParamByName(QStringLiteral("RGN")).SetAsString(main);
      r.ExecQuery();
      if (!r.Eof()) h.RgnOkato = r.S("RGN_OKATO");
    }
    FAccHead = h;
  });
}

// WriteXmlTfoms refuses every format for which this is false.
bool TDtMdOssidRslt::IsXmlOutFmt() const {
  const int f = FAccHead.FmtOutId;
  return f == 0 || f == 4 || f == 5 || f == 8;
}

bool TDtMdOssidRslt::ExecPrmCheckXml() {
  TfrmPrmCheckXML dlg;
  dlg.SetReestrKind(FAccHead.FmtOutId);
  // The check for doubled ids is switched off and its box locked, so the user cannot turn it on
  // from here.
  dlg.SetChkPrsIdDouble(false);
  dlg.chBxPrsIdDouble->setEnabled(false);
  if (dlg.exec() != QDialog::Accepted) return false;
  // The choice replaces the format of the loaded head, so later runs work with it until a head is
  // loaded again. A cancel changes nothing.
  FAccHead.FmtOutId = dlg.ReestrKind();
  return true;
}

// ---------------------------------------------------------------- workbooks

bool TDtMdOssidRslt::WriteExcel(const QString& folder, TSheetWriter writer, const QString& fmtError,
                                const QString& emptyError) {
  // Common course of both account workbooks; the callers supply the writer and the two message
  // texts.
  TRunIndic indic(QStringLiteral("Подготовка файла Excel..."), 2);
  const bool ok = Guarded([&] {
    if (FAccHead.FmtOutId != 0 && FAccHead.FmtOutId != 1) throw Exception(fmtError);
    // The target is checked before the dataset is built, so a bad folder or name is reported
    // without the long query.
    CheckTarget(folder, FAccHead.FileName);
    double total = 0;
    // The inner failure has left its text in FLastError; throwing it again carries it through this
    // Guarded, which sets the field anew.
    if (!BuildOutputDS(clDSReestr, total)) throw Exception(FLastError);
    indic.Step();
    if (clDSReestr.IsEmpty()) throw Exception(emptyError);
    QString error;
    if (!writer(&clDSReestr, FDtMdObj, QDir(folder).filePath(FAccHead.FileName + QStringLiteral(".xlsx")),
                FAccHead.DtBeg, FAccHead.DtEnd, &error))
      throw Exception(error);
    indic.Step();
  });
  // Stands outside the guarded body so that the dataset is closed after a failure too.
  CloseOutputDS();
  return ok;
}

// Formats and checks are those of WriteExcel; the two public calls differ in the sheet writer and
// the wording of the messages.
bool TDtMdOssidRslt::WriteExcelAcc(const QString& folder) {
  return WriteExcel(folder, &ExportExcelExtern, QStringLiteral("Для указанного формата файл не формируется."),
                    QStringLiteral("Нет данных для подготовки файла."));
}

bool TDtMdOssidRslt::WriteExcelAccLines(const QString& folder) {
  return WriteExcel(folder, &ExportExcelInsurer, QStringLiteral("Для указанного формата Файл не формируется!"),
                    QStringLiteral("Нет данных для подготовки файла!"));
}

// ---------------------------------------------------------------- persons DBF

namespace {
// Both the empty table of CreatePrsDbf and the filled one of WritePrsDbf take their columns from
// here, so their layouts stay equal.
std::vector<TDbfFieldDef> PrsDbfFields() {
  std::vector<TDbfFieldDef> fields;
  for (const TPrsCol& c : PrsCols()) fields.push_back({QLatin1String(c.Name), c.Type, c.Length, c.Decimals});
  return fields;
}
}  // namespace

// Writes a table with the persons layout in code page 866 and no records.
bool TDtMdOssidRslt::CreatePrsDbf(const QString& path) {
  return Guarded([&] {
    TDbfTable t;
    t.Create(path, PrsDbfFields(), 866);
    t.Save();
  });
}

// Works on the rows already in clDSReestr and does not build them itself; WriteBlockDbfRun does
// that before the call. When notes is given, it receives the texts that were stored in another
// form.
bool TDtMdOssidRslt::WritePrsDbf(const QString& folder, const QString& fileName, QStringList* notes) {
  return Guarded([&] {
    const TGlbVar* glb = GlbVarGet(FDtMdObj);
    TLPU lpu(FDtMdObj);
    lpu.SetId(glb->LpuId);
    if (!lpu.Load()) throw Exception(lpu.LastError());
    // Made in memory and written into its entry of the set, named as the
    // file it becomes.
    TOutFileSet files;
    TWholeFile& file = files.AddFile(QDir(folder).filePath(fileName + QStringLiteral(".DBF")));
    TDbfOpenTable out;
    out.Table.Create(file.Target(), PrsDbfFields(), 866);
    // The table is made in memory rather than opened from a file, so the marks of an open table
    // are set by hand before PackTable receives it.
    out.Active = out.Exclusive = true;
    TDbfTable& t = out.Table;
    const QString ogrn = VarToStr(glb->LpuOgrn);
    TClientDataSet& ds = clDSReestr;
    auto text = [&ds](const char* f) { return ds.FieldByName(QLatin1String(f))->AsString(); };
    int nmb = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      const int rec = t.Append();
      ++nmb;
      // The four values go in with one arg call, so a percent sign in a name is not taken for a
      // place marker. An empty value in the middle leaves two spaces, which are reduced to one.
      const QString patient = QStringLiteral("Пациент %1 %2 %3 %4: ")
                                  .arg(text("PRS_CD"), text("PRS_SURNAME"), text("PRS_NAME"), text("PRS_PATRONYMIC"))
                                  .replace(QStringLiteral("  "), QStringLiteral(" "));
      const QString ser = text("PRSPRVLG_SER");
      for (int c = 0; c < int(PrsCols().size()); ++c) {
        const TPrsCol& col = PrsCols()[size_t(c)];
        const QString name = QLatin1String(col.Name);
        QVariant v;
        // The columns without a source are built by name below. DbfValue then cuts them too: in
        // PCOD, 22 wide, an OGRN of 13 characters and the space leave 8 for the doctor's code.
        // SN_R drops the leading space when the privilege has no series.
        if (*col.Source) v = ds.FieldByName(QLatin1String(col.Source))->AsVariant();
        else if (name == QLatin1String("SN_R"))
          v = ds.FieldByName(QStringLiteral("PRSPRVLG_SER"))->IsNull()
                  ? QVariant(text("PRSPRVLG_NMB"))
                  : QVariant(QStringLiteral("%1 %2").arg(ser, text("PRSPRVLG_NMB")));
        else if (name == QLatin1String("PCOD")) v = QStringLiteral("%1 %2").arg(ogrn, text("DOCT_CD_PRVLG"));
        else if (name == QLatin1String("N_PP")) v = nmb;
        else if (name == QLatin1String("C_OGRN")) v = ogrn;
        else if (name == QLatin1String("PERIOD")) v = HeaderMonth(ds.FieldByName(QStringLiteral("OSSIDHD_ID"))->AsInteger());
        else if (name == QLatin1String("V_USL")) v = QStringLiteral("1");
        else if (name == QLatin1String("RN_MO")) v = lpu.LpuCd();
        v = DbfValue(col, v);
        if (VarIsClear(v)) continue;
        // SetValue stands first in the condition because it also stores the value; with notes
        // tested first, a call without a list would write nothing into the table.
        try {
          // A patient of several lines is listed once per value.
          const QString note = t.SetValue(rec, c, v) && notes
                                   ? patient + DbfMappedNote(name, v.toString(), t.Value(rec, c).toString())
                                   : QString();
          // Without a list the note is always empty, so the pointer is not touched here when it is
          // null.
          if (!note.isEmpty() && !notes->contains(note)) *notes << note;
        } catch (const EDbfError& e) {
          // One value the table refuses ends the whole file. The patient is put before the text so
          // that the row can be found.
          throw Exception(patient + ExceptionMessage(e));
        }
      }
    }
    PackTable(out);
    t.SaveTo(file);
    // Reached only when every record was set and saved to the entry, so an error before it commits
    // no file.
    files.Commit();
  });
}

// ---------------------------------------------------------------- request workbooks

bool TDtMdOssidRslt::LoadPrsScStQry(int ossidHdId, TClientDataSet& ds) {
  return Guarded([&] {
    // The order must be that of the columns selected below, because AppendRow fills by position.
    const QStringList names{"PRS_CD", "PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_DT_BITH", "PRS_SNILS",
                            "PLCYTP_ID", "PRSINS_POLICY_SER", "PRSINS_POLICY_NMB"};
    DefineIdentDS(ds, names);
    // The names of today come with the row; the persons are distinct.
    TReadSql q(FDtMdObj, QStringLiteral(
        "SELECT DISTINCT D.PRS_CD, (SELECT H.PRS_SURNAME FROM GET_PERSHIST(D.PRS_CD, CURRENT_DATE) H), "
        "(SELECT H.PRS_NAME FROM GET_PERSHIST(D.PRS_CD, CURRENT_DATE) H), "
        "(SELECT H.PRS_PATRONYMIC FROM GET_PERSHIST(D.PRS_CD, CURRENT_DATE) H), "
        "P.PRS_DT_BITH, P.PRS_SNILS, PI.PLCYTP_ID, PI.PRSINS_POLICY_SER, PI.PRSINS_POLICY_NMB "
        "FROM (SELECT DISTINCT R.PRS_CD, R.PRSINS_ID FROM REESTR R WHERE R.OSSIDHD_ID = :HD AND %1) D "
        "LEFT OUTER JOIN PERSON P ON (P.PRS_CD = D.PRS_CD) "
        "LEFT OUTER JOIN PERSINS PI ON (PI.PRSINS_ID = D.PRSINS_ID) "
        "ORDER BY 2, 3, 4, 5").arg(SqlHdItmLpuCond(QStringLiteral("R"), QStringLiteral("LPU"))));
    // Each row is a person with a policy. The inner selection is distinct by person and PRSINS_ID,
    // so someone with two different policies under this header comes twice.
    q.ParamByName(QStringLiteral("HD")).SetAsInteger(ossidHdId);
    q.ParamByName(QStringLiteral("LPU")).SetAsInteger(GlbVarGet(FDtMdObj)->LpuId);
    const std::vector<TField*> fields = FieldsOf(ds, names);
    for (q.ExecQuery(); !q.Eof(); q.Next()) AppendRow(q, ds, fields);
    ds.First();
  });
}

bool TDtMdOssidRslt::WriteScStIdentQry(const QString& folder, const QString& fileName, const QDate& periodDt,
                                       int ossidHdId) {
  // The three steps are guarded one by one. The target comes first, so a wrong folder is reported
  // before the query runs.
  if (!Guarded([&] { CheckTarget(folder, fileName); })) return false;
  TClientDataSet ds;
  if (!LoadPrsScStQry(ossidHdId, ds)) return false;
  return Guarded([&] {
    if (ds.IsEmpty()) throw Exception(QStringLiteral("Нет данных для подготовки файла."));
    QString error;
    // The name is used as given; unlike the account workbooks, no extension is added.
    if (!ExportExcelIdentQry(&ds, QDir(folder).filePath(fileName), error, periodDt)) throw Exception(error);
  });
}

// ---------------------------------------------------------------- identification query

void TDtMdOssidRslt::LoadPrsIdentRows(int ossidHdId, const QString& rgnSet, const QString& tppCds,
                                      TClientDataSet& ds) {
  // Has no guard of its own: its exceptions reach LoadPrsIdentParts, which adds the person id to
  // the text.
  const QList<int> tpp = ParseIdList(tppCds, QStringLiteral("Не определен список видов оплаты"));
  QStringList codes;
  const QString rgn = RegionCondition(rgnSet, codes);
  // This text is used twice, in the selection and in GROUP BY, so the two cannot drift apart. A
  // person without PRS_CD_PAR gets his own code there, which later marks him as asked for himself.
  const char* const cols =
      "R.PRS_CD, COALESCE(R.PRS_CD_PAR, R.PRS_CD), P.PRS_DT_BITH, P.PRS_SNILS, P.DCMPRS_ID, P.PRS_PASP_SER, "
      "P.PRS_PASP_NMB, PI.PLCYTP_ID, PI.PRSINS_POLICY_SER, PI.PRSINS_POLICY_NMB, IC.INSC_CDE, IC.INSC_OGRN, "
      "RG.RGN_OKATO";
  TReadSql q(FDtMdObj, QStringLiteral(
      "SELECT %1, MIN(R.VIS_DT) FROM REESTR R "
      "LEFT OUTER JOIN PERSON P ON (P.PRS_CD = R.PRS_CD) "
      "LEFT OUTER JOIN PERSINS PI ON (PI.PRSINS_ID = R.PRSINS_ID) "
      "LEFT OUTER JOIN INSCOMP IC ON (IC.INSC_CD = R.INSC_CD) "
      "LEFT OUTER JOIN REGION RG ON (RG.RGN_CD = R.RGN_CD) "
      "WHERE (R.OSSIDHD_ID = :HD) AND %4 AND (R.TPP_CD IN (%2))%3 GROUP BY %1")
      .arg(QLatin1String(cols), TReadSql::Params("T", int(tpp.size())),
           rgn.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(rgn),
           SqlHdItmLpuCond(QStringLiteral("R"), QStringLiteral("LPU"))));
  q.ParamByName(QStringLiteral("HD")).SetAsInteger(ossidHdId);
  q.ParamByName(QStringLiteral("LPU")).SetAsInteger(GlbVarGet(FDtMdObj)->LpuId);
  q.Bind("T", tpp);
  // The index gives the same names :G0, :G1 and so on that RegionCondition wrote into the text.
  for (int i = 0; i < codes.size(); ++i) q.ParamByName(QStringLiteral("G%1").arg(i)).SetAsString(codes[i]);
  // Dataset fields in the order of the selection.
  const std::vector<TField*> fields =
      FieldsOf(ds, {"PRS_CD", "PRS_CD_PAR", "PRS_DT_BITH", "PRS_SNILS", "DCMPRS_ID", "PRS_PASP_SER", "PRS_PASP_NMB",
                    "PLCYTP_ID", "PRSINS_POLICY_SER", "PRSINS_POLICY_NMB", "INSC_CDE", "INSC_OGRN", "RGN_OKATO",
                    "DT_USL"});
  // The last column, the earliest VIS_DT of the group, lands in DT_USL and later decides which
  // names are read from the history.
  for (q.ExecQuery(); !q.Eof(); q.Next()) AppendRow(q, ds, fields);
}

bool TDtMdOssidRslt::LoadPrsIdentParts(int ossidHdId, const QString& rgnSet,
                                       std::vector<std::unique_ptr<TClientDataSet>>& parts, const QString& tppCds) {
  parts.clear();
  // Kept outside the guarded body so that the error text can name the person in hand; -1 means
  // that no person was being worked on.
  int prsCdPar = -1;
  const bool ok = Guarded([&] {
    TClientDataSet ds;
    DefineIdentDS(ds);
    LoadPrsIdentRows(ossidHdId, rgnSet, tppCds, ds);
    // Both statements are made once and run again for each row, so each result is closed before
    // the next row needs the statement.
    TReadSql names(FDtMdObj, QStringLiteral("SELECT PRS_SURNAME, PRS_NAME, PRS_PATRONYMIC, PRS_SEX "
                                            "FROM GET_PERSHIST(:PRS_CD, :DT)"));
    TReadSql par(FDtMdObj, QStringLiteral("SELECT PRS_DT_BITH, PRS_SNILS, DCMPRS_ID, PRS_PASP_SER, PRS_PASP_NMB "
                                          "FROM PERSON WHERE PRS_CD = :PRS_CD"));
    for (ds.First(); !ds.Eof(); ds.Next()) {
      prsCdPar = ds.FieldByName(QStringLiteral("PRS_CD_PAR"))->AsInteger();
      // True when the person is asked for himself; false when PRS_CD_PAR names a representative,
      // whose data then replace the person's.
      const bool own = prsCdPar == ds.FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
      ds.Edit();
      names.ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCdPar);
      const TField* dt = ds.FieldByName(QStringLiteral("DT_USL"));
      // A missing date has to be cleared explicitly, since the statement is reused and the date of
      // the row before could otherwise remain.
      if (dt->IsNull()) names.ParamByName(QStringLiteral("DT")).Clear();
      else names.ParamByName(QStringLiteral("DT")).SetAsDate(dt->AsDate());
      names.ExecQuery();
      if (!names.Eof())
        for (const char* f : {"PRS_SURNAME", "PRS_NAME", "PRS_PATRONYMIC", "PRS_SEX"})
          ds.FieldByName(QLatin1String(f))->SetAsVariant(Given(names.V(f)));
      names.Close();
      // The representative is asked with his own birth date, SNILS and document.
      if (!own) {
        par.ParamByName(QStringLiteral("PRS_CD")).SetAsInteger(prsCdPar);
        par.ExecQuery();
        // If the representative has no PERSON row, the person's own date, SNILS and document stay
        // in place.
        if (!par.Eof()) {
          // A Null of the representative is written as well, so that his name is never paired with
          // the birth date of the patient.
          ds.FieldByName(QStringLiteral("PRS_DT_BITH"))->SetAsVariant(par.Fields(0).IsNull() ? QVariant() : QVariant(par.D("PRS_DT_BITH")));
          for (const char* f : {"PRS_SNILS", "DCMPRS_ID", "PRS_PASP_SER", "PRS_PASP_NMB"})
            ds.FieldByName(QLatin1String(f))->SetAsVariant(Given(par.V(f)));
        }
        par.Close();
      }
      ds.Post();
    }
    // The persons are done; an error while sorting or splitting should not name the last of them.
    prsCdPar = -1;
    // Set only after the edits. With the index active, changing the names would move the row in
    // hand and the loop could miss rows or meet them twice.
    ds.SetIndexFieldNames(QStringLiteral("PRS_SURNAME;PRS_NAME;PRS_PATRONYMIC"));
    // Parts of at most PrsIdentPartSize persons; no part is left empty.
    for (ds.First(); !ds.Eof(); ds.Next()) {
      // A part is opened only when a row needs it. With a size of N, 2N + 1 rows give parts of N,
      // N and 1, and no rows give no part at all.
      if (parts.empty() || parts.back()->RecordCount() == PrsIdentPartSize) {
        parts.push_back(std::make_unique<TClientDataSet>());
        DefineIdentDS(*parts.back());
      }
      TClientDataSet& part = *parts.back();
      part.Append();
      // Copying by field number works because both datasets were defined with the full layout.
      for (int f = 0; f < ds.FieldCount(); ++f) part.Field(f)->SetAsVariant(ds.Field(f)->AsVariant());
      part.Post();
    }
  });
  if (!ok) {
    // The text becomes, for example, "PrsId: 125 (message)", and half-filled parts are dropped so
    // that the caller cannot use them.
    FLastError = QStringLiteral("PrsId: %1 (%2)").arg(prsCdPar).arg(FLastError);
    parts.clear();
  }
  return ok;
}

bool TDtMdOssidRslt::WritePrsIdentQry(const QString& folder, const QString& fileName, QString& outMsg,
                                      const QString& tppCds, const QString& rgnSet, int ossidHdId) {
  // Stays empty unless all files were put in place, since it is set after the commit.
  outMsg.clear();
  if (!Guarded([&] { CheckTarget(folder, fileName); })) return false;
  std::vector<std::unique_ptr<TClientDataSet>> parts;
  if (!LoadPrsIdentParts(ossidHdId, rgnSet, parts, tppCds)) return false;
  return Guarded([&] {
    // An empty selection is no error for LoadPrsIdentParts, so it is refused here.
    if (parts.empty()) throw Exception(QStringLiteral("Нет данных для подготовки файла."));
    TOutFileSet files;
    TDtMdXML xml;
    const QString main = GlbVarGet(FDtMdObj)->RgnCdMain;
    if (!main.isEmpty()) xml.SetRgnCdMain(main);
    for (size_t n = 0; n < parts.size(); ++n) {
      // The parts are numbered from 0, and the number is there even for a single file: name_0.XML.
      const QString path = QDir(folder).filePath(QStringLiteral("%1_%2.XML").arg(fileName).arg(n));
      // The same writer serves all parts in turn, so its document must be saved before the next
      // part is built.
      if (!xml.BuildSmList(parts[n].get())) throw Exception(xml.LastError());
      files.AddFile(path).Write(xml.XMLDocPrsIdent.SaveToBytes(path));
    }
    // One commit for all parts after the last is written: an error in a later part leaves none of
    // them committed.
    files.Commit();
    outMsg = QStringLiteral("%1 файл(а) %2.XML успешно сформирован(ы) в папке %3")
                 .arg(parts.size())
                 .arg(fileName, QDir::toNativeSeparators(folder));
  });
}
