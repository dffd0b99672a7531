#pragma once
// TfrmKLADRR1: the printed list of the streets of one place of the address
// classifier (region, district, town, locality), with the codes and names
// of the four levels in its title, by the template "KLADRR1.fr3" of the
// Report folder.
#include <QString>
#include <memory>

class TIBDatabase;
class TIBQuery;
class TIBTransaction;
class TfrxDBDataset;
class TfrxReport;

class TfrmKLADRR1 {
public:
  TfrmKLADRR1();
  ~TfrmKLADRR1();
  TfrmKLADRR1(const TfrmKLADRR1&) = delete;
  TfrmKLADRR1& operator=(const TfrmKLADRR1&) = delete;

  // The database of the own read transaction and of both queries.
  void SetDatabase(TIBDatabase* database);
  // The level texts looked up and the streets opened (codes: region 2
  // digits, the others 3, "000" for none); false after an error box with
  // the error's own text.
  bool OpenSel(const QString& rgnCd, const QString& distrCd, const QString& townCd, const QString& nasPnCd);
  void CloseSel();
  // The template loaded, bound and shown when asked; false with the error
  // shown when it is missing.
  bool Print(const QString& title, bool show);

  std::unique_ptr<TIBTransaction> IBTransR;
  std::unique_ptr<TIBQuery> IBqrySel, IBqryTmp;
  std::unique_ptr<TfrxReport> QuickRep;
  std::unique_ptr<TfrxDBDataset> frxDBDSSel;
  // Code and name of the region, district, town and locality.
  QString RgnCd, RgnName, DistrCd, DistrName, TownCd, TownName, NasPnCd, NasPnName;

private:
  // The code and "name abbreviation" of the classifier row of the code and
  // level; both empty when there is none.
  void Lookup(const QString& code, int level, QString& foundCd, QString& name);
};
