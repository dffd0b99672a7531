#pragma once
// TDtMdLookup: the lookup data module of a program (component name
// "DtMdLookup"). It holds the fixed enumerations of the system as read-only
// memory tables, addressable by their names ("clDSNDS") together with the
// data sources of 21 of them ("dSrcNDS"), and runs the reference lookups:
// each opens IBqryRead1 of its own TDtMdQry (or fills the work table
// clDSTmp) with the rows of one reference book and returns it with the
// caption and the key column for the lookup dialog. A lookup returns nullptr
// when its statement fails, with "Error: ..., SQL: ..." in LastErrMsg.
//
// TLabStudy (same unit): the laboratory study kinds as a memory table.
#include "DTools2Date.h"
#include "PrmVar.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>

class TClientDataSet;
class TDataSource;
class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TIBQuery;
class TStringList;
using Word = quint16;

class TDtMdLookup : public QObject {
public:
  // Creates the module's tables and sources, keeps dtMdObj, creates Qry on
  // it and fills the enumeration tables (DataModuleCreate).
  TDtMdLookup(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdLookup() override;

  TDtMdQry* Qry() const { return FQry; }
  TDtMdObj* DtMdObj() const { return FDtMdObj; }
  const QString& LastErrMsg() const { return FLastErrMsg; }
  const QString& SqlText() const { return FSqlText; }

  // A memory table or a data source by its component name; nullptr if none.
  TClientDataSet* Table(const QString& name) const;
  TDataSource* Source(const QString& name) const;
  TClientDataSet* clDSTmp() const { return FTmp; }

  void DataModuleCreate();
  void DataModuleDestroy();

  // Validators: true when the value is acceptable; never raise.
  bool ValidateCsgTpCd(const QVariant& value, bool required, TPrmVar& rec, QString& errMsg);
  bool ValidatePrgTpCd(const QVariant& value, bool required, TPrmVar& rec, QString& errMsg);
  bool ValidateRgnTpCd(const QVariant& value, bool required, TPrmVar& rec, QString& errMsg);
  bool ValidateUslTpCd(const QVariant& value, bool required, TPrmVar& rec, QString& errMsg);
  bool ValidateDsTpCd(const QVariant& value, bool required, TPrmVar& rec);  // message in LastErrMsg
  bool ValidateMedCtgCd(const QVariant& value, bool required, QString& errMsg);

  // Name getters by identifier (Null result for the first two, else empty text).
  void GetCheckTpName(const QVariant& id, QVariant& name);
  void GetCsgTpName(const QVariant& id, QVariant& name);
  void GetNdsName(const QVariant& id, QVariant& name);
  void GetNaznName(const QVariant& id, QVariant& name);
  void GetPayModeName(const QVariant& id, QVariant& name);
  void GetDsTpName(const QVariant& id, QString& name);
  void GetInvName(const QVariant& id, QString& name);
  void GetMedCtgName(const QVariant& id, QString& name);
  void GetMdEdctnTpName(const QVariant& id, QString& name);
  void GetPrgTpName(const QVariant& id, QString& name);
  void GetProcSzName(const QVariant& id, QString& name);
  void GetQstnGrpName(const QVariant& id, QString& name);
  void GetRgnTpName(const QVariant& id, QString& name);
  void GetRqstStatName(const QVariant& id, QString& name);
  void GetUslTpName(const QVariant& id, QString& name);
  // The question's text of the questionnaire; empty for an unknown one.
  void GetQstnName(const QVariant& id, QString& name);
  // The indication's name; empty for an unknown one.
  void GetIndcExmName(const QVariant& id, QString& name);
  // The contract kind's name ("С юридическим лицом", ...); empty for no kind.
  void GetCntrctTpName(const QVariant& id, QString& name);
  // "code, name" of a department from the database; raises its database error.
  void GetPodrDescr(const QVariant& podrId, QString& text);

  // List fillers (item objects TCdVar / TChLstBxItm, owned by the list's owner).
  void FillCntrctTpList(TStringList& items);
  void FillUslTpList(TStringList& items);
  void FillNmbChLst(quint8 from, quint8 to, quint8 step, const QString& checked, TStringList& items);

  // Fixed enumerations as lookups (key 0).
  TClientDataSet* GetProcSizeLookupDS(Word& keyIdx, QString& caption);
  TClientDataSet* GetRgnTpLookupDS(Word& keyIdx, QString& caption);
  TClientDataSet* GetCsgTpLookupDS(Word& keyIdx, QString& caption);
  TClientDataSet* GetDsTpLookupDS(Word& keyIdx, QString& caption);
  TClientDataSet* GetMdEdctnTpLookupDS(Word& keyIdx, QString& caption);
  TClientDataSet* GetSelRTpLookupDS(Word& keyIdx, QString& caption);

  // Whole reference books.
  TIBQuery* GetPrfBedLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetPrfMedMLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetProfessLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetPrgUslLookupQry(Word& keyIdx);
  TIBQuery* GetPrvlgLookupQry();
  TIBQuery* GetRccwLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetOssidTpCritLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetRg72LookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetRgnLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetRepNameLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetDspTpLookupQry();
  TIBQuery* GetDcmPrsLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetDspCauseLookupQry();
  TIBQuery* GetEpmrTpLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetGrpZdLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetImplantLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetInsCmpLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetJobLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetLpuEnabledLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetSizeQttyLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetScStLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetSuffixLookupQry();
  TIBQuery* GetTppLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetUchLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetUslGrpLookupQry(Word& keyIdx, QString& caption);
  TIBQuery* GetVisGlLookupQry(Word& keyIdx, QString& caption);
  // The indicators of the medical records by name, key column 1 (EPMRIND_ID).
  TIBQuery* GetEPMRIndLookupQry(Word& keyIdx, QString& caption);

  // Reference books valid on a date.
  TIBQuery* GetPayMethLookupQry(const QDate& dt, Word& keyIdx, QString& caption);
  TIBQuery* GetCfDfTrLookupQry(const QDate& dt, Word& keyIdx, QString& caption);
  TIBQuery* GetCfDfTr2LookupQry(const QDate& dt, Word& keyIdx, QString& caption);
  TIBQuery* GetCsgLookupQry(int uslGrpId, const QDate& dt, Word& keyIdx, QString& caption);
  TIBQuery* GetDsChLookupQry(const QDate& dt, Word& keyIdx, QString& caption);
  TIBQuery* GetKndEmplLookupQry(const QDate& dt, Word& keyIdx, QString& caption);
  TIBQuery* GetLpuLookupQry(const QDate& dt, Word& keyIdx, QString& caption);
  TIBQuery* GetMdThrSchLookupQry(const QDate& dt, Word& keyIdx, QString& caption);
  TIBQuery* GetUslInOssidLookupQry(const QDate& dt);

  // Reference books filtered by a caller's value (-1, Null or "" = no filter).
  TIBQuery* GetOperLookupQry(int uslGrpId, int uslId, int mdSpcId, const QDate& dt, Word& keyIdx,
                             QString& caption);
  TIBQuery* GetOperByUslSetLookupQry(int uslGrpId, const QString& uslIdList, int mdSpcId, const QDate& dt,
                                     Word& keyIdx, QString& caption);
  TIBQuery* GetPrfMedLookupQry(const QVariant& podrId, const QDate& dt, Word& keyIdx, QString& caption);
  TIBQuery* GetPodrLookupQry(int lpuId, Word& keyIdx, QString& caption);
  TIBQuery* GetDoctPodrLookupQry(int doctId, int lpuId, const QDate& dt, Word& keyIdx, QString& caption);
  TIBQuery* GetResInspLookupQry(const QVariant& uslCd, Word& keyIdx, QString& caption);
  TIBQuery* GetRsltObrLookupQry(const QString& uslGrpList);
  TIBQuery* GetIshodZabLookupQry(const QString& uslGrpList);
  TIBQuery* GetDgnsLookupQry(const QString& dsList, Word& keyIdx, QString& caption);

  // The records of one patient.
  TIBQuery* GetPrsDirLookupQry(int prsCd, Word& keyIdx, QString& caption);
  TIBQuery* GetPrsDspVisLookupQry(int prsCd, Word& keyIdx, QString& caption);
  TIBQuery* GetPrsInsLookupQry(int prsCd, Word& keyIdx, QString& caption);
  TIBQuery* GetPrsInsWLookupQry(int prsId, Word& keyIdx, QString& caption);
  TIBQuery* GetPrsCsLookupQry(int prsCd, Word& keyIdx, QString& caption);
  TIBQuery* GetEpmrLookupQry(int prsId, Word& keyIdx, QString& caption);
  TIBQuery* GetPrsVisLookupQry(int prsCd, Word& keyIdx, QString& caption);
  TIBQuery* GetPrsSpcVisLookupQry(int prsCd, const QString& mdSpcList, const QDate& dt);
  TIBQuery* GetPrsVisDsLookupQry(int prsCd);
  TIBQuery* GetPrsLookupQry(const QDate& dt);
  // The user's grant row valid today (not shown in a dialog).
  TIBQuery* GetUsGrantQry(const QString& userName);

  // Candidates of clinical-statistical groups for a treatment course, in clDSTmp;
  // nullptr when dsCd is Null.
  TClientDataSet* GetCsgLookupDS(qint16 uslGrpId, const QVariant& dsCd, const TStringList& operList,
                                 const TStringList& ds2List, const QString& sex, TBirthDate birth,
                                 const QDate& ageDt, const QDate& dt, qint16 duration, Word& keyIdx,
                                 QString& caption);

  // Composite lookups.
  TIBQuery* GetUslPriceLookupQry(int lpuId, const QString& selrList, const QString& uslTpList,
                                 const QVariant& tppCd, bool inOssidOnly, const QString& sex, const QVariant& age,
                                 const QVariant& uslGrpCd, const QVariant& csgId, const QVariant& doctId,
                                 const QDate& dt);
  TIBQuery* GetCntrctUslLookupQry(const QString& selrList, const QString& uslTpList, bool inOssidOnly,
                                  const QVariant& cntrctId, const QVariant& cntrctAnnxId, const QVariant& doctId,
                                  const QDate& dt);
  TIBQuery* GetCntrctLookupQry(const QVariant& cntrctTpId, const QVariant& prsId, int& keyIdx);
  TIBQuery* GetCntrctAnnxLookupQry(int lpuId, bool byPeriod, const QDate& dtBeg, const QDate& dtEnd, bool byKind,
                                   int kind, const QVariant& prsId, bool byTerm, int term, Word& keyIdx);
  TIBQuery* GetDoctLookupQry(const QString& mdEdctnTpList, qint16 mdSpcCdV021, Word& keyIdx, QString& caption);
  TIBQuery* GetMedPersByPodrLookupQry(const QString& mdEdctnTpList, qint16 mdSpcCdV021, QString& caption,
                                      QVariant& keyFields, const QDate& dt, const QVariant& podrId);
  TIBQuery* GetMedPersLookupQry(const QString& mdEdctnTpList, qint16 mdSpcCdV021, QString& caption, Word& keyIdx,
                                const QDate& dt, const QVariant& podrId);
  TIBQuery* GetMdSpcLookupQry(const QString& mdEdctnTpList, const QVariant& doctId);
  TIBQuery* GetSpcOccurLookupQry(const QVariant& uslTpId, const QVariant& uslId, const QDate& dt, int keyMode,
                                 Word& keyIdx, QString& caption);
  TIBQuery* GetRsltSlDspLookupQry(const QVariant& dspTpId, const QVariant& dt, QString& caption, Word& keyIdx);
  TClientDataSet* GetPrsSlExmLookupDS(Word& keyIdx, QString& caption);
  TClientDataSet* GetPrsSlExmRqstLookupDS(int rqstId, Word& keyIdx, QString& caption);

  // Display settings of one column: label (empty keeps the field name),
  // width in characters (0 keeps it), tag 1 (keeps its width), hidden.
  struct TCol {
    QString Label;
    int Width = 0;
    bool Tag = false;
    bool Hidden = false;
  };

private:
  void CreateComponents();
  // Validator over one enumeration table (steps of the module's validators).
  bool ValidateCd(const QString& table, const QVariant& value, bool required, QVariant& slot, QString& errMsg,
                  const QString& fieldLabel, const QString& refName, const QString& reqLabel);
  QVariant FindName(const QString& table, const QString& nameField, const QVariant& id);
  TClientDataSet* EnumLookup(const QString& table, const QString& caption, Word& keyIdx, QString& caption_);
  // Opens sql on IBqryRead1 and applies the columns by position; nullptr
  // with LastErrMsg on failure (shown as well when showError).
  TIBQuery* OpenLookup(const QString& sql, const std::vector<TCol>& cols, bool showError = false);
  // The comma list of integer ids as an SQL list; false with LastErrMsg
  // when an item is not an integer (the lookup then returns nullptr).
  bool IdList(const QString& text, QString& sqlList);
  TIBQuery* OperLookup(int uslGrpId, const QString& uslCond, int mdSpcId, const QDate& dt);
  TClientDataSet* PrsSlExmLookup(const QString& rqstCond, int jobWidth, Word& keyIdx, QString& caption);
  void CsgAppendRows(TIBQuery* q, bool firstPass, QString& foundIds);
  void CsgFilter(bool firstPass, const QString& dsCd, const TStringList& ds2List, const QString& sex,
                 TBirthDate birth, const QDate& ageDt, qint16 duration);

  TDtMdQry* FQry = nullptr;
  TDtMdObj* FDtMdObj;
  QString FLastErrMsg;
  QString FSqlText;
  TClientDataSet* FTmp = nullptr;
  std::map<QString, TClientDataSet*> FTables;
  std::map<QString, std::unique_ptr<TDataSource>> FSources;
};

// The program's lookup module: the first one created, until it is freed.
extern TDtMdLookup* gDtMdLookup;

class TLabStudy {
public:
  TLabStudy();
  ~TLabStudy();
  TLabStudy(const TLabStudy&) = delete;
  TLabStudy& operator=(const TLabStudy&) = delete;

  TClientDataSet* clDSLabStudy() const { return FTable.get(); }
  TDataSet* DataSet() const;
  void FillChLst(TStringList& items, const TStringList* checked);
  void GetName(const QVariant& id, QString& name);

private:
  std::unique_ptr<TClientDataSet> FTable;
};
