#pragma once
// TPrsInsW: a guarantee letter of a patient (table PERSINSWARR): a number,
// a begin date, an optional end date and notes, under one of the patient's
// policies or an organisation. Saved through TObjModel::Save by its state
// (3 insert with a key from GEN_PRSINSW_ID, 2 update).
#include "UnModel.h"

class TPrsInsW : public TObjModel {
public:
  explicit TPrsInsW(TDtMdObj* dtMdObj);
  QString ClassName() const override { return "TPrsInsW"; }

  // A blank number, then neither policy nor organisation:
  // "Не указано значение поля '%s'".
  bool Validate() override;
  int GetNewId() override;
  void Clear() override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetDeleteSql(QString& sql) override;
  // Reads the row when it exists (records the loaded id); a missing row
  // leaves the letter as it is and succeeds.
  bool DoLoad() override;
  // The base post; an update that found no row (the letter was deleted
  // meanwhile) fails with "Гарантийное письмо не найдено (возможно, удалено).".
  bool Post(TStringList* log) override;

  // "Вид оплаты: ...; Полис: серия ... № ...; СМО: ..." of a policy; empty
  // for -1 or a policy that is not found; false with LastError on an error.
  bool GetPolicyDescr(int prsInsId, QString& descr);

  void SetPrsId(int value) { FPrsId = value; }
  void SetPrsInsId(int value) { FPrsInsId = value; }
  void SetDtBeg(const QDate& value) { FDtBeg = value; }
  // Null: no end date.
  void SetDtEnd(const QVariant& value) { FDtEnd = value; }
  void SetNmb(const QString& value) { FNmb = value; }
  void SetNotes(const QString& value) { FNotes = value; }

  const QVariant& DtEnd() const { return FDtEnd; }
  const QString& Notes() const { return FNotes; }
  const QDate& DtBeg() const { return FDtBeg; }
  const QString& Nmb() const { return FNmb; }
  int PrsInsId() const { return FPrsInsId; }
  int JobId() const { return FJobId; }
  int PrsId() const { return FPrsId; }

  static constexpr int cNotesLen = 80;

private:
  QVariant FDtEnd;
  QString FNotes;
  QDate FDtBeg;
  QString FNmb;
  int FPrsInsId = -1;
  int FJobId = -1;
  int FPrsId = -1;
};
