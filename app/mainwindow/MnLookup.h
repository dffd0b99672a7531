#pragma once
// The few reads of the start-up and the log-in that belong to the lookup
// module and the application procedures object. Until those modules come,
// the main window reads them here, on the shared database access object's
// read transaction, with bound parameters.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

class TDtMdObj;

// The rights of a USGRANT row (1 enables).
struct TUsGrantRights {
  bool ReestrEnabled = false;
  bool ReportEnabled = false;
  bool ReferenceEnabled = false;
};

// The USGRANT row of the user name, or nullopt; errors raise.
std::optional<TUsGrantRights> OpenUsGrantByName(TDtMdObj* obj, const QString& userName);

// The roles granted to a user (RDB$USER_PRIVILEGES, privilege 'M'), trimmed, ordered.
QStringList GetUserRoleLst(TDtMdObj* obj, const QString& userName);

// The enabled institutions valid on a date: id and "code name" text.
QList<QPair<int, QString>> FillLpuLst(TDtMdObj* obj, const QDate& date);

// The end date of the user's latest power of attorney, or Null.
QVariant GetUsgrLicenseDtEnd(TDtMdObj* obj, const QString& userName);

// The roles of program users: shown text and role name.
struct TRoleItem {
  QString Text;
  QString Role;
};
const QList<TRoleItem>& RoleList();
