/*
 * Builds three reports on the volume and cost of care from the REESTR records. The two out-patient
 * reports share one row table and CountStatements, which runs two statements, picks a row for each
 * record and hands every amount to a callback. TRepFMPPApp sums these by row, TRepFMPPAppExt by
 * row, goal and department, and both write the sums into clDSSel only after all records are read.
 * TRepFormFMPP, for hospital and day-hospital care, stands apart: it runs one statement of its own
 * and adds directly into the keyed records of clDSSel.
 */
#include "RepFMPP.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMLookup.h"
#include "DMQry.h"
#include "DTools2Date.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "Indic.h"
#include "OssidConst.h"
#include "PlugInPrm.h"
#include "UnGlbVar.h"
#include "VantrelTable.h"
#include "VarUtils.h"

#include <cmath>

namespace {
// The common rows: key of the out-patient report, key by department,
// label (the second one where the report by department differs), profiles.
struct TFmppRowDef {
  // A null key keeps the row out of that report. The same number can mean different rows: "43"
  // collects unmatched profiles in the out-patient report, but is children's surgery in the report
  // by department.
  const char* App;
  const char* Ext;
  const char* Name;
  // Null means the common label is used in both reports.
  const char* NameExt;
  // Profiles that lead to this row through the search in FmppAppRowKey. An empty list means the
  // row is not found by that search; it is either filled by one of the explicit rules there, as
  // "27" and "39" are, or is printed without being chosen.
  std::vector<int> Prf;
};

// The order here is the print order of both reports, and also the search order: the first row
// holding a profile wins, so a profile should appear in one row only.
const std::vector<TFmppRowDef>& FmppRowDefs() {
  static const std::vector<TFmppRowDef> defs{
      {"1", "01", "Аушерство и гинекология (13, 136)", nullptr, {13, 136}},
      {"2", "02", "Аллергология и иммунология (4)", nullptr, {4}},
      {"3", "03", "Анестезиология и реаниматология (5)", nullptr, {5}},
      {"4", "04", "Гастроэнтерология (11)", nullptr, {11}},
      {"5", "05", "Гематология (12)", nullptr, {12}},
      {"5.1", "05.1", "В том числе онкогематология", nullptr, {}},
      {"6", "06", "Гериатрия (14)", nullptr, {14}},
      {"7", "07", "Дерматовенерология (16)", nullptr, {16}},
      {"8", "08", "Инфекционные болезни (28)", nullptr, {28}},
      {"9", "09", "Кардиология (29)", nullptr, {29}},
      {"10", "10", "Колопроктология (30)", nullptr, {30}},
      {"11", "11", "Медицинская реабилитация (158)", nullptr, {158}},
      {"12", "12", "Неврология (53)", nullptr, {53}},
      {"13", "13", "Нейрохирургия (54)", nullptr, {54}},
      {"14", "14", "Неонатология (55)", nullptr, {55}},
      {"15", "15", "Нефрология (56)", nullptr, {56}},
      {"16", "16", "Онкология (60)", nullptr, {60}},
      {"16.1", "16.1", "В том числе химиотерапия", nullptr, {}},
      {"17", "17", "Оториноларингология (162)", nullptr, {162}},
      {"18", "18", "Офтальмология (65)", nullptr, {65}},
      {"19", "19", "Паллиативная медицинская помощь", nullptr, {}},
      {"20", "20", "Педиатрия (68)", nullptr, {68}},
      {"21", "21", "Психиатрия (72)", nullptr, {72}},
      {"22", "22", "Психиатрия-наркология (73)", nullptr, {73}},
      {"23", "23", "Пластическая хирургия", nullptr, {}},
      {"24", "24", "Пульмонология", nullptr, {}},
      {"25", "25", "Ревматология", nullptr, {}},
      {"26", "26", "Сердечно-сосудистая хирургия", nullptr, {}},
      {"27", "27", "Терапия (71, 97)", nullptr, {}},
      {"28", "28", "Токсикология", nullptr, {}},
      {"29", "29", "Торакальная хирургия", nullptr, {}},
      {"30", "30", "Травматология и ортопедия", "Травматология и ортопедия (100)", {}},
      {"31", "31", "Урология (108)", nullptr, {108}},
      {"32", "32", "Фтизиатрия (32)", nullptr, {110}},
      {"33", "33", "Хирургия (112)", nullptr, {112}},
      {"34", "34", "Хирургия (комбустиология)", nullptr, {}},
      {"35", "35",
       "Челюстно-лицевая хирургия, стоматология (85, 86, 87, 88, 89, 90, услуги: 1.1.3.156, 1.1.3.162, 1.1.3.247, "
       "1.1.3.248)",
       nullptr,
       {85, 86, 87, 88, 89, 90}},
      {"36", "36", "Эндокринология (122)", nullptr, {122}},
      {"37", "37", "Посещения центров здоровья", nullptr, {}},
      {"38", "38", "Посещения к среднему медицинскому персоналу", nullptr, {}},
      {"39", "39",
       "Диспансеризация (71, 97 для услуг: 1.1.3.142, 1.1.3.143, 1.1.3.144, 1.1.3.145, 1.1.3.146, 1.1.3.147, "
       "1.1.3.153, 1.1.3.154, 1.1.3.236, 1.1.3.237, 1.1.3.238, 1.1.3.239, 1.1.3.240, 1.1.3.241)",
       "Диспансеризация (71, 97 для услуг: 1.1.3.142, 1.1.3.143, 1.1.3.144, 1.1.3.145, 1.1.3.146, 1.1.3.147, "
       "1.1.3.238, 1.1.3.239, 1.1.3.240)",
       {}},
      {"40", "40",
       "Диагностические инстументальные, лабораторные исследования, магнитно-резонасные и компьютерные томографии "
       "(106, 111, 123)",
       nullptr,
       {106, 111, 123}},
      {"41", "41", "Всего в рамках территориальной программы ОМС:", nullptr, {}},
      {"42", "42", "из строки 40- по базовой программе ОМС", nullptr, {}},
      {"43", nullptr, "Не найденные профили", nullptr, {}},
      {nullptr, "43", nullptr, "Детская хирургия (20)", {20}},
      {nullptr, "44", nullptr, "Детская эндокринология (21)", {21}},
      {nullptr, "45", nullptr, "Ненайденные профили:", {}},
  };
  return defs;
}

// The key test must come before the label is chosen. The rows without a common name also have no
// out-patient key, so they are skipped before the null Name could be read, and in the other report
// they supply NameExt.
std::vector<TFmppRow> FmppMakeRows(bool ext) {
  std::vector<TFmppRow> rows;
  for (const TFmppRowDef& d : FmppRowDefs()) {
    const char* key = ext ? d.Ext : d.App;
    if (!key) continue;
    rows.push_back({QString::fromLatin1(key), QString::fromUtf8(ext && d.NameExt ? d.NameExt : d.Name)});
  }
  return rows;
}

const QStringList& FmppDispCodes(bool ext) {
  static const QStringList app{"1.1.3.142", "1.1.3.143", "1.1.3.144", "1.1.3.145", "1.1.3.146",
                               "1.1.3.147", "1.1.3.153", "1.1.3.154", "1.1.3.236", "1.1.3.237",
                               "1.1.3.238", "1.1.3.239", "1.1.3.240", "1.1.3.241"};
  static const QStringList byPodr{"1.1.3.142", "1.1.3.143", "1.1.3.144", "1.1.3.145", "1.1.3.146",
                                  "1.1.3.147", "1.1.3.238", "1.1.3.239", "1.1.3.240"};
  return ext ? byPodr : app;
}

// The row of the total.
const QString cFmppTotal = QStringLiteral("41");

// Stores a missing goal or department as null, the same state the fixed rows have in these two
// fields.
QVariant FmppKeyValue(const QString& text) { return text.isEmpty() ? VarNull() : QVariant(text); }
}  // namespace

const std::vector<TFmppRow>& FmppAppRows() {
  static const std::vector<TFmppRow> rows = FmppMakeRows(false);
  return rows;
}

const std::vector<TFmppRow>& FmppAppExtRows() {
  static const std::vector<TFmppRow> rows = FmppMakeRows(true);
  return rows;
}

QString FmppAppRowKey(bool ext, const QString& uslCdExt, int edctnTp, int prfMd) {
  static const QStringList dental{"1.1.3.156", "1.1.3.162", "1.1.3.247", "1.1.3.248"};
  if (dental.contains(uslCdExt)) return QStringLiteral("35");
  if (edctnTp != 1) return QStringLiteral("38");
  // Profiles 71 and 97 are in no row of the table, because the service code has to split them
  // between rows 39 and 27.
  if (prfMd == 71 || prfMd == 97) return FmppDispCodes(ext).contains(uslCdExt) ? QStringLiteral("39") : QStringLiteral("27");
  // Only the report by department places profile 100; in the other one it falls through the search
  // and comes back empty.
  if (ext && prfMd == 100) return QStringLiteral("30");
  for (const TFmppRowDef& d : FmppRowDefs()) {
    const char* key = ext ? d.Ext : d.App;
    if (key && std::find(d.Prf.begin(), d.Prf.end(), prfMd) != d.Prf.end()) return QString::fromLatin1(key);
  }
  return QString();
}

// ------------------------------------------------------- the frame

void TRepFMPPAppBase::GetRepTitle(QString& title) {
  title = QStringLiteral("Раздел I. Сведения об объемах и стоимости медицинской помощи (АПП) за период: %1 - %2")
              .arg(VantrelHdIdText(OssidHdIdBeg), VantrelHdIdText(OssidHdIdEnd));
}

// The callback gets the row key, goal, department, column number from 7 to 20 and the amount,
// several times per record. The department is empty unless ext is set. Exceptions pass through to
// the caller's handler.
void TRepFMPPAppBase::CountStatements(
    bool ext, const std::function<void(const QString&, const QString&, const QString&, int, double)>& add) {
  UnmatchedPrf.clear();
  // The same flag decides whether :ACC_TP stands in the statement and whether it is bound further
  // down; the two must agree. An id of -1 switches the filter off even when the box is checked.
  const bool accOn = PrmOssidAccTpChecked && OssidAccTpId != -1;
  const QString accCond = accOn ? QStringLiteral(" AND (Ossid.OSSIDACCTP_ID = :ACC_TP)") : QString();
  const QString podrCol = ext ? QStringLiteral(", P.PODR_CD_JOIN") : QString();
  const QString podrJoin = ext ? QStringLiteral(" LEFT OUTER JOIN PODR P ON (P.PODR_ID = Ossid.PODR_ID)") : QString();
  const QString from = QStringLiteral(
      " FROM OSSIDHDITM OssidHItm INNER JOIN REESTR Ossid ON (Ossid.OSSIDHDITM_ID = OssidHItm.OSSIDHDITM_ID) INNER "
      "JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) INNER JOIN PERSON Prs ON (Prs.PRS_CD = Ossid.PRS_CD)");
  // Outer joins, so a record without a goal or staff data is still read and counted.
  const QString staff = QStringLiteral(
      " LEFT OUTER JOIN VISGOAL VisGl ON (VisGl.VISGL_CD = Ossid.VISGL_ID) LEFT OUTER JOIN "
      "GET_MEDPERS_MAIN(Ossid.MDPRSSET_ID) GetMedPersMain ON (GetMedPersMain.MDPRSSET_ID_OUT = Ossid.MDPRSSET_ID) "
      "LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = GetMedPersMain.MDSPC_ID)");
  const QString where = QStringLiteral(
                            " WHERE (OssidHItm.LPU_ID = :LPU_ID) AND (Ossid.TPP_CD = :TPP_CD) AND (U.USLGRP_CD = 3) AND "
                            "(Ossid.PRSSL_CLOSED = 1) AND (OssidHItm.OSSIDHD_ID BETWEEN :HD_BEG AND :HD_END)") +
                        accCond;
  // The first statement takes records that belong to a case and counts the distinct visits of the
  // case; the second takes records with a null PRSSL_ID, so none is read by both. Casts of NULL
  // and the constant 1 give both results the same column names, which lets one loop read either.
  // podrCol begins with a comma and has to be in both the select list and the GROUP BY.
  const QStringList sqls{
      QStringLiteral("SELECT DISTINCT Ossid.PRSSL_ID, Ossid.USL_SM, Ossid.PRFMD_ID, U.USL_CD_EXT, Prs.PRS_DT_BITH, "
                     "PrsSl.PRSSL_DT_BEG, CAST(NULL AS TIMESTAMP) AS VIS_DT, VisGl.VISGL_CD_V025, COUNT(DISTINCT "
                     "VisUsl.VISMD_CD) AS VISMD_CNT, MdSpc.MDEDCTNTP_ID") +
          podrCol + from +
          QStringLiteral(" INNER JOIN VISITUSL VisUsl ON (VisUsl.PRSSL_ID = Ossid.PRSSL_ID) INNER JOIN PERSSLUCH PrsSl "
                         "ON (PrsSl.PRSSL_ID = Ossid.PRSSL_ID)") +
          staff + podrJoin + where +
          QStringLiteral(" GROUP BY Ossid.PRSSL_ID, Ossid.USL_SM, Ossid.PRFMD_ID, U.USL_CD_EXT, Prs.PRS_DT_BITH, "
                         "PrsSl.PRSSL_DT_BEG, VisGl.VISGL_CD_V025, MdSpc.MDEDCTNTP_ID") +
          podrCol,
      QStringLiteral("SELECT DISTINCT Ossid.VISMD_CD, Ossid.PRFMD_ID, CAST(NULL AS INTEGER) AS PRSSL_ID, "
                     "Ossid.USL_SM, U.USL_CD_EXT, Prs.PRS_DT_BITH, VisMd.VIS_DT, CAST(NULL AS DATE) AS PRSSL_DT_BEG, "
                     "VisGl.VISGL_CD_V025, CAST(1 AS INTEGER) AS VISMD_CNT, MdSpc.MDEDCTNTP_ID") +
          podrCol + from + QStringLiteral(" INNER JOIN VISITMED VisMd ON (VisMd.VISMD_CD = Ossid.VISMD_CD)") + staff +
          podrJoin + where + QStringLiteral(" AND (Ossid.PRSSL_ID IS NULL)"),
  };
  SqlTexts = sqls;
  // The fallback row has a different number in each report, because "43" is an ordinary profile
  // row in the report by department.
  const QString unmatched = ext ? QStringLiteral("45") : QStringLiteral("43");
  TIBQuery& q = *DtMdQry->IBqryRead1();
  for (const QString& sql : sqls) {
    SqlText = sql;
    q.Close();
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LPUId);
    q.ParamByName(QStringLiteral("TPP_CD")).SetAsInteger(TppId);
    q.ParamByName(QStringLiteral("HD_BEG")).SetAsInteger(OssidHdIdBeg);
    q.ParamByName(QStringLiteral("HD_END")).SetAsInteger(OssidHdIdEnd);
    if (accOn) q.ParamByName(QStringLiteral("ACC_TP")).SetAsInteger(OssidAccTpId);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      const QString goal = q.FieldByName(QStringLiteral("VISGL_CD_V025"))->AsString().trimmed();
      const double sm = q.FieldByName(QStringLiteral("USL_SM"))->AsFloat();
      const int prf = q.FieldByName(QStringLiteral("PRFMD_ID"))->AsInteger();
      const bool inCase = !q.FieldByName(QStringLiteral("PRSSL_ID"))->IsNull();
      const int visCnt = q.FieldByName(QStringLiteral("VISMD_CNT"))->AsInteger();
      const QString usl = q.FieldByName(QStringLiteral("USL_CD_EXT"))->AsString().trimmed();
      const int edctn = q.FieldByName(QStringLiteral("MDEDCTNTP_ID"))->AsInteger();
      // Age is taken at the start of the case, or at the visit when there is no case.
      const QDate ref = inCase ? q.FieldByName(QStringLiteral("PRSSL_DT_BEG"))->AsDate()
                               : q.FieldByName(QStringLiteral("VIS_DT"))->AsDateTime().date();
      const std::optional<int> age = FullYears(TBirthDate(q.FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate()), ref);
      // An unknown age counts as a child here, unlike in TRepFormFMPP, where a null age does not.
      const bool child = !age || *age < 18;
      const QString podr = ext ? q.FieldByName(QStringLiteral("PODR_CD_JOIN"))->AsString().trimmed() : QString();
      QString row = FmppAppRowKey(ext, usl, edctn, prf);
      // The amount is not lost when no row fits: it goes to the fallback row, and the profile is
      // noted once for that row's label.
      if (row.isEmpty()) {
        row = unmatched;
        if (!UnmatchedPrf.contains(QString::number(prf))) UnmatchedPrf << QString::number(prf);
      }
      const auto put = [&](int cnt, double v) { add(row, goal, podr, cnt, v); };
      // Columns go in pairs: the odd one takes everybody, and in these sum columns the next even
      // one takes the children. Column 7 holds all money, and each record also goes to exactly one
      // goal group, so 7 equals 9 + 13 + 17.
      put(7, sm);
      if (child) put(8, sm);
      if (goal == u"1.1") {
        put(13, sm);
        put(15, visCnt);
        if (child) {
          put(14, sm);
          put(16, visCnt);
        }
      } else if (goal == u"3.0" && inCase) {
        // A case with goal 3.0 counts as one, not by its visits. For a child's case of 4 visits
        // costing 900, columns 7, 8, 17 and 18 get 900, and 19 and 20 get 1. Goal 3.0 without a
        // case goes to the branch below.
        put(17, sm);
        put(19, 1);
        if (child) {
          put(18, sm);
          put(20, 1);
        }
      } else {
        put(9, sm);
        put(11, visCnt);
        if (child) {
          put(10, sm);
          put(12, visCnt);
        }
      }
    }
    q.Close();
    frmIndic->StepIt();
  }
}

namespace {
void FmppDefine(TClientDataSet& ds, bool ext) {
  ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 1024);
  ds.FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 4);
  if (ext) {
    ds.FieldDefs.Add(QStringLiteral("VISGL_CD"), ftString, 8);
    ds.FieldDefs.Add(QStringLiteral("PODR_CD_JOIN"), ftString, 32);
  }
  for (int c = 7; c <= 20; ++c) {
    // These columns hold visits or cases and are whole numbers; the rest hold money. The writers
    // look at the field type to decide on rounding, so this line alone settles it.
    const bool count = c == 11 || c == 12 || c == 15 || c == 16 || c == 19 || c == 20;
    ds.FieldDefs.Add(QStringLiteral("CNT_%1").arg(c, 2, 10, QLatin1Char('0')), count ? ftInteger : ftFloat);
  }
}

// Pads to two digits, 7 to CNT_07, and must give the same names as FmppDefine.
QString FmppCntName(int c) { return QStringLiteral("CNT_%1").arg(c, 2, 10, QLatin1Char('0')); }
}  // namespace

// ------------------------------------------------------- by profile

TRepFMPPApp::TRepFMPPApp(TDtMdObj* dtMdObj, const TVantrelPrmLst& prms)
    : TRepFMPPAppBase(PrmLstStr(prms, QStringLiteral("RepFileName")), dtMdObj) {
  LPUId = PrmLstInt(prms, QStringLiteral("LPUId"));
  OssidHdIdBeg = PrmLstInt(prms, QStringLiteral("OssidHdIdBeg"));
  OssidHdIdEnd = PrmLstInt(prms, QStringLiteral("OssidHdIdEnd"));
  TppId = std::int16_t(PrmLstInt(prms, QStringLiteral("TppId")));
  PrmOssidAccTpChecked = IntToBool(PrmLstInt(prms, QStringLiteral("PrmOssidAccTpChecked")));
  OssidAccTpId = std::int16_t(PrmLstInt(prms, QStringLiteral("OssidAccTpId")));
}

// The rows are laid out only when the table is not open yet. A repeated call keeps them and writes
// every cell anew from fresh totals, so old amounts do not add up.
TDataSet* TRepFMPPApp::BuildDataSet() {
  try {
    FTotals.assign(FmppAppRows().size(), TAmounts());
    UnmatchedPrf.clear();
    if (!clDSSel->Active()) {
      DefineSel([](TClientDataSet& ds) { FmppDefine(ds, false); });
      FKeys.clear();
      for (const TFmppRow& r : FmppAppRows()) {
        // FKeys, FTotals and the rows of the table share one order; the position of a key in FKeys
        // is the index of its totals.
        FKeys << r.Key;
        clDSSel->Append();
        clDSSel->FieldByName(QStringLiteral("STR_NMB"))->SetValue(r.Key);
        clDSSel->FieldByName(QStringLiteral("STR_NAME"))->SetValue(r.Name);
        clDSSel->Post();
      }
    }
    StartIndic(2, QStringLiteral("Подготовка отчета..."));
    CountStatements(false, [this](const QString& row, const QString&, const QString&, int cnt, double v) {
      // indexOf gives -1 for an unknown key, which would index far outside FTotals, so every key
      // that FmppAppRowKey or the fallback can return needs a row in the table.
      FTotals[size_t(FKeys.indexOf(row))].Add(cnt, v);
      // The total takes every amount, including those of unmatched profiles.
      FTotals[size_t(FKeys.indexOf(cFmppTotal))].Add(cnt, v);
    });
    for (int i = 0; i < FKeys.size(); ++i) {
      if (!clDSSel->Locate(QStringLiteral("STR_NMB"), FKeys[i])) continue;
      clDSSel->Edit();
      for (int c = 7; c <= 20; ++c) {
        TField* f = clDSSel->FieldByName(FmppCntName(c));
        // Column 7 is slot 0 and column 20 is slot 13. Every cell is written, so an untouched one
        // shows 0 here.
        const double v = FTotals[size_t(i)].V[size_t(c - 7)];
        f->SetValue(f->DataType() == ftInteger ? QVariant(int(std::lround(v))) : QVariant(v));
      }
      if (FKeys[i] == u"43") {
        TStringList lst;
        for (const QString& p : UnmatchedPrf) lst.Add(p);
        clDSSel->FieldByName(QStringLiteral("STR_NAME"))
            ->SetValue(QStringLiteral("Не найденные профили: %1").arg(StringsToText(lst, QLatin1Char(','))));
      }
      clDSSel->Post();
    }
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    return SelFailed(e);
  }
}

// -------------------------------------------- by department and goal

TRepFMPPAppExt::TRepFMPPAppExt(TDtMdObj* dtMdObj, const TReportPrm* prm)
    : TRepFMPPAppBase(prm->RepFileName.Get(), dtMdObj) {
  OssidHdIdBeg = prm->OssidHdIdBeg;
  OssidHdIdEnd = prm->OssidHdIdEnd;
  PrmOssidAccTpChecked = prm->PrmOssidAccTpChecked;
  OssidAccTpId = prm->OssidAccTpId;
  // Organisation and payer come from the global settings, not from prm; without them both become
  // -1.
  LPUId = gGlbVar ? gGlbVar->LpuId : -1;
  TppId = gGlbVar ? std::int16_t(gGlbVar->TppCdOms) : std::int16_t(-1);
  OssidAccTp = std::make_unique<TOssidAccTp>();
}

// Defined here rather than in the class because unique_ptr needs the complete TOssidAccTp to
// delete it.
TRepFMPPAppExt::~TRepFMPPAppExt() = default;

void TRepFMPPAppExt::GetRepPrmDescr(QString& descr) {
  descr = QStringLiteral("Вид счета: %1")
              .arg(PrmOssidAccTpChecked ? OssidAccTp->GetName(OssidAccTpId) : QStringLiteral("Не задано"));
}

// Appends only the fixed rows, with goal and department left unset. BuildDataSet depends on their
// order, since it fills them by position and not by key.
bool TRepFMPPAppExt::Prepare() {
  try {
    ErrMsg.clear();
    DefineSel([](TClientDataSet& ds) { FmppDefine(ds, true); });
    for (const TFmppRow& r : FmppAppExtRows()) {
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("STR_NMB"))->SetValue(r.Key);
      clDSSel->FieldByName(QStringLiteral("STR_NAME"))->SetValue(r.Name);
      clDSSel->Post();
    }
    return true;
  } catch (const std::exception& e) {
    return SelRowsFailed(e);
  }
}

TDataSet* TRepFMPPAppExt::BuildDataSet() {
  try {
    if (!clDSSel->Active() && !Prepare()) throw Exception(ErrMsg);
    // The amounts by (row, goal, department); an empty text and no value are
    // one key, so the fixed rows (no goal, no department) take theirs.
    QHash<QString, TAmounts> amounts;
    // QHash has no order of its own, so this list remembers the order in which keys first
    // appeared; the fixed rows are entered first.
    QStringList order;
    // The separator keeps different keys apart: row "01" with department "12" and row "01" with
    // goal "12" would otherwise both read "0112". It also lets the key be split back into its
    // three parts.
    const auto keyOf = [](const QString& row, const QString& goal, const QString& podr) {
      return row + QChar(0x1F) + goal + QChar(0x1F) + podr;
    };
    for (const TFmppRow& r : FmppAppExtRows()) {
      order << keyOf(r.Key, QString(), QString());
      amounts.insert(order.back(), TAmounts());
    }
    StartIndic(2, QStringLiteral("Подготовка отчета..."));
    CountStatements(true, [&](const QString& row, const QString& goal, const QString& podr, int cnt, double v) {
      // A record feeds the line of its row and department, the line with its goal as well, and the
      // department's total. For row 09, goal 1.1 and department 12, a sum of 500 goes to (09,
      // none, 12), (09, 1.1, 12) and (41, none, 12). A fixed row gets amounts only from records
      // without a department.
      QStringList keys{keyOf(row, QString(), podr), keyOf(row, goal, podr), keyOf(cFmppTotal, QString(), podr)};
      keys.removeDuplicates();  // without a goal the first two are one line: it takes the amount once
      for (const QString& key : keys) {
        auto it = amounts.find(key);
        if (it == amounts.end()) {
          order << key;
          it = amounts.insert(key, TAmounts());
        }
        it->Add(cnt, v);
      }
    });
    // The fixed rows are the first rows of the table, in order; the keyed
    // rows are appended with their three keys.
    clDSSel->First();
    for (int i = 0; i < order.size(); ++i) {
      // Empty parts are kept by split, so there are three elements even when goal and department
      // are missing.
      const QStringList k = order[i].split(QChar(0x1F));
      const TAmounts& a = amounts[order[i]];
      if (i < int(FmppAppExtRows().size())) {
        clDSSel->Edit();
      } else {
        // An appended line gets its three keys and amounts, but no label in STR_NAME.
        clDSSel->Append();
        clDSSel->FieldByName(QStringLiteral("STR_NMB"))->SetValue(k[0]);
        clDSSel->FieldByName(QStringLiteral("VISGL_CD"))->SetValue(FmppKeyValue(k[1]));
        clDSSel->FieldByName(QStringLiteral("PODR_CD_JOIN"))->SetValue(FmppKeyValue(k[2]));
      }
      for (int c = 7; c <= 20; ++c) {
        // Bit c - 7 of Set marks a column that has received an amount: column 13 is bit 6 and slot
        // V[6]. Unmarked cells are left without a value, where TRepFMPPApp would write 0.
        if (!(a.Set & (1u << (c - 7)))) continue;
        TField* f = clDSSel->FieldByName(FmppCntName(c));
        const double v = a.V[size_t(c - 7)];
        f->SetValue(f->DataType() == ftInteger ? QVariant(int(std::lround(v))) : QVariant(v));
      }
      // Lines of row 45 that carry a goal or department are left out; only the fixed one lists the
      // profiles.
      if (k[0] == u"45" && k[1].isEmpty() && k[2].isEmpty()) {
        TStringList lst;
        for (const QString& p : UnmatchedPrf) lst.Add(p);
        clDSSel->FieldByName(QStringLiteral("STR_NAME"))
            ->SetValue(QStringLiteral("Ненайденные профили: %1").arg(StringsToText(lst, QLatin1Char(','))));
      }
      clDSSel->Post();
      if (i < int(FmppAppExtRows().size())) clDSSel->Next();
    }
    // The index is set only after filling. With it active earlier, records would be walked in key
    // order, and Edit followed by Next would no longer match the position in order.
    clDSSel->SetIndexFieldNames(QStringLiteral("STR_NMB;VISGL_CD;PODR_CD_JOIN"));
    clDSSel->First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    return SelFailed(e);
  }
}

// -------------------------------------------- in-patient and day hospital

TRepFormFMPP::TRepFormFMPP(int kind, const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, int ossidHdIdBeg,
                           int ossidHdIdEnd, bool prmOssidAccTpSetChecked, const QString& ossidAccTpIdSet)
    : TRepBase(repFileName, dtMdObj),
      LPUId(lpuId),
      OssidHdIdBeg(ossidHdIdBeg),
      OssidHdIdEnd(ossidHdIdEnd),
      PrmOssidAccTpSetChecked(prmOssidAccTpSetChecked),
      OssidAccTpIdSet(ossidAccTpIdSet),
      FKind(kind) {}

void TRepFormFMPP::GetRepTitle(QString& title) {
  // Kind 1 is the hospital report; any other value gives the day-hospital one, here and in
  // BuildDataSet.
  title = (FKind == 1 ? QStringLiteral("Сведения об объемах и стоимости медицинской помощи оказываемой стационарно "
                                       "за период: %1 - %2")
                      : QStringLiteral("Сведения об объемах и стоимости медицинской помощи оказываемой  в условиях "
                                       "дневных стационаров за период: %1 - %2"))
              .arg(VantrelHdIdText(OssidHdIdBeg), VantrelHdIdText(OssidHdIdEnd));
}

TDataSet* TRepFormFMPP::BuildDataSet() {
  TIBQuery& q = *DtMdQry->IBqryRead1();
  try {
    StartIndic(2, QStringLiteral("Подготовка отчета..."));
    // Decides on the two course-count fields, the service group and the later increments together;
    // the day-hospital table has no PRSCS_CNT fields, so nothing may touch them there.
    const bool courses = FKind == 1;
    try {
      DefineSel([courses](TClientDataSet& ds) {
        ds.FieldDefs.Add(QStringLiteral("PRGTP_ID"), ftInteger);
        ds.FieldDefs.Add(QStringLiteral("PRGTP_NAME"), ftString, 64);
        ds.FieldDefs.Add(QStringLiteral("PRFMD_ID"), ftSmallint);
        ds.FieldDefs.Add(QStringLiteral("PRFMD_NAME"), ftString, 128);
        ds.FieldDefs.Add(QStringLiteral("USL_ID"), ftInteger);
        ds.FieldDefs.Add(QStringLiteral("USL_CD_JOIN"), ftString, 32);
        ds.FieldDefs.Add(QStringLiteral("USL_NAME_JOIN"), ftString, 320);
        ds.FieldDefs.Add(QStringLiteral("DAY_CNT"), ftInteger);
        if (courses) ds.FieldDefs.Add(QStringLiteral("PRSCS_CNT"), ftInteger);
        ds.FieldDefs.Add(QStringLiteral("OSSID_SM"), ftBCD, 2);
        ds.FieldDefs.Add(QStringLiteral("DAY_CNT_CHLD"), ftInteger);
        if (courses) ds.FieldDefs.Add(QStringLiteral("PRSCS_CNT_CHLD"), ftInteger);
        ds.FieldDefs.Add(QStringLiteral("OSSID_SM_CHLD"), ftBCD, 2);
      });
      // The FindKey call below passes its values in this order, and the index also gives the
      // finished report its sorting.
      clDSSel->SetIndexFieldNames(QStringLiteral("PRGTP_ID;PRFMD_ID;USL_ID"));
    } catch (const std::exception& e) {
      throw Exception(ExceptionMessage(e));
    }
    // A malformed list refuses the report before the statement runs.
    const QString accCond =
        RepIdListCond(QStringLiteral(" AND (Ossid.OSSIDACCTP_ID IN (%1))"), PrmOssidAccTpSetChecked, OssidAccTpIdSet);
    // The joins are inner ones, so a record without a matching course or profile does not reach
    // the report. The age is taken at the start of the course.
    SqlText = QStringLiteral(
                  "SELECT DISTINCT U.PRGTP_ID, Ossid.PRFMD_ID, Ossid.USL_ID_OSSID, U.USL_CD_JOIN, U.USL_NAME_JOIN, "
                  "PrfMd.PRFMD_NAME, CalcVisAge(Prs.PRS_DT_BITH, PrsCs.PRSCS_DT_BEG) AS PRS_AGE, Ossid.VISUSL_QTY, "
                  "Ossid.PRSCS_CD, Ossid.USL_SM FROM REESTR Ossid INNER JOIN OSSIDHDITM OssidHItm ON "
                  "(OssidHItm.OSSIDHDITM_ID = Ossid.OSSIDHDITM_ID) INNER JOIN USL U ON (U.USL_CD = Ossid.USL_ID_OSSID) "
                  "INNER JOIN PERSON Prs ON (Prs.PRS_CD = Ossid.PRS_CD) INNER JOIN PERSCURS PrsCs ON (PrsCs.PRSCS_CD = "
                  "Ossid.PRSCS_CD) INNER JOIN PRFMED PrfMd ON (PrfMd.PRFMD_ID = Ossid.PRFMD_ID) WHERE "
                  "(Ossid.OSSIDHD_ID BETWEEN :HD_BEG AND :HD_END) AND (OssidHItm.LPU_ID = :LPU_ID) AND (U.USLGRP_CD = "
                  ":USLGRP_CD) AND (Ossid.PRSSL_CLOSED = 1) AND (Ossid.TPP_CD = :TPP_CD)%1")
                  .arg(accCond);
    q.Close();
    q.SetSQL(SqlText);
    q.ParamByName(QStringLiteral("HD_BEG")).SetAsInteger(OssidHdIdBeg);
    q.ParamByName(QStringLiteral("HD_END")).SetAsInteger(OssidHdIdEnd);
    q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LPUId);
    // The service group is what separates the two kinds in the data; without global settings it is
    // bound as -1.
    q.ParamByName(QStringLiteral("USLGRP_CD"))
        .SetAsInteger(gGlbVar ? (courses ? gGlbVar->UslgrpCdStac : gGlbVar->UslgrpCdDaystac) : -1);
    q.ParamByName(QStringLiteral("TPP_CD")).SetAsInteger(gGlbVar ? gGlbVar->TppCdOms : -1);
    q.Open();
    frmIndic->StepIt();
    TClientDataSet& ds = *clDSSel;
    // Sums in kopecks, so that they add exactly.
    const auto addSum = [&ds](const char* field, double sm) {
      TField* f = ds.FieldByName(QString::fromLatin1(field));
      // Both terms are rounded to whole hundredths before adding: 0.10 + 0.20 becomes 10 + 20 = 30
      // and is stored as 0.3, where adding the doubles directly would leave a small error that
      // grows over many records.
      const qint64 cents = std::llround(f->AsFloat() * 100) + std::llround(sm * 100);
      f->SetValue(double(cents) / 100.0);
    };
    const auto addInt = [&ds](const char* field, int n) {
      TField* f = ds.FieldByName(QString::fromLatin1(field));
      f->SetValue(f->AsInteger() + n);
    };
    for (q.First(); !q.Eof(); q.Next()) {
      const QVariant prgTp = q.FieldByName(QStringLiteral("PRGTP_ID"))->Value();
      const QVariant prf = q.FieldByName(QStringLiteral("PRFMD_ID"))->Value();
      const QVariant usl = q.FieldByName(QStringLiteral("USL_ID_OSSID"))->Value();
      // The quantity is a float in the result and is rounded per record, halves away from zero:
      // 2.5 becomes 3 days.
      const int days = int(std::lround(q.FieldByName(QStringLiteral("VISUSL_QTY"))->AsFloat()));
      const double sm = q.FieldByName(QStringLiteral("USL_SM"))->AsFloat();
      const TField* ageF = q.FieldByName(QStringLiteral("PRS_AGE"));
      // Seventeen still counts as a child; a record with an unknown age goes only into the common
      // columns.
      const bool child = !ageF->IsNull() && ageF->AsInteger() <= 17;
      // One line per programme type, profile and service: the first record of a group creates it,
      // later ones reopen it. Edit or Append leaves it in a writable state for the additions
      // below, up to the Post.
      if (ds.FindKey(QVariantList{prgTp, prf, usl})) {
        ds.Edit();
      } else {
        ds.Append();
        ds.FieldByName(QStringLiteral("PRGTP_ID"))->SetValue(prgTp);
        QString name;
        // The name is looked up once, when the group is created, and stays empty if the lookup
        // module or the type is missing.
        if (gDtMdLookup && !VarIsNull(prgTp)) gDtMdLookup->GetPrgTpName(prgTp, name);
        ds.FieldByName(QStringLiteral("PRGTP_NAME"))->SetValue(name);
        ds.FieldByName(QStringLiteral("PRFMD_ID"))->SetValue(prf);
        ds.FieldByName(QStringLiteral("PRFMD_NAME"))->SetValue(q.FieldByName(QStringLiteral("PRFMD_NAME"))->Value());
        ds.FieldByName(QStringLiteral("USL_ID"))->SetValue(usl);
        ds.FieldByName(QStringLiteral("USL_CD_JOIN"))->SetValue(q.FieldByName(QStringLiteral("USL_CD_JOIN"))->Value());
        ds.FieldByName(QStringLiteral("USL_NAME_JOIN"))
            ->SetValue(q.FieldByName(QStringLiteral("USL_NAME_JOIN"))->Value());
      }
      addInt("DAY_CNT", days);
      if (courses) addInt("PRSCS_CNT", 1);
      addSum("OSSID_SM", sm);
      // Children are a part of the common columns, not a separate share: a child's 5 days go into
      // both DAY_CNT and DAY_CNT_CHLD. In a group without children these cells are never written.
      if (child) {
        addInt("DAY_CNT_CHLD", days);
        if (courses) addInt("PRSCS_CNT_CHLD", 1);
        addSum("OSSID_SM_CHLD", sm);
      }
      ds.Post();
    }
    q.Close();
    frmIndic->StepIt();
    ds.First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    return SelFailed(e);
  }
}
