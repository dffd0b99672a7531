/*
 * Fills one in-memory table, clDSSel, with three sections of fixed rows and then raises its
 * counters from two database sources. BuildDataSet drives the work: CreateDataSet lays out the
 * fields, the index and the empty rows, then CountSource runs per section for visits and again per
 * section for treatment courses, adding to the same cells. For a diagnosis read there,
 * GetStrNmbLst finds the rows that take it and CountExtCause the cause columns. The row and column
 * tables are built once and drive both the layout and the matching. CountSource finds its rows by
 * key, so the table and its index must exist before it runs.
 */
#include "RepF57.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Err.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "Indic.h"
#include "VarUtils.h"

namespace {
// Number, printed codes, label; the ranges follow from the printed codes.
const char* const cF57RowText[][3] = {
    {"001", "S00-T98", "Всего:"},
    {"002", "S00-S09", "  из них: травмы головы, всего:"},
    {"003", "S02", "    из них: переломы черепа и лицевых костей"},
    {"004", "S05", "  травмы глаза и глазницы"},
    {"005", "S06", "  внутричерепные травмы"},
    {"006", "S10-S19", "  травмы шеи, всего:"},
    {"007", "S12", "    из них: перелом шейного отдела позвоночника"},
    {"008", "S14", "      травма нервов и спинного мозга на уровне шеи"},
    {"009", "S20-S29", "  травмы грудной клетки, всего:"},
    {"010", "S22", "  из них: перелом ребра (ребер), грудины и грудного отдела позвоночника"},
    {"011", "S26", "    травма сердца"},
    {"012", "S27", "    травма других и неуточненных органов грудной полости"},
    {"013", "S30-S39", "  травмы живота, нижней части спины, поясничного отдела позвоночника и таза, всего:"},
    {"014", "S32", "  из них: перелом пояснично-крестцового отдела позвоночника и костей таза"},
    {"015", "S36", "    травма органов брюшной полости"},
    {"016", "S37", "    травма тазовых органов"},
    {"017", "S40-S49", "  травмы плечевого пояса и плеча, всего:"},
    {"018", "S42", "    из них: перелом на уровне плечевого пояса и плеча"},
    {"019", "S50-S59", "  травмы локтя и предплечья, всего:"},
    {"020", "S52", "    из них: перелом костей предплечья"},
    {"021", "S60-S69", "  травмы запястья и кисти, всего:"},
    {"022", "S62", "    из них: перелом на уровне запястья и кисти"},
    {"023", "S70-S79", "  травмы области тазобедренного сустава и бедра, всего:"},
    {"024", "S72", "    из них: перелом бедренной кости"},
    {"025", "S80-S89", "  травмы колена и голени, всего:"},
    {"026", "S82", "    из них: перелом костей голени, включая голеностопный сустав"},
    {"027", "S90-S99", "  травмы области голеностопного сустава и стопы, всего:"},
    {"028", "S92", "    из них: перелом стопы, исключая перелом голеностопного сустава"},
    {"029", "T00-T07", "  травмы, захватывающие несколько областей тела, всего:"},
    {"030", "T02", "    из них: переломы захватывающие несколько областей тела"},
    {"031", "T08-T14", "  травмы неуточненной части туловища, конечности или области тела"},
    {"032", "T15-T19", "  последствия проникновения инородного тела через естественные отверстия"},
    {"033", "T20-T32", "  термические и химические ожоги"},
    {"034", "T33-T35", "  отморожение"},
    {"035", "T36-T50", "  отравление лекарственными средствами, медикаментами и биологическими веществами, всего:"},
    {"036", "T40.0-T40.6", "    из них: отравление наркотиками"},
    {"037", "T43", "    отравление психотропными средствами"},
    {"038", "T51-T65", "  токсическое действие веществ, преимущественно немедицинского назначения, всего:"},
    {"039", "T51", "    из них: токсимческое действие алкоголя"},
    {"040", "T66-T78", "  другие и неуточненные эффекты воздействия внешних причин"},
    {"041", "T80-T88", "  осложнения хирургических и терапевтических вмешательств"},
    {"042", "T90-T98", "  последствия травм, отравлений и других последствий внешних причин"},
};

// "A-B": A to B followed by "9999"; "A": A to A followed by "9999"; a code
// with a point (row 036) is taken as written without it, both ends exact.
TVantrelRanges F57CategoryRange(const QString& text) {
  // The text splits at its first hyphen; without one the whole text serves as both ends. "S00-S09"
  // gives S00 to S099999 and "S02" gives S02 to S029999, so a longer code such as S021 still falls
  // inside in text order. "T40.0-T40.6" gives T400 to T406 with nothing appended.
  const int dash = int(text.indexOf(QLatin1Char('-')));
  const QString low = VantrelNoPoint(dash < 0 ? text : text.left(dash));
  const QString high = VantrelNoPoint(dash < 0 ? text : text.mid(dash + 1));
  if (text.contains(QLatin1Char('.'))) return {{low, high}};
  return {{low, high + QStringLiteral("9999")}};
}

// The transport accidents of CNT_06.
TVantrelRanges F57TransportRanges() {
  TVantrelRanges r;
  for (const char* c : {"V011", "V021", "V031", "V041", "V061", "V092", "V093", "V821", "V829"})
    r.emplace_back(QString::fromLatin1(c), QString::fromLatin1(c));
  // Only the upper fourth characters of these categories belong here. The range starts at 4 up to
  // V29 and in the categories ending in 9, and at 5 in the others: V10 gives V104 to V109, V30
  // gives V305 to V309, V39 gives V394 to V399.
  for (int cat = 10; cat <= 79; ++cat) {
    const int first = cat <= 29 || cat % 10 == 9 ? 4 : 5;
    const QString v = QStringLiteral("V%1").arg(cat);
    r.emplace_back(v + QString::number(first), v + QStringLiteral("9"));
  }
  // The pairs are cut by position, not at the hyphen: "V830-V833" gives left(4) = V830 and mid(5)
  // = V833. The first code of a new pair must therefore be four characters long.
  for (const char* pair : {"V830-V833", "V840-V843", "V850-V853", "V860-V863", "V870-V879", "V892-V893"}) {
    const QString p = QString::fromLatin1(pair);
    r.emplace_back(p.left(4), p.mid(5));
  }
  return r;
}

std::vector<TF57Row> F57MakeRows() {
  std::vector<TF57Row> rows;
  for (const auto& t : cF57RowText) {
    TF57Row r{QString::fromLatin1(t[0]), QString::fromLatin1(t[1]), QString::fromUtf8(t[2]), {}};
    // The ranges are computed from the same text that is printed, so a change to the printed codes
    // of a row also changes what it counts.
    r.Ranges = F57CategoryRange(r.DsunCdLst);
    rows.push_back(std::move(r));
  }
  return rows;
}

// A null code text marks the column whose ranges come from F57TransportRanges. Groups overlap on
// purpose of the layout: X40-X49 contains X42, so a code X420 belongs to both CNT_10 and CNT_11,
// and the columns of a row must not be summed to get a total.
std::vector<TF57ExtCause> F57MakeExtCauses() {
  const char* const groups[][2] = {
      {"CNT_05", "V01-V99"}, {"CNT_06", nullptr},     {"CNT_07", "W00-W59"}, {"CNT_08", "W65-W74"},
      {"CNT_09", "X00-X09"}, {"CNT_10", "X40-X49"},   {"CNT_11", "X42"},     {"CNT_12", "X45"},
      {"CNT_13", "X60-X84"}, {"CNT_14", "X62"},       {"CNT_15", "X65"},     {"CNT_16", "X85-Y09"},
      {"CNT_17", "Y10-Y34"}, {"CNT_18", "Y35-Y38"},   {"CNT_19", "Y40-Y84"}, {"CNT_20", "Y85-Y89"},
  };
  std::vector<TF57ExtCause> out;
  for (const auto& g : groups)
    out.push_back({QString::fromLatin1(g[0]), g[1] ? F57CategoryRange(QString::fromLatin1(g[1])) : F57TransportRanges()});
  return out;
}

// The value goes through text, and toInt gives 0 for text that is not a number, so a cell whose
// value turns into empty text becomes 1 on its first increment. The record must already be in edit
// mode.
void F57Inc(TField* f) { f->SetValue(VarToStr(f->Value()).toInt() + 1); }

// Indexed by source: 0 for visits, 1 for courses. The age of a course patient is taken at the
// start of the course, although the period selects courses by their end.
const char* const cF57AgeOfSource[] = {"VisMd.VIS_DT", "PrsCs.PRSCS_DT_BEG"};
}  // namespace

// Built on the first call and then shared by reference, so the layout and the matching read the
// same rows for the life of the program.
const std::vector<TF57Row>& F57Rows() {
  static const std::vector<TF57Row> rows = F57MakeRows();
  return rows;
}

const std::vector<TF57ExtCause>& F57ExtCauses() {
  static const std::vector<TF57ExtCause> causes = F57MakeExtCauses();
  return causes;
}

const QStringList& F57Sections() {
  static const QStringList sections{QStringLiteral("1000"), QStringLiteral("2000"), QStringLiteral("3000")};
  return sections;
}

TRepF57::TRepF57(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg, const QDate& dtEnd,
                 const QString& dschCdFirstSet, bool isPrmPodrChecked, const QString& podrIdSet)
    : TRepBase(repFileName, dtMdObj),
      LPUId(lpuId),
      DtBeg(dtBeg),
      DtEnd(dtEnd),
      DschCdFirstSet(dschCdFirstSet),
      IsPrmPodrChecked(isPrmPodrChecked),
      PodrIdSet(podrIdSet) {}

void TRepF57::GetRepTitle(QString& title) {
  title = QStringLiteral("Сведения о травмах и отравлениях за период: %1 - %2").arg(DateToStr(DtBeg), DateToStr(DtEnd));
}

void TRepF57::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Подразделение: %1").arg(RepFilterDescr(*AppProcObj, 24, IsPrmPodrChecked, PodrIdSet));
}

// Returns false with the reason in ErrMsg instead of throwing; BuildDataSet turns that back into
// an exception.
bool TRepF57::CreateDataSet() {
  try {
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add(QStringLiteral("SECTION_NMB"), ftString, 4);
      ds.FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 3);
      ds.FieldDefs.Add(QStringLiteral("DSUN_CD_LST"), ftString, 255);
      ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 255);
      ds.FieldDefs.Add(QStringLiteral("CNT_04"), ftInteger);
      // The column names come from the table that CountExtCause walks later, so a group added
      // there gets its field here as well.
      for (const TF57ExtCause& c : F57ExtCauses()) ds.FieldDefs.Add(c.Field, ftInteger);
    });
    // CountSource passes FindKey the section and the row number in exactly this field order.
    clDSSel->SetIndexFieldNames(QStringLiteral("SECTION_NMB;STR_NMB"));
    for (const QString& s : F57Sections())
      if (!AppendSectionRows(s)) return false;
    return true;
  } catch (const std::exception& e) {
    ErrMsg = ExceptionMessage(e);
    return false;
  }
}

// CNT_04 and the cause columns are left unset here, so a cell that no diagnosis reaches stays
// without a value rather than showing 0.
bool TRepF57::AppendSectionRows(const QString& section) {
  try {
    for (const TF57Row& r : F57Rows()) {
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("SECTION_NMB"))->SetValue(section);
      clDSSel->FieldByName(QStringLiteral("STR_NMB"))->SetValue(r.StrNmb);
      clDSSel->FieldByName(QStringLiteral("DSUN_CD_LST"))->SetValue(r.DsunCdLst);
      clDSSel->FieldByName(QStringLiteral("STR_NAME"))->SetValue(r.StrName);
      clDSSel->Post();
    }
    return true;
  } catch (const std::exception& e) {
    return SelRowsFailed(e);
  }
}

// One code usually lands in several nested rows: S021 gives 001 (S00-T98), 002 (S00-S09) and 003
// (S02). The list is cleared first, because the caller passes the same member for every diagnosis.
void TRepF57::GetStrNmbLst(const QString& code, QStringList& list) {
  list.clear();
  for (const TF57Row& r : F57Rows())
    if (VantrelInRanges(r.Ranges, code)) list << r.StrNmb;
}

void TRepF57::CountExtCause(const QString& code) {
  for (const TF57ExtCause& c : F57ExtCauses())
    if (VantrelInRanges(c.Ranges, code)) F57Inc(clDSSel->FieldByName(c.Field));
}

TDataSet* TRepF57::BuildDataSet() {
  try {
    // Six steps: three sections for each of the two sources, with one StepIt at the end of each
    // CountSource call.
    StartIndic(6, QStringLiteral("Подготовка отчета..."));
    if (!CreateDataSet()) throw Exception(ErrMsg);
    // An empty set would leave the visit statement's IN list empty.
    if (DschCdFirstSet.trimmed().isEmpty())
      throw Exception(QStringLiteral("Глобальной константе 'Список кодов характ. заболев (+)' не присвоено значение "
                                     "(см. Главное меню -> Сервис -> Константы)"));
    // Both lists are checked before any statement runs.
    const QString dschCond = RepIdListCond(QStringLiteral(" AND (VisDS.DSCH_CD IN (%1))"), true, DschCdFirstSet);
    const QString podrVis = RepIdListCond(QStringLiteral(" AND (VisMd.PODR_ID IN (%1))"), IsPrmPodrChecked, PodrIdSet);
    const QString podrCs = RepIdListCond(QStringLiteral(" AND (PrsCs.PODR_ID IN (%1))"), IsPrmPodrChecked, PodrIdSet);
    for (const QString& s : F57Sections()) CountSource(true, s, podrVis, dschCond);
    // Courses get an empty disease condition, since their statement has no place for one. They add
    // to the rows the visits have already filled.
    for (const QString& s : F57Sections()) CountSource(false, s, podrCs, QString());
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    // The second query may still be open if the failure came between its Open and Close in
    // CountSource, so it is closed here.
    TIBQuery* q2 = DtMdQry->IBqryRead2();
    if (q2->Active()) q2->Close();
    BuildFailed(e, true);
    return nullptr;
  }
}

// DISTINCT makes a code repeated within one visit or course count once, while two different injury
// codes of one visit count separately: S021 and S520 together add 2 to row 001.
void TRepF57::CountSource(bool visits, const QString& section, const QString& podrCond, const QString& dschCond) {
  const QString dt = QString::fromLatin1(cF57AgeOfSource[visits ? 0 : 1]);
  const QString age = QStringLiteral("CALCVISAGE(Prs.PRS_DT_BITH, %1)").arg(dt);
  QString ageCond;
  // The sections are not exclusive: a woman of 60 is counted in both "2000" and "3000". A null age
  // satisfies none of the conditions, so such a record enters no section.
  if (section == u"1000")
    ageCond = QStringLiteral(" AND (%1 BETWEEN 0 AND 17)").arg(age);
  else if (section == u"2000")
    ageCond = QStringLiteral(" AND (%1 >= 18)").arg(age);
  else
    ageCond = QStringLiteral("  AND (((%1 >= 55) AND (GetPrsHist.PRS_SEX = 'Ж')) OR ((%1 >= 60) AND "
                             "(GetPrsHist.PRS_SEX = 'М')))")
                  .arg(age);
  // The period over whole days: a visit stamped on the last day counts.
  // The name record is joined after the diagnoses, so that the server reads
  // it for the injuries only (the outer join keeps every row).
  if (visits)
    SqlText = QStringLiteral(
                  "SELECT DISTINCT VisDS.DSUN_CD, VisMd.VISMD_CD  FROM VISITMED VisMd INNER JOIN PERSON Prs ON "
                  "(Prs.PRS_CD = VisMd.PRS_CD) INNER JOIN VISITUSL VisUsl ON (VisUsl.VISMD_CD = VisMd.VISMD_CD) INNER JOIN "
                  "VISITDS VisDS ON (VisDS.VISUSL_ID = VisUsl.VISUSL_ID) LEFT OUTER JOIN GET_PERSHIST(VisMd.PRS_CD, "
                  "CURRENT_DATE) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = VisMd.PRS_CD) WHERE "
                  "(VisMd.LPU_ID = :LPU_ID) AND (VisMd.VIS_DT >= :DT_BEG) AND (VisMd.VIS_DT < :DT_NEXT)%1%2 AND "
                  "(VisDS.DSUN_CD BETWEEN 'S00' AND 'T989999')%3")
                  .arg(podrCond, dschCond, ageCond);
  else
    SqlText = QStringLiteral(
                  "SELECT DISTINCT PrsCsDgnsEnd.DSUN_CD, PrsCs.PRSCS_CD  FROM PERSCURS PrsCs INNER JOIN PERSON Prs ON "
                  "(Prs.PRS_CD = PrsCs.PRS_CD) INNER JOIN PERSCURSDIAGNSEND PrsCsDgnsEnd ON (PrsCsDgnsEnd.PRSCS_ID = "
                  "PrsCs.PRSCS_CD) LEFT OUTER JOIN GET_PERSHIST(PrsCs.PRS_CD, CURRENT_DATE) GetPrsHist ON "
                  "(GetPrsHist.PRS_ID_OUT = PrsCs.PRS_CD) WHERE (PrsCs.LPU_ID = :LPU_ID) AND (PrsCs.PRSCS_DT_END "
                  "BETWEEN :DT_BEG AND :DT_END)%1 AND (PrsCsDgnsEnd.DSUN_CD BETWEEN 'S00' AND 'T989999')%2")
                  .arg(podrCond, ageCond);
  TIBQuery& q = *DtMdQry->IBqryRead1();
  q.Close();
  q.SetSQL(SqlText);
  q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LPUId);
  q.ParamByName(QStringLiteral("DT_BEG")).SetAsDate(DtBeg);
  // The two statements name their end parameter differently. Visits use an exclusive bound one day
  // after DtEnd, courses an inclusive DtEnd, so the binding has to follow the same flag as the SQL
  // text.
  if (visits)
    q.ParamByName(QStringLiteral("DT_NEXT")).SetAsDate(DtEnd.addDays(1));
  else
    q.ParamByName(QStringLiteral("DT_END")).SetAsDate(DtEnd);
  q.Open();
  // The other diagnosis: the first one by its row for a visit, by code for
  // a course; prepared once for the whole source. (The two "+ 0" keep the
  // server from reading every diagnosis for one visit: without them it
  // walks the key index for FIRST 1, or scans the diagnoses to reach the
  // visit's services by their key.)
  TIBQuery& other = *DtMdQry->IBqryRead2();
  other.Close();
  other.SetSQL(visits ? QStringLiteral("SELECT FIRST 1 VisDS.DSUN_CD FROM VISITUSL VisUsl INNER JOIN VISITDS VisDS ON "
                                       "(VisDS.VISUSL_ID = VisUsl.VISUSL_ID + 0) WHERE (VisUsl.VISMD_CD = :ID) AND "
                                       "(VisDS.DSUN_CD <> :DSUN_CD) ORDER BY VisDS.VISDS_ID + 0")
                      : QStringLiteral("SELECT FIRST 1 DSUN_CD FROM PERSCURSDIAGNSEND WHERE (PRSCS_ID = :ID) AND "
                                       "(DSUN_CD <> :DSUN_CD) ORDER BY DSUN_CD"));
  TField* cnt04 = clDSSel->FieldByName(QStringLiteral("CNT_04"));
  // The id column is VISMD_CD in one statement and PRSCS_CD in the other, so fields are read by
  // position; both select lists must keep the code first and the id second.
  const int codeField = 0, idField = 1;
  for (q.First(); !q.Eof(); q.Next()) {
    const QString code = q.Field(codeField)->AsString();
    GetStrNmbLst(code, StrNmbLst);
    if (StrNmbLst.isEmpty()) continue;
    // Only the two parameters change from one diagnosis to the next; the query is closed before it
    // gets new values and is opened again.
    other.Close();
    other.ParamByName(QStringLiteral("ID")).SetAsInteger(q.Field(idField)->AsInteger());
    other.ParamByName(QStringLiteral("DSUN_CD")).SetAsString(code);
    other.Open();
    // An empty result leaves an invalid QVariant, and the check before CountExtCause then skips
    // the cause columns while CNT_04 still grows.
    const QVariant otherCode = other.Eof() ? QVariant() : other.Field(0)->Value();
    other.Close();
    for (const QString& nmb : StrNmbLst) {
      // The same diagnosis is added to each row that holds it, and its cause code is repeated in
      // each of them, so the columns of a subtotal row include those of its detail rows.
      if (!clDSSel->FindKey(QVariantList{section, nmb})) continue;
      clDSSel->Edit();
      F57Inc(cnt04);
      if (!VarIsNull(otherCode) && otherCode.isValid()) {
        // A failure in the cause columns is shown and swallowed here, so the loop goes on and the
        // record is still posted with its CNT_04 increment.
        try {
          CountExtCause(otherCode.toString());
        } catch (const std::exception& e) {
          ShowExceptionMsg(nullptr, &e, ExceptionMessage(e));
        }
      }
      clDSSel->Post();
    }
  }
  q.Close();
  frmIndic->StepIt();
}
