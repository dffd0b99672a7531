// The chronic-disease register: one statement by mode (visits of the period
// or open and recently closed dispensary observations), every row's
// diagnosis classified by the mode's ordered class table.
#include "RepPrsLstChron.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Qry.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "RepXlsxBook.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <algorithm>
#include <vector>

namespace {
// One class test: contained codes and first-three ranges ("C00-C04" or one
// code); the register code and speciality it gives.
struct TChronClass {
  // Three digits with leading zeros. It goes into the TYPE column as text, but BuildDataSet
  // compares it with the chosen ids as a number.
  const char* Type;
  int Prvs;
  // Both bounds are inclusive and are compared as text with the first three characters of the
  // diagnosis, so an entry here must be exactly three characters on each side of the dash.
  std::vector<const char*> Ranges;
  // Codes are written without a dot, as the raw diagnosis is when it is classified. Four-character
  // entries such as "I670" narrow the class to one subcategory, while "K25" takes in "K250",
  // "K251" and so on.
  std::vector<const char*> Contains;
};

// Modes 0 and 2 use this table. Classify lets a later match replace an earlier one, so if two
// classes are ever made to overlap, the one placed lower wins.
const std::vector<TChronClass>& chronAdultClasses() {
  static const std::vector<TChronClass> t = {
      {"001", 114, {}, {"K25", "K26", "K28", "K50", "K51", "K74", "B18"}},
      {"003", 118, {}, {"I11", "I12", "I13", "I15", "I20", "I25"}},
      {"005", 126, {}, {"I02", "I05", "I06", "I07", "I08", "M05", "M08", "M09", "M30", "M31", "M32", "M33", "M34", "M45"}},
      {"007", 14, {}, {"I65", "I66", "I670", "I671", "I675", "I720", "Q282"}},
      {"009", 123, {}, {"N18"}},
      {"011", 17,
       {"C00-C04", "C09-C12", "C15-C22", "C30-C33", "C37", "C40", "C43-C53", "C60-C61", "C64-C66", "C69-C84", "C90-C94"},
       {"C07", "C25", "C56", "C58", "C88", "C97"}},
      {"013", 20, {}, {"H25", "H261", "H262", "H40", "H472"}},
      {"015", 125, {}, {"J18", "J44", "J45", "J47"}},
      {"017", 29, {}, {"A15", "A16", "A18", "A19"}},
      {"019", 31, {}, {"E10", "E11", "E22", "E271"}},
  };
  return t;
}

// Modes 1 and 3 use this table. The same diagnosis can give another register code here than in the
// adult table: "N18" is "010" for children and "009" for adults.
const std::vector<TChronClass>& chronChildClasses() {
  static const std::vector<TChronClass> t = {
      {"002", 79, {}, {"K50", "B18"}},
      {"004", 81, {"Q20-Q24"}, {}},
      {"006", 91, {}, {"I05", "I06", "I07", "M08", "M09", "M31", "M32"}},
      {"008", 14, {}, {"G35", "G40"}},
      {"021", 14, {}, {"G80"}},
      {"010", 89, {}, {"N18"}},
      {"012", 82,
       {"C00", "C03-C04", "C10-C12", "C15-C22", "C30-C33", "C37", "C43-C57", "C60-C84", "C90-C96"},
       {"C07", "C09", "C25", "C88"}},
      {"014", 20, {}, {"Q11", "Q12"}},
      {"016", 90, {}, {"J45", "P271"}},
      {"018", 29, {}, {"A15", "A16", "A17", "A18", "A19"}},
      {"020", 83, {}, {"E03", "E05", "E10", "E25"}},
  };
  return t;
}

// One hit in either list is enough. For "C180" the first three characters "C18" lie between "C15"
// and "C22", so the range test already accepts it. An empty code matches nothing.
bool chronMatches(const TChronClass& c, const QString& code) {
  const QString first3 = code.left(3);
  for (const char* r : c.Ranges) {
    const QString range = QLatin1String(r);
    // An entry without a dash becomes a range of one code: "C37" gives both bounds as "C37".
    const QString lo = range.section(QLatin1Char('-'), 0, 0), hi = range.contains(QLatin1Char('-')) ? range.section(QLatin1Char('-'), 1) : lo;
    if (first3 >= lo && first3 <= hi) return true;
  }
  for (const char* s : c.Contains)
    if (code.contains(QLatin1String(s))) return true;
  return false;
}

QString chronText(TDataSet* q, const char* f) { return VarToStr(q->FieldValue(QLatin1String(f))).trimmed(); }
// "name abbreviation" of an address part, empty when both are.
QString chronPart(TDataSet* q, const char* name, const char* socr) {
  // Both values are filled in by one arg call, so a percent sign followed by a digit inside a name
  // is not taken for a placeholder. The outer trim drops the space left when one half is empty.
  return QStringLiteral("%1 %2").arg(chronText(q, name), chronText(q, socr)).trimmed();
}
}  // namespace

// The text "-1" stands for no choice of classes and leaves RegChronIds empty, as an empty list
// does; BuildDataSet then keeps every class. Items are only split and trimmed here, so a bad one
// does not surface until the register is built.
TRepPrsLstChron::TRepPrsLstChron(const QString& repFileName, TDtMdObj* dtMdObj, const QDate& dtBeg, const QDate& dtEnd,
                                 qint16 chronRegMode, const QString& uchCdSet, const QString& regChronIdSet)
    : TRepBase(repFileName, dtMdObj), DtBeg(dtBeg), DtEnd(dtEnd), ChronRegMode(chronRegMode), UchCdSet(uchCdSet),
      RegChronIdSet(regChronIdSet) {
  // The class list is checked when the register is built (CsvToIdList).
  if (regChronIdSet.trimmed() != u"-1")
    for (const QString& item : regChronIdSet.split(QLatin1Char(','), Qt::SkipEmptyParts)) RegChronIds << item.trimmed();
}

// Returns false for an unknown mode or a diagnosis outside the table, with type empty and prvs
// zero, because both outputs are reset before anything is tested.
bool TRepPrsLstChron::Classify(qint16 mode, const QString& dsUnCd, QString& type, int& prvs) {
  type.clear();
  prvs = 0;
  const std::vector<TChronClass>* table = mode == 0 || mode == 2   ? &chronAdultClasses()
                                          : mode == 1 || mode == 3 ? &chronChildClasses()
                                                                   : nullptr;
  if (!table) return false;
  const QString code = dsUnCd.trimmed();
  // The loop has no early exit: the type and speciality of the last matching class remain.
  for (const TChronClass& c : *table)
    if (chronMatches(c, code)) {
      type = QLatin1String(c.Type);
      prvs = c.Prvs;
    }
  return !type.isEmpty();
}

// These names serve twice: as the heading row and as the field names by which SaveToSpreadsheet
// reads each cell. A name changed here must also be changed in the field definitions of
// BuildDataSet, and the order here is the column order of the sheet.
const QStringList& TRepPrsLstChron::SheetHeader() {
  static const QStringList h = {"MO",       "DATE",      "TYPE",        "FAM",      "IM",       "OT",
                                "DR",       "W",         "LETAL",       "SS",       "VPOLIS",   "SPOLIS",
                                "NPOLIS",   "SMO",       "ADRES_SRF",   "ADRES_R",  "ADRES_GOROD", "ADRES_NP",
                                "ADRES_UL", "ADRES_DOM", "ADRES_KOR",   "ADRES_KV", "DS",       "PRVS",
                                "DATE_B",   "DATE_E",    "CODE_L",      "COMENT",   "WORKS"};
  return h;
}

void TRepPrsLstChron::GetRepTitle(QString& title) {
  if (ChronRegMode == 0)
    title = QStringLiteral("Реестр пациентов (взрослые) с хроническими заболеваниями за период: %1 - %2")
                .arg(DateToStr(DtBeg), DateToStr(DtEnd));
  else if (ChronRegMode == 1)
    title = QStringLiteral("Реестр пациентов (дети) с хроническими заболеваниями за период: %1 - %2")
                .arg(DateToStr(DtBeg), DateToStr(DtEnd));
  else
    title.clear();
}

TDataSet* TRepPrsLstChron::BuildDataSet() {
  // One query object serves both the look-up of the institution code and the main statement, so
  // the code has to be read into a variable before the main SQL is set.
  TIBQuery* q = DtMdQry->IBqryRead1();
  try {
    StartIndic(2, QStringLiteral("Подготовка отчета..."));
    // The text widths given here are repeated as the length limits in the setText calls below;
    // change the two together.
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add("MO", ftString, 6);
      ds.FieldDefs.Add("DATE", ftDateTime);
      ds.FieldDefs.Add("TYPE", ftString, 3);
      for (const char* n : {"FAM", "IM", "OT"}) ds.FieldDefs.Add(QLatin1String(n), ftString, 40);
      ds.FieldDefs.Add("DR", ftDateTime);
      ds.FieldDefs.Add("W", ftSmallint);
      ds.FieldDefs.Add("LETAL", ftSmallint);
      ds.FieldDefs.Add("SS", ftString, 14);
      ds.FieldDefs.Add("VPOLIS", ftSmallint);
      ds.FieldDefs.Add("SPOLIS", ftString, 10);
      ds.FieldDefs.Add("NPOLIS", ftString, 20);
      ds.FieldDefs.Add("SMO", ftString, 5);
      for (const char* n : {"ADRES_SRF", "ADRES_R", "ADRES_GOROD", "ADRES_NP", "ADRES_UL"})
        ds.FieldDefs.Add(QLatin1String(n), ftString, 200);
      ds.FieldDefs.Add("ADRES_DOM", ftString, 7);
      ds.FieldDefs.Add("ADRES_KOR", ftString, 5);
      ds.FieldDefs.Add("ADRES_KV", ftString, 5);
      ds.FieldDefs.Add("DS", ftString, 5);
      ds.FieldDefs.Add("PRVS", ftInteger);
      ds.FieldDefs.Add("DATE_B", ftDateTime);
      ds.FieldDefs.Add("DATE_E", ftDateTime);
      ds.FieldDefs.Add("CODE_L", ftString, 3);
      ds.FieldDefs.Add("COMENT", ftString, 255);
      ds.FieldDefs.Add("WORKS", ftString, 14);
    });
    // The class list is a list of integers or nothing runs.
    std::vector<int> chosen;
    // Ids are turned into integers so that "3" and "003" choose the same class.
    for (const QString& id : RegChronIds)
      for (const QString& n : CsvToIdList(id).split(QStringLiteral(", "))) chosen.push_back(n.toInt());
    const QString mo = VarToStr(QryGetValue(
        q, QStringLiteral("SELECT LPU_CD FROM LPU WHERE LPU_ID = %1").arg(gGlbVar ? gGlbVar->LpuId : -1), 0));

    // Modes 0 and 1 read visits, other modes read dispensary observations. The flag also decides
    // the date on which age is measured.
    const bool fromVisits = ChronRegMode == 0 || ChronRegMode == 1;
    // The two conditions complement each other: 18 and over for adults, 17 and under for children.
    // The text stays empty for any other mode, and the AGE_DT parameter then does not exist in the
    // statement.
    QString age;
    if (ChronRegMode == 0 || ChronRegMode == 2) age = QStringLiteral(" AND (CALCVISAGE(Prs.PRS_DT_BITH, :AGE_DT) >= 18)");
    if (ChronRegMode == 1 || ChronRegMode == 3) age = QStringLiteral(" AND (CALCVISAGE(Prs.PRS_DT_BITH, :AGE_DT) <= 17)");
    QString uchJoin, uch;
    // Join and condition are added only as a pair. The condition sits in WHERE, so although the
    // join is an outer one, patients without a matching attachment drop out once the filter is on.
    if (!UchCdSet.trimmed().isEmpty() && UchCdSet.trimmed() != u"-1") {
      uchJoin = QStringLiteral(" LEFT OUTER JOIN PERSUCH PrsUch ON (PrsUch.PRS_CD = Prs.PRS_CD)");
      uch = RepIdListCond(QStringLiteral(" AND (PrsUch.UCH_CD IN (%1)) AND ((PrsUch.PRSUCH_DT_BEG <= :UCH_DT) AND "
                                         "((PrsUch.PRSUCH_DT_END >= :UCH_DT) OR (PrsUch.PRSUCH_DT_END IS NULL)))"),
                          true, UchCdSet);
    }
    // No visit key or date is selected, so DISTINCT folds repeated visits with the same diagnosis
    // into one row. A patient with two different diagnoses still gets two rows, even when both
    // fall into one class.
    const QString cols = QStringLiteral(
        "SELECT DISTINCT H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX, Prs.PRS_DT_BITH, Prs.PRS_SNILS, "
        "Prs.PRS_DT_DEATH, Prs.PRS_HS_NMB_PLC, Prs.PRS_HS_LIT_PLC, Prs.PRS_CRPS_NMB_PLC, Prs.PRS_CRPS_LIT_PLC, "
        "Prs.PRS_STRN_NMB_PLC, Prs.PRS_STRN_LIT_PLC, Prs.PRS_KV_PLC, PrsIns.PLCYTP_ID, PrsIns.PRSINS_POLICY_SER, "
        "PrsIns.PRSINS_POLICY_NMB, InsC.INSC_CDE, VisDS.DSUN_CD, A.RGN_NAME, A.RGN_SOCR, A.DISTR_NAME, A.DISTR_SOCR, "
        "A.TOWN_NAME, A.TOWN_SOCR, A.NASPN_NAME, A.NASPN_SOCR, A.STRT_NAME, A.STRT_SOCR, Pv.PRVLG_CD ");
    // The patient's latest compulsory-insurance policy and its insurer.
    const QString policy = QStringLiteral(
        " INNER JOIN PERSINS PrsIns ON ((PrsIns.PRS_CD = Prs.PRS_CD) AND (PrsIns.TPP_CD = 1) AND ") +
                                SqlOnePolicyCond("PrsIns", "P1.TPP_CD = 1") +
                                QStringLiteral(") INNER JOIN INSCOMP InsC ON (InsC.INSC_CD = PrsIns.INSC_CD)");
    // These joins are outer so that a patient without an address or a privilege stays in the
    // register, whereas the inner joins of the policy part drop a patient who has no policy.
    // ADDR_UNPACK_KLADR takes its arguments from Prs, hence the always-true join condition and the
    // need for Prs to be joined earlier.
    const QString rest = QStringLiteral(
        " LEFT OUTER JOIN ADDR_UNPACK_KLADR(Prs.ADDR_ID_PLC, Prs.STRT_ID_PLC) A ON (1 = 1)"
        " LEFT OUTER JOIN PERSPRVLG PrsPv ON (PrsPv.PRSPRVLG_ID = Prs.PRSPRVLG_ID)"
        " LEFT OUTER JOIN PRVLG Pv ON (Pv.PRVLG_ID = PrsPv.PRVLG_ID)");
    // The visit form asks GET_PERSHIST for the names and sex at the visit date, the observation
    // form for those of the current date. An observation qualifies while it has no closing visit,
    // or when that visit falls in the period; its diagnosis is the one linked through
    // VISDS_ID_BEG.
    if (fromVisits)
      SqlText = cols +
                QStringLiteral("FROM VISITMED VisMd INNER JOIN PERSON Prs ON (Prs.PRS_CD = VisMd.PRS_CD) INNER JOIN VISITUSL "
                               "VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER JOIN VISITDS VisDS ON (VisDS.VISUSL_ID = "
                               "VisUsl.VISUSL_ID)") +
                policy + QStringLiteral(" LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, VisMd.VIS_DT) H ON (1 = 1)") + rest +
                uchJoin + QStringLiteral(" WHERE ") + RepPeriodCond(QStringLiteral("VisMd.VIS_DT"), DtBeg, DtEnd) + age + uch;
    else
      SqlText = cols +
                QStringLiteral("FROM PERSDISP PrsDsp INNER JOIN PERSON Prs ON (Prs.PRS_CD = PrsDsp.PRS_CD) INNER JOIN VISITDS "
                               "VisDS ON (VisDS.VISDS_ID = PrsDsp.VISDS_ID_BEG)") +
                policy +
                QStringLiteral(" LEFT OUTER JOIN VISITMED VisMdEnd ON (VisMdEnd.VISMD_CD = PrsDsp.VISMD_ID_END)"
                               " LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) H ON (1 = 1)") +
                rest + uchJoin + QStringLiteral(" WHERE ((PrsDsp.VISMD_ID_END IS NULL) OR (") +
                RepPeriodCond(QStringLiteral("VisMdEnd.VIS_DT"), DtBeg, DtEnd) + QStringLiteral("))") + age + uch;
    q->Close();
    q->SetSQL(SqlText);
    // A parameter is bound only if its condition was added. For visits the age date is the day
    // before the period: a period from 1 January measures age at 31 December. For observations it
    // is the last day of the period.
    if (!age.isEmpty())
      q->ParamByName(QStringLiteral("AGE_DT")).SetAsVariant(fromVisits ? DtBeg.addDays(-1) : DtEnd);
    // An attachment counts if it is in force on the first day of the period, whatever changes
    // later in it.
    if (!uch.isEmpty()) q->ParamByName(QStringLiteral("UCH_DT")).SetAsVariant(DtBeg);
    q->Open();
    frmIndic->StepIt();
    for (; !q->Eof(); q->Next()) {
      QString type;
      int prvs = 0;
      // The class tables exist only in code, so the statement returns all diagnoses and the
      // unlisted ones are dropped here.
      if (!Classify(ChronRegMode, chronText(q, "DSUN_CD"), type, prvs)) continue;
      // An empty choice lets every class through.
      if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), type.toInt()) == chosen.end()) continue;
      const auto s = [&](const char* f) { return chronText(q, f); };
      const QVariant death = q->FieldValue(QStringLiteral("PRS_DT_DEATH"));
      // Only a death inside the period, both end days included, is flagged; a patient who died
      // after DtEnd gets 0.
      const bool letal = !VarIsClear(death) && death.toDate() >= DtBeg && death.toDate() <= DtEnd;
      clDSSel->Append();
      const auto set = [&](const char* f, const QVariant& v) { clDSSel->FieldByName(QLatin1String(f))->SetValue(v); };
      // Empty text is stored as null rather than as an empty string, and longer text is cut to the
      // width of the field.
      const auto setText = [&](const char* f, const QString& v, int len) { set(f, v.isEmpty() ? QVariant() : QVariant(v.left(len))); };
      setText("MO", mo, 6);
      set("DATE", QDateTime(DtEnd, QTime()));
      set("TYPE", type);
      setText("FAM", s("PRS_SURNAME"), 40);
      setText("IM", s("PRS_NAME"), 40);
      setText("OT", s("PRS_PATRONYMIC"), 40);
      set("DR", q->FieldValue(QStringLiteral("PRS_DT_BITH")));
      set("W", s("PRS_SEX") == u"М" ? 1 : 2);
      set("LETAL", letal ? 1 : 0);
      setText("SS", s("PRS_SNILS"), 14);
      set("VPOLIS", q->FieldValue(QStringLiteral("PLCYTP_ID")));
      setText("SPOLIS", s("PRSINS_POLICY_SER"), 10);
      setText("NPOLIS", s("PRSINS_POLICY_NMB"), 20);
      setText("SMO", s("INSC_CDE"), 5);
      setText("ADRES_SRF", chronPart(q, "RGN_NAME", "RGN_SOCR"), 200);
      setText("ADRES_R", chronPart(q, "DISTR_NAME", "DISTR_SOCR"), 200);
      setText("ADRES_GOROD", chronPart(q, "TOWN_NAME", "TOWN_SOCR"), 200);
      setText("ADRES_NP", chronPart(q, "NASPN_NAME", "NASPN_SOCR"), 200);
      setText("ADRES_UL", chronPart(q, "STRT_NAME", "STRT_SOCR"), 200);
      // Number and letter are joined without a space: "12" and "А" give "12А".
      setText("ADRES_DOM", s("PRS_HS_NMB_PLC") + s("PRS_HS_LIT_PLC"), 7);
      setText("ADRES_KOR", s("PRS_CRPS_NMB_PLC") + s("PRS_CRPS_LIT_PLC") + s("PRS_STRN_NMB_PLC") + s("PRS_STRN_LIT_PLC"), 5);
      setText("ADRES_KV", s("PRS_KV_PLC"), 5);
      // The dot is added only for output, after Classify has worked on the raw code. Five
      // characters hold a letter, two digits, the dot and one more digit.
      setText("DS", DgnsCdDotted(s("DSUN_CD")), 5);
      set("PRVS", prvs);
      setText("CODE_L", s("PRVLG_CD"), 3);
      clDSSel->Post();
    }
    q->Close();
    return SelReady(QStringLiteral("FAM;IM;OT;TYPE;DS"));
  } catch (const std::exception& e) {
    // A failure at any step, including a malformed class list, ends here; the null result tells
    // SaveToSpreadsheet to stop.
    BuildFailed(e, false);
    return nullptr;
  }
}

// The data set is rebuilt on each call, so the sheet reflects the current parameters. False is
// returned when preparation, building or writing fails.
bool TRepPrsLstChron::SaveToSpreadsheet(const QString& fileName) {
  if (!Prepare()) return false;
  RepDataSet = BuildDataSet();
  if (!RepDataSet) return false;
  try {
    TRepXlsxBook book(fileName, QStringLiteral("Список хронических больных"), 30);
    book.AddRow(SheetHeader());
    const QStringList& header = SheetHeader();
    for (RepDataSet->First(); !RepDataSet->Eof(); RepDataSet->Next()) {
      QStringList row;
      // Cells are written up to CODE_L, the column with index 26; the two headings after it have
      // no cells below them.
      for (int c = 0; c < 27; ++c) {
        TField* f = RepDataSet->FieldByName(header[c]);
        const QVariant v = f->Value();
        QString text;
        // Dates are written as text without the time of day, and a null stays an empty string for
        // the two substitutions below.
        if (!VarIsClear(v)) text = f->DataType() == ftDateTime ? DateToStr(v.toDate()) : VarToStr(v);
        // The placeholders for a missing patronymic and a missing privilege code exist only in the
        // sheet; the data set keeps null.
        if (text.isEmpty() && header[c] == u"OT") text = QStringLiteral("НЕТ");
        if (text.isEmpty() && header[c] == u"CODE_L") text = QStringLiteral("000");
        row << text;
      }
      book.AddRow(row);
    }
    book.Save();
    RepDataSet->Close();
    return true;
  } catch (const std::exception& e) {
    // The book's file set has removed what it wrote: no file is left.
    RepDataSet->Close();
    // The error is reported here and goes no further, so the caller learns of it only through the
    // false result.
    AppHandleException(nullptr, e);
    return false;
  }
}
