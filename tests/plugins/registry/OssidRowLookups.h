#pragma once
// The lookups of the output dataset's completion asked row by row, one
// statement per rule and row as the rules read: the reference the
// module's own batched lookups are compared with.
#include "DMOssidRslt.h"
#include "ReadStmtCache.h"
#include "UnClinStatGrpCoeff.h"

#include <memory>
#include <unordered_map>

class TOssidRowLookups : public TOssidOutputLookups {
public:
  explicit TOssidRowLookups(TDtMdObj* obj);
  ~TOssidRowLookups() override;

  TNames Names(int prsCd, const QDate& date) override;
  QVariant ContractTpp(const QVariant& cntrctId) override;
  QList<QDate> PeerDates(TClientDataSet& ds, const TOssidPeerRule& rule) override;
  bool PeerPeriod(TClientDataSet& ds, const TOssidPeerRule& rule, QDate& beg, QDate& end) override;
  bool PeerFirstPeriod(TClientDataSet& ds, const TOssidPeerRule& rule, QDate& beg, QDate& end) override;
  QStringList DiagnosisCodes(TClientDataSet& ds, const TOssidPeerRule& rule) override;
  bool CourseOperPeriod(int prscsopId, QDate& beg, QDate& end) override;
  void JobAndProfession(int prsCd, const QDate& date, QVariant& job, QVariant& prfs) override;
  QVariant ExamType(int prsslId) override;
  QDate CourseEnd(const QVariant& prscsCd) override;
  const TClinStatGrpCoeff& Coeff(int csgId, int uslId, const QDate& date) override;
  void Warrant(const QVariant& visuslId, const QVariant& prscsCd, QVariant& nmb, QVariant& dtBeg) override;
  QString OperCodes(int uslId) override;

private:
  // The statement of the text, prepared once, its parameters named after
  // the row's fields bound from them (the rest set by the caller); open.
  TIBSQL& Run(const QString& sql, TClientDataSet* ds, const QVariantMap& values = {});
  QString Where(const TOssidPeerRule& rule) const;

  TReadStmtCache FStmts;
  TClinStatGrpCoeff FCoeff;
};
