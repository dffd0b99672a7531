#pragma once
// TSpcOccurSet: the special cases ("Особый случай", book SPCOCCURENCE)
// chosen for a treatment case or a visit service, as TSpcOccurRec items,
// and the two texts the editors show: the codes ("12,7") and the
// description ("12,7; name1, name2").
#include <QDate>
#include <QString>

class TIBQuery;
class TStringList;

class TSpcOccurRec {
public:
  TSpcOccurRec() = default;
  // CreateWithValues: the code is trimmed.
  TSpcOccurRec(int id, const QString& name, const QString& code) : Id(id), Cd(code.trimmed()), Name(name) {}
  int Id = -1;
  QString Cd;
  QString Name;
};

class TSpcOccurSet {
public:
  TSpcOccurSet();
  ~TSpcOccurSet();
  TSpcOccurSet(const TSpcOccurSet&) = delete;
  TSpcOccurSet& operator=(const TSpcOccurSet&) = delete;

  void SetQuery(TIBQuery* query) { FQuery = query; }
  void Clear();
  void AddItem(int id, const QString& code, const QString& name);
  void UpdateText();
  // The special cases of a treatment case (texts not rebuilt).
  bool LoadForCase(int caseId);
  // The special case of that code for the service type valid on the date.
  bool AddByCode(int uslTpId, const QString& code, const QDate& date);
  // Replaces the items by the codes' cases; stops at the first code not found.
  bool AddCodes(int uslTpId, const TStringList& codes, const QDate& date);
  // Digits, blanks and commas; empty clears. The texts are rebuilt on success.
  bool SetCodesText(const QString& text, int uslTpId, const QDate& date);

  const QString& CodesText() const { return FCodesText; }
  const QString& Descr() const { return FDescr; }
  int Count() const;
  const TSpcOccurRec* Item(int index) const;

private:
  QString FCodesText;
  QString FDescr;
  TIBQuery* FQuery = nullptr;
  TStringList* FItems;
};
