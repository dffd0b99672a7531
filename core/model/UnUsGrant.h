#pragma once
// TUsGrant: a user of the system (table USGRANT) with the database role
// granted to the login; TUsGrantLst: every user by description.
#include "UnModel.h"

class TUsGrant : public TObjModel {
public:
  explicit TUsGrant(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TUsGrant"; }
  void Clear() override;
  bool DoLoad() override;

  // USER_ID of the user whose login equals login without regard to case;
  // -1 when none. False only when the query fails.
  bool FindIdByName(const QString& login, int& id);
  // First role granted to the login (empty when none).
  bool GetRoleName(const QString& login, QString& role);
  // Every role granted to the login, trimmed, by name.
  bool GetRoleList(const QString& login, TStringList& list);

  const QString& UserDescr() const { return FUserDescr; }
  const QString& RoleName() const { return FRoleName; }
  const QString& UserName() const { return FUserName; }
  const QString& PasswordConfirm() const { return FPasswordConfirm; }
  const QString& Password() const { return FPassword; }
  const QVariant& DtEnd() const { return FDtEnd; }
  const QDate& DtBeg() const { return FDtBeg; }
  bool ReestrEnabled() const { return FReestrEnabled; }
  bool ReferenceEnabled() const { return FReferenceEnabled; }
  bool ReportEnabled() const { return FReportEnabled; }
  bool AnonimEnabled() const { return FAnonimEnabled; }
  const QString& UserInn() const { return FUserInn; }
  const QString& LpuRepresFtr() const { return FLpuRepresFtr; }
  const QString& CrmPassword() const { return FCrmPassword; }
  const QString& UsgrSurname() const { return FUsgrSurname; }
  const QString& UsgrPatronymic() const { return FUsgrPatronymic; }
  const QString& UsgrName() const { return FUsgrName; }

  void SetUserName(const QString& v) { FUserName = v; }
  void SetUserDescr(const QString& v) { FUserDescr = v; }
  void SetRoleName(const QString& v) { FRoleName = v; }
  void SetPassword(const QString& v) { FPassword = v; }
  void SetPasswordConfirm(const QString& v) { FPasswordConfirm = v; }
  TUsGrant* SetReestrEnabled(bool v) { FReestrEnabled = v; return this; }
  void SetReferenceEnabled(bool v) { FReferenceEnabled = v; }
  void SetReportEnabled(bool v) { FReportEnabled = v; }
  void SetAnonimEnabled(bool v) { FAnonimEnabled = v; }
  void SetDtBeg(const QDate& v) { FDtBeg = v; }
  void SetDtEnd(const QVariant& v) { FDtEnd = v; }
  void SetUserInn(const QString& v) { FUserInn = v; }
  void SetLpuRepresFtr(const QString& v) { FLpuRepresFtr = v; }
  void SetCrmPassword(const QString& v) { FCrmPassword = v; }
  void SetUsgrSurname(const QString& v) { FUsgrSurname = v; }
  void SetUsgrName(const QString& v) { FUsgrName = v; }
  void SetUsgrPatronymic(const QString& v) { FUsgrPatronymic = v; }

private:
  QString FUserDescr, FRoleName, FUserName, FPasswordConfirm, FPassword;
  QVariant FDtEnd;
  QDate FDtBeg;
  bool FReestrEnabled = false, FReferenceEnabled = false, FReportEnabled = false, FAnonimEnabled = false;
  QString FUserInn, FLpuRepresFtr, FCrmPassword, FUsgrSurname, FUsgrPatronymic, FUsgrName;
};

class TUsGrantLst : public TObjModelLst {
public:
  explicit TUsGrantLst(TDtMdObj* dtMdObj);
  bool FillList() override;
};
