/*
 * Reads patients with an e-mail address through the caller's query into Items, pairing each
 * display text with an object that holds the address and the patient code. Both public loaders
 * only compose a WHERE clause and its parameters; Load runs the statement and fills the list. Each
 * load replaces the previous result, so line numbers and objects taken earlier no longer hold.
 */
#include "PrsEMailLst.h"

#include "AppHandlers.h"
#include "IBQuery.h"
#include "PrsSearchConds.h"
#include "VarUtils.h"

namespace {
// The outer join keeps a patient for whom GET_PERSHIST returns nothing. The text ends in a space
// so that a WHERE clause can be appended directly.
const QString cPrsEMailSel = QStringLiteral(
    "SELECT GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, Prs.PRS_DT_BITH, "
    "GetPrsHist.PRS_SEX, Prs.PRS_E_MAIL, Prs.PRS_CD FROM PERSON Prs LEFT OUTER JOIN GET_PERSHIST(Prs.PRS_CD, CURRENT_DATE) "
    "GetPrsHist ON (GetPrsHist.PRS_ID_OUT = Prs.PRS_CD) ");
}  // namespace

TPrsEMailLst::TPrsEMailLst(TIBQuery* query) : Query(query) {}

TPrsEMailLst::~TPrsEMailLst() { Clear(); }

void TPrsEMailLst::Clear() {
  // Must come before Items.Clear, which drops the last pointers to the objects.
  StringsFreeObjects(Items);
  Items.Clear();
}

int TPrsEMailLst::PrsCdOf(int i) const {
  const auto* e = dynamic_cast<const TPrsEMail*>(Items.Objects(i));
  // A line whose object is missing or of another type gives 0.
  return e ? e->PrsCd : 0;
}

QString TPrsEMailLst::EMailOf(int i) const {
  const auto* e = dynamic_cast<const TPrsEMail*>(Items.Objects(i));
  return e ? e->EMail : QString();
}

bool TPrsEMailLst::Load(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
  Clear();
  try {
    Query->Close();
    Query->SetSQL(sql);
    BindSqlParams(Query, params);
    Query->Open();
    for (; !Query->Eof(); Query->Next()) {
      auto s = [this](const char* f) { return Query->FieldByName(QLatin1String(f))->AsString(); };
      auto* e = new TPrsEMail;
      e->EMail = s("PRS_E_MAIL");
      e->PrsCd = Query->FieldByName(QStringLiteral("PRS_CD"))->AsInteger();
      // The five values go in through one arg call, which replaces all markers in a single pass;
      // with chained calls, a "%1" inside a name would be taken for a marker.
      Items.AddObject(QStringLiteral("%1 %2 %3, %4, %5")
                          .arg(s("PRS_SURNAME"), s("PRS_NAME"), s("PRS_PATRONYMIC"), s("PRS_SEX"),
                               DateToStr(Query->FieldByName(QStringLiteral("PRS_DT_BITH"))->AsDate())),
                      e);
    }
    Query->Close();
    return true;
  } catch (const std::exception& e) {
    // The query belongs to the caller, so it is closed on failure too. Rows read before the error
    // stay in Items.
    Query->Close();
    AppHandleException(nullptr, e);
    return false;
  }
}

bool TPrsEMailLst::LoadByPrs(int prsCd) {
  return Load(cPrsEMailSel + QStringLiteral("WHERE (Prs.PRS_CD = :PRS_CD) AND (TRIM(Prs.PRS_E_MAIL) <> '')"),
              {{QStringLiteral("PRS_CD"), prsCd}});
}

bool TPrsEMailLst::LoadByAgeSex(bool withSex, const QString& sex, const QDate& ageDate, int ageFrom, int ageTo) {
  std::vector<std::pair<QString, QVariant>> params{
      {QStringLiteral("AGE_DT"), ageDate}, {QStringLiteral("AGE_FROM"), ageFrom}, {QStringLiteral("AGE_TO"), ageTo}};
  QString sexCond;
  if (withSex) {
    // The condition and its parameter are added together, so the bound names match the statement.
    // It also drops patients without a history row, as their sex is Null.
    sexCond = QStringLiteral(" AND (GetPrsHist.PRS_SEX = :PRS_SEX)");
    params.push_back({QStringLiteral("PRS_SEX"), sex});
  }
  return Load(cPrsEMailSel +
                  QStringLiteral("WHERE (TRIM(Prs.PRS_E_MAIL) <> '') AND (CALCVISAGE(Prs.PRS_DT_BITH, :AGE_DT) BETWEEN "
                                 ":AGE_FROM AND :AGE_TO)") +
                  sexCond +
                  QStringLiteral(" ORDER BY GetPrsHist.PRS_SURNAME, GetPrsHist.PRS_NAME, GetPrsHist.PRS_PATRONYMIC, "
                                 "Prs.PRS_DT_BITH"),
              params);
}
