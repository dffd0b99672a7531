#pragma once
// TPrsEMailLst: the recipients of the mass e-mail, read on a query of the
// caller: display texts "%s %s %s, %s, %s" (names and sex as of today,
// date of birth) with a TPrsEMail holding the address of each, in the
// order of the statement. A stored address of blanks is no recipient.
#include "StrList.h"

#include <QDate>
#include <QString>

class TIBQuery;

class TPrsEMail : public TObject {
public:
  QString EMail;
  int PrsCd = 0;  // the patient, by whom a send is recorded
};

class TPrsEMailLst {
public:
  explicit TPrsEMailLst(TIBQuery* query);
  ~TPrsEMailLst();
  TPrsEMailLst(const TPrsEMailLst&) = delete;
  TPrsEMailLst& operator=(const TPrsEMailLst&) = delete;

  // Frees the addresses and empties the list.
  void Clear();
  // The patient of prsCd with an address; false (the error to the
  // application's exception handler) when the statement fails.
  bool LoadByPrs(int prsCd);
  // The patients with an address whose age on ageDate lies in ageFrom to
  // ageTo (both included), of the sex letter when withSex, by name and
  // date of birth.
  bool LoadByAgeSex(bool withSex, const QString& sex, const QDate& ageDate, int ageFrom, int ageTo);
  // The address of line i.
  QString EMailOf(int i) const;
  // The patient of line i.
  int PrsCdOf(int i) const;

  TIBQuery* Query;  // not owned
  TStringList Items;

private:
  bool Load(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params);
};
