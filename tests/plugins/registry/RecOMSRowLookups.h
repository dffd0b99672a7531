#pragma once
// The block-row builders' lookups of visit services, COVID drug records,
// case referrals and dispensary states asked row by row, one statement per
// rule and key as the rules read: the reference the batched lookups are
// compared with.
#include "ReadStmtCache.h"
#include "UnRecOMS.h"

#include <memory>
#include <unordered_map>

class TRecOMSRowLookups : public TRecOMSLookups {
public:
  TRecOMSRowLookups(const TDtMdOssidRslt* module, TDtMdObj* obj);
  ~TRecOMSRowLookups() override;

  const std::vector<TVisitUsl>& CaseVisits(int prsslId) override;
  const TVisitUsl* VisitService(int visuslId) override;
  const std::vector<TSubUsl>& SubServices(int visuslId) override;
  const std::vector<TCovid>& CovidOfVisit(int vismdCd) override;
  const std::vector<TCovid>& CovidOfCase(int prsslId) override;
  const std::vector<TDir>& CaseReferrals(int prsslId) override;
  int DispensaryState(int prsCd, const QString& dsUnCd, const QDate& beg, const QDate& end) override;
  TCase CaseOf(int prsslId) override;

private:
  // The statement of the text, prepared once, with the values bound; open.
  TIBSQL& Run(const QString& sql, const QVariantMap& values);
  // The visit services of the condition (":ID" bound to id), each with its
  // main diagnosis and the main staff member of its visit.
  std::vector<TVisitUsl> Visits(const QString& where, int id);

  TReadStmtCache FStmts;
  // What the last calls returned (their references stay valid).
  std::unordered_map<int, std::vector<TVisitUsl>> FCaseVisits;
  std::unordered_map<int, std::vector<TVisitUsl>> FVisit;
  std::unordered_map<int, std::vector<TSubUsl>> FSub;
  std::unordered_map<int, std::vector<TCovid>> FCovVis, FCovCase;
  std::unordered_map<int, std::vector<TDir>> FDir;
};
