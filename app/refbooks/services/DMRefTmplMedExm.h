#pragma once
// TDtMdRefTmplMedExm: the kinds of medical examination (MEDEXMTP) edited in
// place, the template services of the current kind (TMPLMEDEXM) and their
// sex-and-age rows (TMPLMEDEXMAGE), edited one at a time through the age
// dialog. Copies a kind with its template and moves a kind's template to
// and from an exchange file. Values enter every statement as bound parameters.
#include <QObject>
#include <QString>
#include <QVariant>

#include "PrmVar.h"

class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TIBUpdateSQL;

class TDtMdRefTmplMedExm : public QObject {
public:
  TDtMdRefTmplMedExm(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdRefTmplMedExm() override;

  bool RefreshMedExmTp(const QVariant& keyValue, const QVariant& paramValue, const QString& orderBy);
  void CloseMedExmTp();
  // mode 0 appends a new row, 1 edits the found row, any other only opens.
  bool OpenTmplMedExmAgeEdt(int tmplMdExmId, const QString& sex, int mode);
  bool SaveTmplMedExmAge(const QString& ageSet);
  bool DeleteTmplMedExmAge();
  void CloseTmplMedExmAgeEdt();
  bool CopyMedExmTp(int srcId, int newId);
  bool ExportMedExmTpToXml(int mdExmTpId, const QString& fileName);
  bool ImportMedExmTpFromXml(int mdExmTpId, const QString& fileName);

  int CurrentMedExmTpId() const;
  int CurrentTmplMdExmId() const;
  const QString& LastError() const { return FLastError; }
  const QString& LastSql() const { return FLastSql; }
  const QString& SexLast() const { return FSexLast; }

  TIBQuery* IBqryMedExmTp;
  TIBUpdateSQL* IBupdMedExmTp;
  TDataSource* dSrcMedExmTp;
  TIBQuery* IBqryTmplMedExm;
  TIBUpdateSQL* IBupdTmplMedExm;
  TDataSource* dSrcTmplMedExm;
  TIBQuery* IBqryTmplMedExmAge;
  TDataSource* dSrcTmplMedExmAge;
  TIBQuery* IBqryTmplMedExmAgeEdt;
  TIBUpdateSQL* IBupdTmplMedExmAge;
  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;

private:
  void MakeMedExmTp();
  void MakeTmplMedExm();
  void MakeTmplMedExmAge();
  void DeleteWithReplace(TDataSet* ds);
  void MoveCasesToReplacement(int id);
  QString FLastError;
  QString FLastSql;
  QString FSexLast;
  TPrmVar FPrm;
  // The replacement a delete in progress moves the cases to (0: none).
  int FReplId = 0;
};
