#pragma once
// TDtMdExtraNotif: the emergency notifications of one patient (the list with
// its laboratory studies) and one notification being edited (cached updates
// over the row and its studies, the field rules of the editor, the checks
// before a save, the write of both in one write transaction and the delete
// of both in one write transaction).
//
// The journal's module (DMExtraNotifLst) shares the description fields of
// the list through the two routines below.
#include "PrmVar.h"
#include "UnUslGrp.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>

class TDataSet;
class TDataSource;
class TDtMdObj;
class TDtMdQry;
class TField;
class TIBQuery;
class TIBUpdateSQL;
class TLabStudy;
class TPerson;
class TStringList;

// The calculated descriptions of a notification list: C_DTSRCINF_DESCR,
// C_INFPTH_DESCR, C_INFSPCF_DESCR, C_MEDVWTP_DESCR, C_PRGNCYTM_DESCR (48)
// and C_CTGJB_DESCR (255); SetExtraNotifDescrFields fills them in
// OnCalcFields from the codes of the row.
void AddExtraNotifDescrFields(TDataSet* ds);
void SetExtraNotifDescrFields(TDataSet* ds);
// The name of a code of one of the notification's code tables of the lookup
// module ("clDSInfectPath", ...); empty for a Null or unknown code.
QString ExtraNotifCodeName(const char* table, const QVariant& id);

class TDtMdExtraNotif : public QObject {
public:
  TDtMdExtraNotif(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdExtraNotif() override;
  TDtMdExtraNotif(const TDtMdExtraNotif&) = delete;
  TDtMdExtraNotif& operator=(const TDtMdExtraNotif&) = delete;

  void SetPerson(TPerson* person) { FPerson = person; }
  TPerson* Person() const { return FPerson; }

  // The number of the patient's notifications; -1 after an error (shown).
  int CountExtraNotif(int prsCd);
  // Reopens the patient's list on the id (Null: the current row's id).
  bool OpenExtraNotifLst(int prsCd, const QVariant& exNtfId);
  // Reopens the edited notification (Null: none, for a new one) with its studies.
  bool OpenExtraNotif(const QVariant& exNtfId);
  // 2 edit, 3 insert.
  void SetEdtMode(int mode);
  // The checks of the editor's OK before the save; the first failure raises its text.
  void CheckExtraNotif();
  // Posts the notification and writes it with its studies in one write
  // transaction; a failure rolls back, is shown, and leaves the edits pending.
  bool ApplyExtraNotif();
  // Drops the edit and the pending studies; nothing is written.
  void CancelExtraNotif();
  // Deletes the opened notification and its studies in one write
  // transaction; a failure is shown and both stay.
  bool DeleteExtraNotif();

  // The LBSTD_ID of every row of a study dataset, as text.
  static void GetLabStudyIds(TDataSet* ds, TStringList& ids);
  // Replaces the cached studies of the edited notification by the ids; an
  // id that is not a whole number 1..14 refuses the whole list (shown).
  bool SetLabStudyIds(TDataSet* ds, const TStringList& ids);
  // "%d, %s; " of each study (code order) without the final "; ".
  QString LabStudyDescr(TDataSet* ds) const;
  TLabStudy* LabStudy() const { return FLabStudy.get(); }

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TIBQuery* IBqryExtrNtf;
  TIBQuery* IBqryExtrNtfLbStd;
  TIBQuery* IBqryExtrNtfEdt;
  TIBQuery* IBqryExtrNtfLbStdEdt;
  TIBUpdateSQL* IBupdExtrNtfEdt;
  TIBUpdateSQL* IBUpdExtrNtfLbStdEdt;
  TDataSource* dSrcExtrNtf;
  // The last validation's result and text.
  TPrmVar PrmVar;
  TUslGrpLookup UslGrpLookup;
  QString ErrMsg;

private:
  void MakeEditQueries();
  void SetFieldRules(TDataSet* ds);
  void NewRecord(TDataSet* ds);
  void CalcEditFields(TDataSet* ds);
  void CheckBeforePost(TDataSet* ds);
  void TakeLpu(TDataSet* ds, const char* suffix);
  // Writes the pending rows of the datasets in order in one write
  // transaction; true once committed (the rows are then applied).
  bool WriteInOneTrans(std::initializer_list<TIBQuery*> sets);

  TPerson* FPerson = nullptr;
  std::unique_ptr<TLabStudy> FLabStudy;
};
