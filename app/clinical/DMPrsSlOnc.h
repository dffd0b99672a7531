#pragma once
// TDtMdPrsSlOnc: the oncology cases ("случаи ЗНО") of one patient for the
// case list: the case rows by date with where each case was created and
// where its suspicion was removed (a visit service, a completed case or a
// treatment course). Every value reaches SQL bound.
#include <QObject>
#include <QString>
#include <QVariant>

class TAppProcObj;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TPerson;

class TDtMdPrsSlOnc : public QObject {
public:
  TDtMdPrsSlOnc(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPrsSlOnc() override;

  // Opens the cases of the patient and moves to the case of the one binding
  // set (none or several: no move); nullptr after an error (shown).
  TIBQuery* OpenList(int prsId, const QVariant& visUslId, const QVariant& prsCsId, const QVariant& prsSlId);
  // Reopens the list of the patient and returns to the current case.
  TIBQuery* RefreshList(int prsId);

  // The "Создал" texts of a visit service, a completed case and a course.
  QString VisUslDescr(const QVariant& visUslId);
  QString PrsSlDescr(const QVariant& prsSlId);
  QString PrsCsDescr(const QVariant& prsCsId);

  TIBQuery* IBqryPrsSlOnc;
  TDataSource* dSrcPrsSlOnc;
  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  TPerson* Person() const { return FPerson; }

private:
  void CalcFields(TDataSet* ds);

  TDtMdObj* FDtMdObj;
  TDtMdQry* FQry;
  TAppProcObj* FAppProcObj;
  TPerson* FPerson;
};
