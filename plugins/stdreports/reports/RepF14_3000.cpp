#include "RepF14_3000.h"

#include "AppHandlers.h"
#include "ClientDataSet.h"
#include "DMQry.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "Indic.h"
#include "VarUtils.h"

namespace {
// Key, number, printed codes, label, counted ranges ("low..high" or an exact
// code, separated by ", ").
const char* const cF14_3000Text[][5] = {
    {"0100000000", "1.0", "A00-T98, U00-U85", "Всего новорожденных с заболеваниями, в том числе с заболеваниями",
     "A00..T989999, U00..U859999"},
    {"0200000000", "2.0", "J00-J06, J09-J11", "Острые респираторные инфекции верхних дыхательных путей, грипп",
     "J00..J069999, J09..J119999"},
    {"0300000000", "3.0", "J12-J18", "Пневмонии", "J12..J189999"},
    {"0400000000", "4.0", "L00-L08", "Инфекции кожи и подкожной клетчатки", "L00..L089999"},
    {"0500000000", "5.0", "P05-P96", "Отдельные состояния, возникающие в перинатальном периоде ", "P05..P969999"},
    {"0501000000", "5.1", "P05", "  из них: замедленный рост и недостаточность питания", "P05"},
    {"0502000000", "5.2", "P10-P15", "  родовая травма, всего:", "P10..P159999"},
    {"0502010000", "5.2.1", "P10",
     "  в том числе разрыв внутричерепных тканей и кровоизлияние вследствие родовой травмы", "P10"},
    {"0503000000", "5.3", "P20-P28", "  дыхательные нарушения, характерные для перинатального периода - всего: ",
     "P20..P289999"},
    {"0503010000", "5.3.1", "P20, P21", "    из них - внутриутробная гипоксия, асфиксия при родах",
     "P20..P209999, P21..P219999"},
    {"0503020000", "5.3.2", "P22", "    дыхательное расстройство у новорожденных", "P22..P229999"},
    {"0503030000", "5.3.3", "P23", "    врожденная пневмония", "P23..P239999"},
    {"0503040000", "5.3.4", "P24", "    неонатальные аспирационные синдромы", "P24..P249999"},
    {"0504000000", "5.4", "P35-P39", "  инфекционные болезни, специфичные для перинатального периода - всего",
     "P35..P399999"},
    {"0504010000", "5.4.1", "P36", "  из них - бактериальный сепсис новорожденного", "P36..P369999"},
    {"0505000000", "5.5", "P55-P57",
     "  гемолитическая болезнь плода и новорожденного, водянка плода, обусловленная гемолитической болезнью; "
     "ядерная желтуха",
     "P55..P559999, P57..P579999"},
    {"0506000000", "5.6", "P58-P59",
     "  неонатальная желтуха, обусловленная чрезмерным гемолизом, другими и неуточненными причинами",
     "P58..P589999, P59..P599999"},
    {"0507000000", "5.7", "P53, P60, P61",
     "  геморрагическая болезнь, диссеминированное внутрисосудистое свертывание у плода и новорожденного, другие "
     "перинатальные гематологические нарушения",
     "P53..P539999, P60..P609999, P61..P619999"},
    {"0600000000", "6.0", "Q00-Q99", "врожденные аномалии (пороки развития), деформации и хромосомные нарушения",
     "Q00..Q999999"},
    {"0700000000", "7.0", "U07.1-U07.2", "COVID-19", "U071..U072"},
    {"0800000000", "8.0", nullptr, "Прочие болезни", ""},
};

std::vector<TF14_3000Row> F14_3000MakeRows() {
  std::vector<TF14_3000Row> rows;
  for (const auto& t : cF14_3000Text)
    rows.push_back({QString::fromLatin1(t[0]), QString::fromLatin1(t[1]),
                    t[2] ? QVariant(QString::fromLatin1(t[2])) : VarNull(), QString::fromUtf8(t[3]),
                    VantrelExplicitRanges(QString::fromLatin1(t[4]))});
  return rows;
}

void F14_3000Inc(TClientDataSet& ds, const char* field) {
  TField* f = ds.FieldByName(QString::fromLatin1(field));
  f->SetValue(VarToStr(f->Value()).toInt() + 1);
}
}  // namespace

const std::vector<TF14_3000Row>& F14_3000Rows() {
  static const std::vector<TF14_3000Row> rows = F14_3000MakeRows();
  return rows;
}

TRepF14_3000::TRepF14_3000(const QString& repFileName, TDtMdObj* dtMdObj, int lpuId, const QDate& dtBeg,
                           const QDate& dtEnd)
    : TRepBase(repFileName, dtMdObj), LPUId(lpuId), DtBeg(dtBeg), DtEnd(dtEnd) {}

bool TRepF14_3000::Prepare() {
  try {
    ErrMsg.clear();
    DefineSel([](TClientDataSet& ds) {
      ds.FieldDefs.Add(QStringLiteral("STR_NMB_IND"), ftString, 10);
      ds.FieldDefs.Add(QStringLiteral("STR_NMB"), ftString, 8);
      ds.FieldDefs.Add(QStringLiteral("DSUN_CD_LST"), ftString, 128);
      ds.FieldDefs.Add(QStringLiteral("STR_NAME"), ftString, 255);
      for (const char* f : {"CNT_4", "CNT_5", "CNT_6", "CNT_7", "CNT_8", "CNT_9"})
        ds.FieldDefs.Add(QString::fromLatin1(f), ftInteger);
    });
    clDSSel->SetIndexFieldNames(QStringLiteral("STR_NMB_IND"));
    for (const TF14_3000Row& r : F14_3000Rows()) {
      clDSSel->Append();
      clDSSel->FieldByName(QStringLiteral("STR_NMB_IND"))->SetValue(r.Key);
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

void TRepF14_3000::GetStrNmbLst(const QString& code, QStringList& list) {
  list.clear();
  for (const TF14_3000Row& r : F14_3000Rows())
    if (VantrelInRanges(r.Ranges, code)) list << r.Key;
}

TDataSet* TRepF14_3000::BuildDataSet() {
  TIBQuery& q = *DtMdQry->IBqryRead1();
  try {
    SqlText = QStringLiteral(
        "SELECT DISTINCT PrsCs.PRSCS_CD, PrsCsDgnsMnEnd.DSUN_CD, PrsCs.RSLTOBR_ID, PrsCs.PRSCS_DT_BEG, "
        "PrsCs.PRSCS_DT_END, Prs.PRS_DT_BITH, Prs.PRS_WEIGHT_BITH FROM PERSCURS PrsCs LEFT OUTER JOIN "
        "GET_PRSCS_DGNS(PrsCs.PRSCS_CD, 1, 1) PrsCsDgnsMnEnd ON (PrsCsDgnsMnEnd.PRSCS_ID_OUT = PrsCs.PRSCS_CD) INNER "
        "JOIN PERSON Prs ON (Prs.PRS_CD = PrsCs.PRS_CD) INNER JOIN USL U ON (U.USL_CD = PrsCs.USL_ID) WHERE "
        "(PrsCs.LPU_ID = :LPU_ID) AND (PrsCs.PRSCS_DT_END BETWEEN :DT_BEG AND :DT_END) AND (U.USLGRP_CD = 1) AND "
        "((PrsCs.LPU_ID_OUT IS NULL) OR (PrsCs.LPU_ID_OUT = :LPU_ID)) AND (PrsCsDgnsMnEnd.DSUN_CD BETWEEN 'A00' AND "
        "'U859999') AND ((CAST(PrsCs.PRSCS_DT_BEG AS DATE) - Prs.PRS_DT_BITH + 1) <= 6) AND (PrsCs.PRSCSINPTP_ID = "
        "3) ORDER BY PrsCsDgnsMnEnd.DSUN_CD");
    q.Close();
    q.SetSQL(SqlText);
    q.ParamByName(QStringLiteral("LPU_ID")).SetAsInteger(LPUId);
    q.ParamByName(QStringLiteral("DT_BEG")).SetAsDate(DtBeg);
    q.ParamByName(QStringLiteral("DT_END")).SetAsDate(DtEnd);
    q.Open();
    StartIndic(std::max(q.RecordCount(), 1));
    TClientDataSet& ds = *clDSSel;
    for (q.First(); !q.Eof(); q.Next()) {
      GetStrNmbLst(q.FieldByName(QStringLiteral("DSUN_CD"))->AsString().trimmed(), StrNmbLst);
      const QDate birth = q.FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate();
      const QDate end = q.FieldByName(QStringLiteral("PRSCS_DT_END"))->AsDate();
      // A missing weight counts as under 1000 g.
      const bool heavy = q.FieldByName(QStringLiteral("PRS_WEIGHT_BITH"))->AsInteger() >= 1000;
      const bool died = q.FieldByName(QStringLiteral("RSLTOBR_ID"))->AsInteger() == 105;
      const bool early = birth.isValid() && end.isValid() && birth.daysTo(end) + 1 <= 6;
      for (const QString& key : StrNmbLst) {
        if (!ds.FindKey(QVariantList{key})) continue;
        ds.Edit();
        if (died) {
          F14_3000Inc(ds, heavy ? "CNT_8" : "CNT_5");
          if (early) F14_3000Inc(ds, heavy ? "CNT_9" : "CNT_6");
        }
        F14_3000Inc(ds, heavy ? "CNT_7" : "CNT_4");
        ds.Post();
      }
      frmIndic->StepIt();
    }
    q.Close();
    ds.First();
    return clDSSel.get();
  } catch (const std::exception& e) {
    if (q.Active()) q.Close();
    if (clDSSel->State() == dsEdit) clDSSel->Cancel();
    ErrMsg = QStringLiteral("%1 (%2)").arg(ExceptionMessage(e), SqlText);
    return nullptr;
  }
}
