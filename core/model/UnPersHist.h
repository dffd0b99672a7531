#pragma once
// TPrsHist: one name record of a patient (table PERSHIST: surname, name,
// patronymic, sex and the date from which they hold); TPrsHistLst: the name
// records of the patient OwnerId.
#include "UnModel.h"

class TUsGrant;

class TPrsHist : public TObjModel {
public:
  explicit TPrsHist(TDtMdObj* dtMdObj);
  ~TPrsHist() override;
  QString ClassName() const override { return "TPrsHist"; }

  int GetNewId() override;
  void GetDeleteSql(QString& sql) override;
  void GetUpdateSql(QString& sql) override;
  void GetDuplicateSql(QString& sql) override;
  void GetFindSql(QString& sql) override;
  void GetInsertSql(QString& sql) override;
  // The anonymous number checked by CheckFields is stored after the insert,
  // in the same write transaction as the record.
  void GetAfterPostSql(QString& sql) override;
  void Clear() override;
  bool DoLoad() override;
  bool DoLoadFromDataSet(TDataSet* dataSet) override;

  // The editor's field check; shows the first failure itself (ShowErrorMsg).
  bool CheckFields(bool anonim);
  // The same check without the message box: the first failure's text, or
  // empty when the record passes.
  QString FieldsError(bool anonim);
  // Whether the patient already has a record of DtUpdate (the second
  // ignores this record). A failing query is shown and counts as taken.
  bool DtUpdateTaken();
  bool DtUpdateTakenByOther();

  // Setters set Modified only on a real change.
  void SetSurname(const QString& v);
  void SetName(const QString& v);
  // A text is capitalised and implies the sex by its ending.
  void SetPatronymic(const QVariant& v);
  void SetSex(const QString& v);
  void SetDtUpdate(const QDate& v);

  const QString& Surname() const { return FSurname; }
  const QString& Name() const { return FName; }
  const QVariant& Patronymic() const { return FPatronymic; }
  const QString& Sex() const { return FSex; }
  const QDate& DtUpdate() const { return FDtUpdate; }
  TUsGrant* UsGrant() const { return FUsGrant; }
  // Upper-cased parts of the natural key for the SQL texts.
  QString PatronymicText() const;

private:
  QString SameNameSql();  // fills FSqlParams
  TSqlParams RowValues();
  bool DateTakenSql(const QString& sql);
  bool TakeUser(const QVariant& userId);

  QString FSurname, FName;
  QVariant FPatronymic;
  QString FSex;
  QDate FDtUpdate;
  TUsGrant* FUsGrant;
  QString FAnonimNmb;  // checked anonymous number, stored with the insert
};

class TPrsHistLst : public TObjModelLst {
public:
  explicit TPrsHistLst(TDtMdObj* dtMdObj);
  bool FillList() override;
  TDataSet* OpenDataSet() override;
  // Full rows of the patient OwnerId, newest first, on IBqryRead3.
  bool OpenFullQuery();
};
