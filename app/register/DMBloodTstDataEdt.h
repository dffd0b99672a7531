#pragma once
// TDtMdBloodTstDataEdt: one positive blood test result being edited
// (BLOODTSTDATA) with its diagnostic methods and dispensary guarantees: the
// record query with cached updates and its joined names, the two lists of
// the record, the edit queries of one method and one guarantee, the field
// rules (doctor, diagnosis and institution checked, the names beside them
// filled), the saves and the deletes. The three modal editors work on it;
// every operation answers true or false with the error text kept.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "PrmVar.h"

class TAppProcObj;
class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TField;
class TIBQuery;
class TIBUpdateSQL;
class TPerson;

class TDtMdBloodTstDataEdt : public QObject {
public:
  TDtMdBloodTstDataEdt(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdBloodTstDataEdt() override;
  TDtMdBloodTstDataEdt(const TDtMdBloodTstDataEdt&) = delete;
  TDtMdBloodTstDataEdt& operator=(const TDtMdBloodTstDataEdt&) = delete;

  // The ids of the record, the method and the guarantee edited (-1: new).
  void SetBldTDId(int id) { FBldTDId = id; }
  void SetBldTMId(int id) { FBldTMId = id; }
  void SetBldTDGId(int id) { FBldTDGId = id; }
  int BldTDId() const { return FBldTDId; }
  int BldTMId() const { return FBldTMId; }
  int BldTDGId() const { return FBldTDGId; }
  void SetPerson(TPerson* person) { FPerson = person; }
  TPerson* Person() const { return FPerson; }

  // Open the edit query on the current id: a new row for -1, else the row in edit.
  bool OpenBloodTstData();
  bool OpenBloodTstMethod();
  bool OpenBloodTstDispGrnt();
  void CloseBloodTstData();
  // The record with its state (-1: none), then written in one write transaction.
  bool ApplyBloodTstData(int bldtsId);
  bool ApplyBloodTstMethod();
  bool ApplyBloodTstDispGrnt();
  // The record with its methods and guarantees, in one write transaction.
  bool DeleteBloodTstData();
  bool DeleteBloodTstMethod();
  bool DeleteBloodTstDispGrnt();
  // Reopen a list of the record and return to the row of the key (-1: the first).
  bool RefreshBloodTstMethod(int bldtmId);
  bool RefreshBloodTstDispGrnt(int bldtdgId);

  const QString& ErrMsg() const { return FErrMsg; }

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TAppProcObj* AppProcObj;
  TIBQuery* IBQryBloodTstDataEdt;
  TIBQuery* IBQryBloodTstMethod;
  TIBQuery* IBQryBloodTstDispGrnt;
  TIBQuery* IBQryBloodTstMethodEdt;
  TIBQuery* IBQryBloodTstDispGrntEdt;
  TIBUpdateSQL* IBUpdBloodTstData;
  TIBUpdateSQL* IBUpdBloodTstMethod;
  TIBUpdateSQL* IBUpdBloodTstDispGrnt;
  TPrmVar PrmVar;  // filled by the doctor and diagnosis checks

private:
  void BuildDataQuery();
  void BuildMethodQueries();
  void BuildDispGrntQueries();
  void SetDataFieldRules();
  void SetDoctRule(const char* codeField, const char* sfx, const char* idField);
  void SetLpuRule(TIBQuery* q, const char* idField);
  void CalcData(TDataSet* ds);
  // Posts the edit query and writes its pending row in the write transaction.
  void Save(TIBQuery* q);
  // The next key of the generator into the field and the id.
  void TakeNewKey(TDataSet* ds, const char* generator, const char* keyField, int& id);
  bool OpenEdit(TIBQuery* q, const char* param, int id);
  bool Run(const std::function<void()>& work);
  bool RunDeletes(const QStringList& sql);
  bool Reopen(TIBQuery* q, const char* keyField, int key);

  TPerson* FPerson = nullptr;
  QString FErrMsg;
  int FBldTDId = -1;
  int FBldTMId = -1;
  int FBldTDGId = -1;
};
