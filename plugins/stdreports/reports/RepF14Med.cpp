#include "RepF14Med.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "Indic.h"
#include "RetireAge.h"
#include "UnGlbVar.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <cmath>

namespace {
// The out-patient statements: the rows of closed cases, then the visits
// outside a case. What differs between the three out-patient sections.
struct TF14MedAppSql {
  QString SvcCond;     // the dental-service condition, or empty
  bool WithSpc;        // the main staff member's specialty read
  bool SexOnVisDt;     // the name record on the registry row's date
  bool InnerSluch;     // the case joined by an inner join
  bool HdOnRow;        // the header range tested on the registry row
  bool VisitSelectsVismd;
};

QStringList F14MedAppStatements(const TF14MedAppSql& o, const QString& accCond) {
  const QString sex = o.SexOnVisDt ? QStringLiteral("GET_PERSHIST(Ossid.PRS_CD, Ossid.VIS_DT)")
                                   : QStringLiteral("GET_PERSHIST(Ossid.PRS_CD, CURRENT_DATE)");
  const QString spcCol = o.WithSpc ? QStringLiteral(", GetMedPersMain.MDSPC_CD_V021") : QString();
  const QString spcJoin = o.WithSpc ? QStringLiteral(" LEFT OUTER JOIN GET_MEDPERS_MAIN(Ossid.MDPRSSET_ID) "
                                                     "GetMedPersMain ON (GetMedPersMain.MDPRSSET_ID_OUT = "
                                                     "Ossid.MDPRSSET_ID)")
                                    : QString();
  const QString hd = o.HdOnRow ? QStringLiteral("(Ossid.OSSIDHD_ID BETWEEN :HD_BEG AND :HD_END)")
                               : QStringLiteral("(OssidHItm.OSSIDHD_ID BETWEEN :HD_BEG AND :HD_END)");
  const QString from = QStringLiteral(
                           " FROM OSSIDHDITM OssidHItm INNER JOIN REESTR Ossid ON (Ossid.OSSIDHDITM_ID = "
                           "OssidHItm.OSSIDHDITM_ID) INNER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) INNER JOIN "
                           "PERSON Prs ON (Prs.PRS_CD = Ossid.PRS_CD) LEFT OUTER JOIN %1 GetPrsHist ON "
                           "(GetPrsHist.PRS_ID_OUT = Ossid.PRS_CD) INNER JOIN INSCOMP InsCmp ON (InsCmp.INSC_CD = "
                           "Ossid.INSC_CD)")
                           .arg(sex);
  const QString where = QStringLiteral(
                            " WHERE (OssidHItm.LPU_ID = :LPU_ID) AND (Ossid.TPP_CD = :TPP_CD) AND (U.USLGRP_CD = 3) AND "
                            "(Ossid.PRSSL_CLOSED = 1)");
  const QString tail = o.SvcCond + QStringLiteral(" AND ") + hd + accCond;
  const QString caseSql =
      QStringLiteral("SELECT DISTINCT Ossid.PRS_CD, Ossid.PRSSL_ID, Ossid.USL_SM, Ossid.VISUSL_QTY, U.USL_CD_EXT, "
                     "U.PRGTP_ID, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, CAST(NULL AS DATE) AS VIS_DT, "
                     "PrsSl.PRSSL_DT_BEG, InsCmp.RGN_CD, VisGl.VISGL_CD_V025%1, COUNT(DISTINCT VisUsl.VISMD_CD) AS "
                     "VISMD_CNT")
          .arg(spcCol) +
      from +
      QStringLiteral(" INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = Ossid.PRSSL_ID) %1 JOIN PERSSLUCH PrsSl ON "
                     "(PrsSl.PRSSL_ID = Ossid.PRSSL_ID) LEFT OUTER JOIN VISGOAL VisGl ON (VisGl.VISGL_CD = "
                     "Ossid.VISGL_ID)")
          .arg(o.InnerSluch ? QStringLiteral("INNER") : QStringLiteral("LEFT OUTER")) +
      spcJoin + where + tail +
      QStringLiteral(" GROUP BY Ossid.PRS_CD, Ossid.PRSSL_ID, Ossid.USL_SM, Ossid.VISUSL_QTY, U.USL_CD_EXT, "
                     "U.PRGTP_ID, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, PrsSl.PRSSL_DT_BEG, InsCmp.RGN_CD, "
                     "VisGl.VISGL_CD_V025%1")
          .arg(spcCol);
  const QString visitSql =
      QStringLiteral("SELECT DISTINCT Ossid.PRS_CD,%1 CAST(NULL AS INTEGER) AS PRSSL_ID, Ossid.USL_SM, "
                     "Ossid.VISUSL_QTY, U.USL_CD_EXT, U.PRGTP_ID, GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, VisMd.VIS_DT, "
                     "CAST(NULL AS DATE) AS PRSSL_DT_BEG, InsCmp.RGN_CD, VisGl.VISGL_CD_V025%2, CAST(1 AS INTEGER) AS "
                     "VISMD_CNT")
          .arg(o.VisitSelectsVismd ? QStringLiteral(" Ossid.VISMD_CD,") : QString(), spcCol) +
      from +
      QStringLiteral(" INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = Ossid.VISMD_CD) LEFT OUTER JOIN VISGOAL VisGl ON "
                     "(VisGl.VISGL_CD = Ossid.VISGL_ID)") +
      spcJoin + where + QStringLiteral(" AND (Ossid.PRSSL_ID IS NULL)") + tail;
  return {caseSql, visitSql};
}

QString F14MedCourseStatement(int uslGrp, const QString& accCond) {
  return QStringLiteral(
             "SELECT DISTINCT Ossid.PRSCS_CD, Ossid.PRS_CD, Ossid.USL_SM, Ossid.VISUSL_QTY, U.PRGTP_ID, "
             "GetPrsHist.PRS_SEX, Prs.PRS_DT_BITH, PrsCs.PRSCS_DT_BEG, InsCmp.RGN_CD FROM OSSIDHDITM OssidHItm INNER "
             "JOIN REESTR Ossid ON (Ossid.OSSIDHDITM_ID = OssidHItm.OSSIDHDITM_ID) INNER JOIN USL U ON (U.USL_CD = "
             "Ossid.USL_ID_OSSID) INNER JOIN PERSON Prs ON (Prs.PRS_CD = Ossid.PRS_CD) INNER JOIN INSCOMP InsCmp ON "
             "(InsCmp.INSC_CD = Ossid.INSC_CD) INNER JOIN PERSCURS PrsCs ON (PrsCs.PRSCS_CD = Ossid.PRSCS_CD) LEFT "
             "OUTER JOIN GET_PERSHIST(Ossid.PRS_CD, Ossid.VIS_DT) GetPrsHist ON (GetPrsHist.PRS_ID_OUT = "
             "Ossid.PRS_CD) WHERE (OssidHItm.LPU_ID = :LPU_ID) AND (Ossid.TPP_CD = :TPP_CD) AND (U.USLGRP_CD = %1) "
             "AND (Ossid.PRSSL_CLOSED = 1) AND (OssidHItm.OSSIDHD_ID BETWEEN :HD_BEG AND :HD_END)%2")
      .arg(uslGrp)
      .arg(accCond);
}

const QString cF14MedDental = QStringLiteral("('1.1.3.156', '1.1.3.162')");

// The V025 goals of the count.
enum class TF14MedGoal { Urgent, Disease, Other };
TF14MedGoal F14MedGoalOf(const TF14MedSrc& s) {
  if (s.Goal == u"1.1") return TF14MedGoal::Urgent;
  if (s.Goal == u"3.0" && s.InCase) return TF14MedGoal::Disease;
  return TF14MedGoal::Other;
}

// The rows of a goal block: all, child, older, outside the region.
void F14MedAddBlock(TRepF14MedBase& rep, const std::function<void(int, double)>& add, const TF14MedSrc& s,
                    const int (&rows)[4], double n) {
  add(rows[0], n);
  if (s.Child) add(rows[1], n);
  if (s.Older) add(rows[2], n);
  if (s.Outside) add(rows[3], n);
  (void)rep;
}
}  // namespace

TRepF14MedBase::TRepF14MedBase(TDtMdObj* dtMdObj, const TVantrelPrmLst& prms)
    : TRepBase(PrmLstStr(prms, QStringLiteral("RepFileName")), dtMdObj),
      LPUId(PrmLstInt(prms, QStringLiteral("LPUId"))),
      OssidHdIdBeg(PrmLstInt(prms, QStringLiteral("OssidHdIdBeg"))),
      OssidHdIdEnd(PrmLstInt(prms, QStringLiteral("OssidHdIdEnd"))),
      PrmOssidAccTpSetChecked(IntToBool(PrmLstInt(prms, QStringLiteral("PrmOssidAccTpSetChecked")))),
      OssidAccTpIdSet(PrmLstStr(prms, QStringLiteral("OssidAccTpIdSet"))),
      TppId(std::int16_t(PrmLstInt(prms, QStringLiteral("TppId")))) {
  GetRetireAgeByYear(std::uint16_t(OssidHdIdBeg / 100), RetireAgeMen, RetireAgeWomen);
}

void TRepF14MedBase::GetRepTitle(QString& title) {
  title = QString::fromUtf8(TitleText()).arg(VantrelHdIdText(OssidHdIdBeg), VantrelHdIdText(OssidHdIdEnd));
}

bool TRepF14MedBase::CreateDataSet() {
  try {
    DefineSel([this](TClientDataSet& ds) {
      ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 120);
      ds.FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 4);
      ds.FieldDefs.Add(QStringLiteral("STR_SIZE"), ftString, 20);
      for (const TCol& c : Cols()) ds.FieldDefs.Add(QString::fromLatin1(c.Field), c.Float ? ftFloat : ftInteger);
    });
    for (const TF14MedRow& r : Rows()) {
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("STR_NAME"))->SetValue(QString::fromUtf8(r.Name));
      clDSSel->FieldByName(QStringLiteral("STR_NMB"))->SetValue(QString::number(r.Nmb));
      clDSSel->FieldByName(QStringLiteral("STR_SIZE"))->SetValue(QString::fromUtf8(r.Size));
      clDSSel->Post();
    }
    return true;
  } catch (const std::exception& e) {
    return SelRowsFailed(e);
  }
}

void TRepF14MedBase::ClearTotals() { FTotals.clear(); }

void TRepF14MedBase::Add(int row, double n, const TF14MedSrc& s, bool withSum) {
  TAcc& a = FTotals[row];
  const bool groups[3] = {true, s.Prg1, s.Prg1 && s.Spc != 39 && s.Spc != 49 && s.Spc != 76};
  for (int g = 0; g < 3; ++g) {
    if (!groups[g]) continue;
    a.Cnt[g] += n;
    if (withSum) a.Sm[g] += s.Sm;
  }
  a.Prs.insert(s.PrsCd);
}

TDataSet* TRepF14MedBase::BuildDataSet() {
  TIBQuery& q = *DtMdQry->IBqryRead1();
  try {
    ClearTotals();
    if (!clDSSel->Active() && !CreateDataSet()) throw Exception(ErrMsg);
    // The insurer's region is compared with the home region of the settings.
    const QString rgnMain = gGlbVar ? gGlbVar->RgnCdMain.trimmed() : QString();
    if (rgnMain.isEmpty())
      throw Exception(
          QStringLiteral("Не указано значение 'Код основного региона' (см. Главное меню -> Сервис -> Константы)"));
    // A malformed list refuses the report before any statement runs.
    const QString accCond =
        RepIdListCond(QStringLiteral(" AND (Ossid.OSSIDACCTP_ID IN (%1))"), PrmOssidAccTpSetChecked, OssidAccTpIdSet);
    const QStringList sqls = Statements(accCond);
    SqlTexts = sqls;
    StartIndic(int(sqls.size()), QStringLiteral("Подготовка отчета..."));
    for (const QString& sql : sqls) {
      SqlText = sql;
      q.Close();
      q.SetSQL(sql);
      q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LPUId);
      q.ParamByName(QStringLiteral("TPP_CD")).SetAsInteger(TppId);
      q.ParamByName(QStringLiteral("HD_BEG")).SetAsInteger(OssidHdIdBeg);
      q.ParamByName(QStringLiteral("HD_END")).SetAsInteger(OssidHdIdEnd);
      q.Open();
      CountRows(q, rgnMain);
      q.Close();
      frmIndic->StepIt();
    }
    // Every row written, zeros included.
    for (clDSSel->First(); !clDSSel->Eof(); clDSSel->Next()) {
      const TAcc& a = FTotals[VarToStr(clDSSel->FieldValue(QStringLiteral("STR_NMB"))).toInt()];
      clDSSel->Edit();
      for (const TCol& c : Cols()) {
        const double v = c.Kind == TColKind::Cnt ? a.Cnt[c.Group] : c.Kind == TColKind::Sm ? a.Sm[c.Group] : a.Prs.size();
        clDSSel->FieldByName(QString::fromLatin1(c.Field))->SetValue(c.Float ? QVariant(v) : QVariant(int(std::lround(v))));
      }
      clDSSel->Post();
    }
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    return SelFailed(e);
  }
}

void TRepF14MedBase::CountRows(TIBQuery& q, const QString& rgnMain) {
  TField* fSpc = q.FindField(QStringLiteral("MDSPC_CD_V021"));
  for (q.First(); !q.Eof(); q.Next()) {
    TF14MedSrc s;
    s.PrsCd = q.FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
    s.Sm = q.FieldByName(QStringLiteral("USL_SM"))->AsFloat();
    s.Qty = q.FieldByName(QStringLiteral("VISUSL_QTY"))->AsFloat();
    s.Prg1 = q.FieldByName(QStringLiteral("PRGTP_ID"))->AsInteger() == 1;
    s.Spc = fSpc && !fSpc->IsNull() ? fSpc->AsInteger() : -1;
    const QString rgn = q.FieldByName(QStringLiteral("RGN_CD"))->AsString().trimmed();
    s.Outside = rgn != rgnMain;
    QDate ref;
    if (ByCourse()) {
      ref = q.FieldByName(QStringLiteral("PRSCS_DT_BEG"))->AsDate();
    } else {
      s.InCase = !q.FieldByName(QStringLiteral("PRSSL_ID"))->IsNull();
      s.VisCnt = q.FieldByName(QStringLiteral("VISMD_CNT"))->AsInteger();
      s.Goal = q.FieldByName(QStringLiteral("VISGL_CD_V025"))->AsString().trimmed();
      ref = s.InCase ? q.FieldByName(QStringLiteral("PRSSL_DT_BEG"))->AsDate()
                     : q.FieldByName(QStringLiteral("VIS_DT"))->AsDateTime().date();
    }
    const int age = FullYears(TBirthDate(q.FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate()), ref).value_or(0);
    s.Child = age < 18;
    s.Older = IsOlderThanWorkingAge(q.FieldByName(QStringLiteral("PRS_SEX"))->AsString(), age, RetireAgeMen,
                                    RetireAgeWomen);
    CountRow(s);
  }
}

// ----------------------------------------------------------- АПП

const char* TRepF14MedAPP::TitleText() const {
  return "Раздел III. Сведения о работе МО в системе ОМС (АПП за исключением стоматологической помощи) за период: "
         "%1 - %2";
}

const std::vector<TF14MedRow>& TRepF14MedAPP::Rows() const {
  static const std::vector<TF14MedRow> rows{
      {15, "Посещения с профилактической целью, всего", "посещений"},
      {16, "  из них: врачей общей практики (семейных врачей)", "посещений"},
      {17, "  центров здоровья", "посещений"},
      {18, "  из строки 15: детьми (0-17 лет включительно)", "посещений"},
      {19, "    из них центров здоровья детьми (0-17 лет включительно)", "посещений"},
      {20, "  лицами старше трудоспособного возраста", "посещений"},
      {21, "  лицами, застрахованными за пределами субъекта РФ", "посещений"},
      {22, "Посещения при оказании медицинской помощи в неотложной форме, всего", "посещений"},
      {23, "  из них: врачей общей практики (семейных врачей)", "посещений"},
      {24, "  из строки 22: детьми (0-17 лет включительно)", "посещений"},
      {25, "  лицами старше трудоспособного возраста", "посещений"},
      {26, "  лицами, застрахованными за пределами субъекта РФ", "посещений"},
      {27, "Обращения по поводу заболевания, всего", "единиц"},
      {28, "  из них: врачей общей практики (семейных врачей)", "единиц"},
      {29, "  из строки 27: детей (0-17 лет включительно)", "единиц"},
      {30, "  лиц старше трудоспособного возраста", "единиц"},
      {31, "  лиц при прохождении реабилитации", "единиц"},
      {32, "  лиц, застрахованными за пределами субъекта РФ", "единиц"},
  };
  return rows;
}

const std::vector<TRepF14MedBase::TCol>& TRepF14MedAPP::Cols() const {
  static const std::vector<TCol> cols{
      {"CNT_04", TColKind::Cnt, 0, false}, {"CNT_05", TColKind::Cnt, 1, false}, {"CNT_06", TColKind::Cnt, 2, false},
      {"CNT_07", TColKind::Sm, 0, true},   {"CNT_08", TColKind::Sm, 1, true},   {"CNT_09", TColKind::Sm, 2, true},
      {"CNT_10", TColKind::Prs, 0, false},
  };
  return cols;
}

QStringList TRepF14MedAPP::Statements(const QString& accCond) const {
  return F14MedAppStatements({QStringLiteral(" AND (U.USL_CD_EXT NOT IN ") + cF14MedDental + QLatin1Char(')'), true,
                              false, false, false, true},
                             accCond);
}

void TRepF14MedAPP::CountRow(const TF14MedSrc& s) {
  const auto add = [this, &s](int row, double n) { Add(row, n, s); };
  switch (F14MedGoalOf(s)) {
    case TF14MedGoal::Urgent: F14MedAddBlock(*this, add, s, {22, 24, 25, 26}, s.VisCnt); break;
    case TF14MedGoal::Disease: F14MedAddBlock(*this, add, s, {27, 29, 30, 32}, 1); break;
    case TF14MedGoal::Other: F14MedAddBlock(*this, add, s, {15, 18, 20, 21}, s.VisCnt); break;
  }
}

// ------------------------------------------------- АПП, стоматология

const char* TRepF14MedAPPStom::TitleText() const {
  return "Раздел IV. Сведения о работе МО в системе ОМС (АПП стоматологическая помощь) за период: %1 - %2";
}

const std::vector<TF14MedRow>& TRepF14MedAPPStom::Rows() const {
  static const std::vector<TF14MedRow> rows{
      {33, "Посещения стоматологов и зубных врачей с профилактической целью, всего", "посещений"},
      {34, "  из них: детьми (0-17 лет включительно)", "посещений"},
      {35, "  лицами старше трудоспособного возраста", "посещений"},
      {36, "  лицами, застрахованными за пределами субъекта РФ", "посещений"},
      {37, "Посещения при оказании медицинской помощи в неотложной форме, всего", "посещений"},
      {38, "  из них: детьми (0-17 лет включительно)", "посещений"},
      {39, "  лицами старше трудоспособного возраста", "посещений"},
      {40, "  лицами, застрахованными за пределами субъекта РФ", "посещений"},
      {41, "Обращения по поводу заболевания, всего", "единиц"},
      {42, "  из них: детей (0-17 лет включительно)", "единиц"},
      {43, "  лиц старше трудоспособного возраста", "единиц"},
      {44, "  лиц, застрахованными за пределами субъекта РФ", "единиц"},
      {45, "Объем фактически выполненной работы", "УЕТ"},
  };
  return rows;
}

const std::vector<TRepF14MedBase::TCol>& TRepF14MedAPPStom::Cols() const {
  static const std::vector<TCol> cols{
      {"CNT_04", TColKind::Cnt, 0, true}, {"CNT_05", TColKind::Cnt, 1, true}, {"CNT_06", TColKind::Sm, 0, true},
      {"CNT_07", TColKind::Sm, 1, true},  {"CNT_08", TColKind::Prs, 0, false},
  };
  return cols;
}

QStringList TRepF14MedAPPStom::Statements(const QString& accCond) const {
  return F14MedAppStatements(
      {QStringLiteral(" AND (U.USL_CD_EXT IN ") + cF14MedDental + QLatin1Char(')'), false, true, true, true, true},
      accCond);
}

void TRepF14MedAPPStom::CountRow(const TF14MedSrc& s) {
  const auto add = [this, &s](int row, double n) { Add(row, n, s); };
  add(45, s.Qty);
  switch (F14MedGoalOf(s)) {
    case TF14MedGoal::Urgent: F14MedAddBlock(*this, add, s, {37, 38, 39, 40}, s.VisCnt); break;
    case TF14MedGoal::Disease: F14MedAddBlock(*this, add, s, {41, 42, 43, 44}, 1); break;
    case TF14MedGoal::Other: F14MedAddBlock(*this, add, s, {33, 34, 35, 36}, s.VisCnt); break;
  }
}

// ---------------------------------------------- АПП, основные показатели

const char* TRepF14MedAPPBase::TitleText() const {
  return "Раздел VII. Основные показатели деятельности МО в системе ОМС (АПП) за период: %1 - %2";
}

const std::vector<TF14MedRow>& TRepF14MedAPPBase::Rows() const {
  static const std::vector<TF14MedRow> rows{
      {1, "Посещения всего", "посещений"},
      {2, "Посещения с профилактической целью, всего", "посещений"},
      {3, "  из них: врачей общей практики (семейных врачей)", "посещений"},
      {4, "  центров здоровья", "посещений"},
      {5, "  из строки 2: детьми (0-17 лет включительно)", "посещений"},
      {6, "    из них центров здоровья детьми (0-17 лет включительно)", "посещений"},
      {7, "  лицами старше трудоспособного возраста", "посещений"},
      {8, "  лицами, застрахованными за пределами субъекта РФ", "посещений"},
      {9, "Посещения при оказании медицинской помощи в неотложной форме, всего", "посещений"},
      {10, "  из них: врачей общей практики (семейных врачей)", "посещений"},
      {11, "  из строки 9: детьми (0-17 лет включительно)", "посещений"},
      {12, "  лицами старше трудоспособного возраста", "посещений"},
      {13, "  лицами, застрахованными за пределами субъекта РФ", "посещений"},
      {14, "Посещения при обращении по поводу заболевания, всего", "посещений"},
      {15, "  из них: врачей общей практики (семейных врачей)", "посещений"},
      {16, "  из строки 14: детей (0-17 лет включительно)", "посещений"},
      {17, "  лиц старше трудоспособного возраста", "посещений"},
      {18, "  лиц при прохождении реабилитации", "посещений"},
      {19, "  лиц, застрахованными за пределами субъекта РФ", "посещений"},
  };
  return rows;
}

const std::vector<TRepF14MedBase::TCol>& TRepF14MedAPPBase::Cols() const {
  static const std::vector<TCol> cols{
      {"CNT_04", TColKind::Cnt, 0, true}, {"CNT_05", TColKind::Cnt, 1, true}, {"CNT_06", TColKind::Sm, 0, true},
      {"CNT_07", TColKind::Sm, 1, true},  {"CNT_08", TColKind::Prs, 0, false},
  };
  return cols;
}

QStringList TRepF14MedAPPBase::Statements(const QString& accCond) const {
  return F14MedAppStatements({QString(), true, true, true, false, false}, accCond);
}

void TRepF14MedAPPBase::CountRow(const TF14MedSrc& s) {
  const auto add = [this, &s](int row, double n) { Add(row, n, s); };
  const double n = s.VisCnt;
  add(1, n);
  const bool gp = s.Spc == 39;
  switch (F14MedGoalOf(s)) {
    case TF14MedGoal::Urgent:
      add(9, n);
      if (gp) add(10, n);
      if (s.Child) add(11, n);
      if (s.Older) add(12, n);
      if (s.Outside) add(13, n);
      break;
    case TF14MedGoal::Disease:
      add(14, n);
      if (gp) add(15, n);
      if (s.Child) add(16, n);
      if (s.Older) add(17, n);
      if (s.Outside) add(19, n);
      break;
    case TF14MedGoal::Other:
      add(2, n);
      if (gp) add(3, n);
      if (s.Child) add(5, n);
      if (s.Older) add(7, n);
      if (s.Outside) add(8, n);
      break;
  }
}

// -------------------------------------------------- дневной стационар

const char* TRepF14MedStacDay::TitleText() const {
  return "Раздел V. Основные показатели деятельности МО в системе ОМС (дневной стационар) за период: %1 - %2";
}

const std::vector<TF14MedRow>& TRepF14MedStacDay::Rows() const {
  static const std::vector<TF14MedRow> rows{
      {50, "Выбыло пациентов, всего", "человек"},
      {51, "  из них: детей (0-17 лет включительно)", "человек"},
      {52, "  лиц старше трудоспособного возраста", "человек"},
      {53, "  лиц, прошедших реабилитацию", "человек"},
      {54, "  лиц, застрахованными за пределами субъекта РФ", "человек"},
      {55, "Проведено выбывшими пациентами пациенто-дней, всего", "единиц"},
      {56, "  из них: детьми (0-17 лет включительно)", "единиц"},
      {57, "  лицами старше трудоспособного возраста", "единиц"},
      {58, "  лицами, при прохождении реабилитации", "единиц"},
      {59, "  лицами, застрахованными за пределами субъекта РФ", "единиц"},
      {60, "Стоимость оказанной медицинской помощи, всего", "рублей"},
      {61, "  из них: детям (0-17 лет включительно)", "рублей"},
      {62, "  лицам старше трудоспособного возраста", "рублей"},
      {63, "  лицам, при прохождении реабилитации", "рублей"},
      {64, "  лицам, застрахованными за пределами субъекта РФ", "рублей"},
  };
  return rows;
}

const std::vector<TRepF14MedBase::TCol>& TRepF14MedStacDay::Cols() const {
  static const std::vector<TCol> cols{{"CNT_04", TColKind::Cnt, 0, true}, {"CNT_05", TColKind::Cnt, 1, true}};
  return cols;
}

QStringList TRepF14MedStacDay::Statements(const QString& accCond) const { return {F14MedCourseStatement(2, accCond)}; }

void TRepF14MedStacDay::CountRow(const TF14MedSrc& s) {
  // Each block holds one kind of value in its count: patients, days, money.
  const auto add = [this, &s](int row, double n) { Add(row, n, s, false); };
  const struct {
    int base;
    double n;
  } blocks[] = {{50, 1}, {55, s.Qty}, {60, s.Sm}};
  for (const auto& b : blocks) F14MedAddBlock(*this, add, s, {b.base, b.base + 1, b.base + 2, b.base + 4}, b.n);
}

// ------------------------------------------------------------ стационар

const char* TRepF14MedStac::TitleText() const {
  return "Раздел II. Основные показатели деятельности МО в системе ОМС (стационар) за период: %1 - %2";
}

const std::vector<TF14MedRow>& TRepF14MedStac::Rows() const {
  static const std::vector<TF14MedRow> rows{
      {5, "Число случаев госпитализации, всего", "единиц"},
      {6, "  из них: детей (0-17 лет включительно)", "единиц"},
      {7, "  лиц старше трудоспособного возраста", "единиц"},
      {8, "  лиц, прошедших реабилитацию", "единиц"},
      {9, "  лиц, застрахованными за пределами субъекта РФ", "единиц"},
      {10, "Проведено выбывшими пациентами койко-дней, всего", "койко-дней, единиц"},
      {11, "  из них: детьми (0-17 лет включительно)", "койко-дней, единиц"},
      {12, "  лицами старше трудоспособного возраста", "койко-дней, единиц"},
      {13, "  лицами, при прохождении реабилитации", "койко-дней, единиц"},
      {14, "  лицами, застрахованными за пределами субъекта РФ", "койко-дней, единиц"},
  };
  return rows;
}

const std::vector<TRepF14MedBase::TCol>& TRepF14MedStac::Cols() const {
  static const std::vector<TCol> cols{{"CNT_04", TColKind::Cnt, 0, false},
                                      {"CNT_05", TColKind::Cnt, 1, false},
                                      {"CNT_07", TColKind::Sm, 0, true},
                                      {"CNT_08", TColKind::Sm, 1, true}};
  return cols;
}

QStringList TRepF14MedStac::Statements(const QString& accCond) const { return {F14MedCourseStatement(1, accCond)}; }

void TRepF14MedStac::CountRow(const TF14MedSrc& s) {
  // Cases with their sums; bed-days without.
  F14MedAddBlock(*this, [this, &s](int row, double n) { Add(row, n, s); }, s, {5, 6, 7, 9}, 1);
  F14MedAddBlock(*this, [this, &s](int row, double n) { Add(row, n, s, false); }, s, {10, 11, 12, 14}, s.Qty);
}
