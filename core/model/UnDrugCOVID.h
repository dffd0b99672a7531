#pragma once
// TDrugCOVID: one COVID-19 drug-therapy row (table DRUGCOVID) in memory: one
// injection date of a drug group of a treatment scheme, for a visit
// (VisMdId) or a treatment course (PrsCsId), with the drug, dose and unit,
// injection method and number of injections when the group requires them.
// The setters of the group, the scheme-group row, the drug, the unit and the
// method read the codes they stand for; the registry output and the drug
// editors read them back. Every statement binds its values.
//
// Ids are -1 for "none". The owner creates and frees the object; it reads on
// the read transaction and writes on the write transaction of the TDtMdObj
// it is given.
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

class TDtMdObj;
class TIBSQL;
class TStringList;

class TDrugCOVID {
public:
  explicit TDrugCOVID(TDtMdObj* dtMdObj);
  ~TDrugCOVID();
  TDrugCOVID(const TDrugCOVID&) = delete;
  TDrugCOVID& operator=(const TDrugCOVID&) = delete;

  // Plain setters.
  void SetId(int value) { FId = value; }                // -1: a new row
  void SetVisMdId(int value) { FVisMdId = value; }      // -1: not a visit row
  void SetPrsCsId(int value) { FPrsCsId = value; }      // -1: not a course row
  void SetDgrSvrtCd(qint16 value) { FDgrSvrtCd = value; }
  void SetSchCd(qint16 value) { FSchCd = value; }
  void SetMnnReq(bool value) { FMnnReq = value; }
  void SetCntInj(int value) { FCntInj = value; }
  void SetDose(double value) { FDose = value; }
  void SetDtInj(const QDate& value) { FDtInj = value; }

  // Setters that read the database when the value changes. A look-up that
  // finds no row leaves the codes as they were; an error is shown through
  // the application's exception handler and the new id stays set.
  // The group: its DRGGRP_CD and whether it requires the drug details.
  void SetDrgGrpId(int value);
  // The scheme-group row: severity, scheme, group, group code and the flag.
  void SetDrgGrpSchId(int value);
  void SetMdPrepId(int value);  // MDPREP_CD
  void SetSizeId(int value);    // SIZE_CD
  void SetMthInjId(int value);  // MTHINJ_CD

  int Id() const { return FId; }
  int VisMdId() const { return FVisMdId; }
  int PrsCsId() const { return FPrsCsId; }
  qint16 DgrSvrtCd() const { return FDgrSvrtCd; }
  qint16 SchCd() const { return FSchCd; }
  int DrgGrpId() const { return FDrgGrpId; }
  bool MnnReq() const { return FMnnReq; }
  int MdPrepId() const { return FMdPrepId; }
  int SizeId() const { return FSizeId; }
  int MthInjId() const { return FMthInjId; }
  int CntInj() const { return FCntInj; }
  double Dose() const { return FDose; }
  const QDate& DtInj() const { return FDtInj; }
  // The scheme-group row found by the last save (or set), -1 before.
  int DrgGrpSchId() const { return FDrgGrpSchId; }
  qint16 DrgGrpCd() const { return FDrgGrpCd; }
  const QString& MdPrepCd() const { return FMdPrepCd; }
  const QString& SizeCd() const { return FSizeCd; }
  const QString& MthInjCd() const { return FMthInjCd; }
  // The reason the last Validate or Save failed.
  const QString& LastError() const { return FLastError; }

  // The severities and the schemes: the list cleared, an empty item first
  // when withEmpty, then "1" to "4". True.
  static bool FillDgrSvrtLst(bool withEmpty, TStringList& list);
  static bool FillSchLst(bool withEmpty, TStringList& list);

  // The row may be saved: when the group requires the drug details, the
  // drug, the unit and the method are chosen; false with LastError
  // ("Не указано значение поля 'Препарат'" and the like).
  bool Validate();
  // Finds the scheme-group row of severity, scheme and group valid on the
  // injection date, then inserts the row (Id takes the generator's value) or
  // updates the columns changed since read (NoteRead; not noted: since the
  // row as stored at the save), each checked against the value read; visit
  // and course stay as stored. Drug, dose, unit, count and
  // method are written only when the group requires them, else NULL.
  // Inside a write transaction the caller started it neither commits, rolls
  // back nor shows: false with LastError, and a new row's Id back at -1.
  // Otherwise it runs in a transaction of its own: a failure is rolled back
  // and shown through the application's exception handler.
  bool Save();
  // The present values are those of the stored row (the editor filled them
  // from it): an update then writes only the columns changed since, each
  // checked against them; a save notes its values too.
  void NoteRead();
  // The scheme code "severity-scheme-group code" ("1-2-3") the lists and the
  // registry output show.
  QString GetDrgGrpSchCd() const;

private:
  // Runs a look-up by id; take reads its row when there is one. An error
  // is shown.
  void ReadById(const QString& sql, int id, const std::function<void(const TIBSQL&)>& take);
  // The text of the first column of the look-up, or current without a row.
  QString ReadCode(const QString& sql, int id, const QString& current);
  // The statements of a save, in the caller's write transaction; raises.
  void SaveRow();
  // The columns an update writes with the values now.
  std::vector<std::pair<QString, QVariant>> UpdateValues() const;
  std::vector<std::pair<QString, QVariant>> FNoted;  // empty: not read

  TDtMdObj* FDtMdObj;
  TIBSQL* FRead;
  TIBSQL* FWrite;
  int FId = -1;
  int FPrsCsId = -1;
  int FVisMdId = -1;
  qint16 FDgrSvrtCd = -1;
  qint16 FSchCd = -1;
  int FDrgGrpId = -1;
  bool FMnnReq = false;
  int FMdPrepId = -1;
  int FSizeId = -1;
  int FMthInjId = -1;
  int FCntInj = 0;
  double FDose = 0;
  QDate FDtInj;
  int FDrgGrpSchId = -1;
  qint16 FDrgGrpCd = -1;
  QString FMdPrepCd, FSizeCd, FMthInjCd;
  QString FLastError;
};
