#pragma once
// TDtMdLoadDBFToFDB: the load of a block DBF exchange file (without block Z)
// into the database. The S rows (a case with its patient), their U rows
// (services or operations) and N rows (referrals), tied by SL_ID, are read
// as block records (TRecDBF): a check pass reads every record and lists
// what it cannot place; only a clean file is written, in one transaction.
// Also the recalculation of the labour units (UET) of the visit services of
// a period.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TAppProcObj;
class TClientDataSet;
class TDataSet;
class TDtMdObj;
class TDtMdQry;
class TPerson;
class TPrsDir;
class TPrsSlOnc;
class TVisUslOperAddLst;

// One outpatient service of a block record.
class TBlockUsl {
public:
  explicit TBlockUsl(TDtMdObj* dtMdObj);
  ~TBlockUsl();
  TBlockUsl(const TBlockUsl&) = delete;
  TBlockUsl& operator=(const TBlockUsl&) = delete;

  QDate VisDt;
  int MdPrsSetId = -1;
  QVariant UslCd, OperId;
  QString OperCd;
  QString CodeUsl;  // the service code of its row, for the messages
  double Qty = 0;
  bool ClosesCase = false;
  QString Ds1, Ds2, Ds3;
  int PrfMdId = -1;
  TVisUslOperAddLst* OperAddLst() const { return FOperAddLst.get(); }
  TDtMdObj* DtMdObj = nullptr;

private:
  std::unique_ptr<TVisUslOperAddLst> FOperAddLst;
};

// One operation of a hospital course.
struct TPrsCsOp {
  QDate DtBeg, DtEnd;
  QVariant OperId;  // Null when the code is not found
  int Cnt = 0;
  int MdPrsSetId = -1;
};

// One block record: the current S row with its U and N rows.
class TRecDBF {
public:
  TRecDBF(TDtMdQry* dtMdQry, QStringList* msgLst, TDtMdObj* dtMdObj);
  ~TRecDBF();
  TRecDBF(const TRecDBF&) = delete;
  TRecDBF& operator=(const TRecDBF&) = delete;

  void Clear();
  void SetUslCdUETLst(const QStringList* v) { FUslCdUETLst = v; }
  void SetAppProc(TAppProcObj* v) { FAppProc = v; }
  void SetBlockS(TClientDataSet* v) { FBlockS = v; }
  void SetBlockU(TClientDataSet* v) { FBlockU = v; }
  void SetBlockN(TClientDataSet* v) { FBlockN = v; }
  void SetPrsDataOnly(bool v) { FPrsDataOnly = v; }
  void SetBlockUAsVisUslOperAdd(bool v) { FBlockUAsVisUslOperAdd = v; }
  // The staff sets found or inserted so far in the load's transaction, by
  // doctor, specialty, institution and department (not owned).
  void SetMdPrsSetCache(std::map<QString, int>* v) { FMdPrsSetCache = v; }
  // The answers of the reference-book look-ups of the load (the books do
  // not change during it), by statement and values (not owned).
  void SetBookCache(std::map<QString, QVariant>* v) { FBookCache = v; }
  // The patients and policies found or inserted so far in the load's
  // transaction, by the values their posts take (not owned): a record with
  // the same values has the same key and writes nothing new.
  void SetPrsKeyCache(std::map<QString, int>* v) { FPrsKeyCache = v; }
  // The patient of the layout with block Z: no social status, SNILS, phone
  // or address, the attachment's own not-found text.
  void SetZLayout(bool v) { FZLayout = v; }
  // The doctor's code of the layout: characters 11 to 15, with block Z the
  // last five characters of the trimmed text.
  QString DoctCdOf(const QString& idDokt) const { return FZLayout ? idDokt.trimmed().right(5).trimmed() : DoctCd(idDokt); }
  // A block of the layout with block Z: its services, the patient its rows
  // are written for and described by in the messages (descrPerson), and its
  // treatment (card, then course or case with visits).
  void AddBlockUsl(std::unique_ptr<TBlockUsl> usl) { FBlockUslLst.push_back(std::move(usl)); }
  void SetDescrPerson(TPerson* v) { FDescrPerson = v; }
  bool WriteBlockTreatment(bool updateEnabled);

  // Reads and checks the record; false with "FAM IM reason" in LastError.
  bool ReadRecord(bool checkDocPattern, bool formatMIAC);
  // Only the values of the S row and of its U and N rows, with their rules
  // and no look-up (no database needed); false with the reason.
  bool ReadValues();
  // Writes what ReadRecord prepared; false with the reason added to MsgLst.
  bool WriteRecord(bool updateEnabled);

  // --- look-ups (reason in LastError where they fail)
  // True for a reduced volume paid as telemedicine: NPL_CF at least 0.01
  // with NPL null or 0.
  static bool IsTele(TDataSet* row);
  // The one service valid on the date with the code and the tele flag;
  // Null for an empty code, none or several.
  QVariant FindUslByCdExt(const QString& code, bool tele, const QDate& date);
  QVariant FindUslByCdMiac(const QString& code, bool tele, const QDate& date);
  QVariant FindOperId(const QString& code);
  bool FindPodr();
  // The staff set of one doctor (characters 11 to 15 of idDokt) with one
  // specialty, found or inserted; -1 with the reason when none.
  int FindMedPersSet(const QString& idDokt, int prvs);
  bool FindMdExmTp();
  bool FindRsIntrCs();
  bool FindScSt(int code);
  // The referral of the S row (found or inserted); Null without NPR_MO.
  QVariant GetPrsDir();

  // The doctor's code of an IDDOKT text: characters 11 to 15, trimmed.
  static QString DoctCd(const QString& idDokt);
  // The first PERSINS start from 01.01.2014 on, day by day, that the
  // patient's compulsory policies do not take yet.
  static QDate FreePolicyDtBeg(TDtMdObj* dtMdObj, int prsCd);

  const QString& LastError() const { return FLastError; }
  // Made on first use: a record of the check pass needs neither.
  TPerson* Person() const;
  TPrsSlOnc* PrsSlOnc() const;
  const std::vector<std::unique_ptr<TBlockUsl>>& BlockUslLst() const { return FBlockUslLst; }
  const std::vector<TPrsCsOp>& PrsCsOpLst() const { return FPrsCsOpLst; }
  const std::vector<std::unique_ptr<TPrsDir>>& PrsDirLst() const { return FPrsDirLst; }
  bool HasOnc() const { return FHasOnc; }

  // The values of the S row and the keys found for them.
  QString BlockCd, SlId, CodeMo, Fam, Im;
  QVariant Ot;
  int W = 1;
  QDate Dr;
  QVariant DocType, DocSer, DocNum, Snils, DocDate, DocOrg, Adres;
  QString Smo;
  QVariant VPolis, NPolis, SPolis, NextD, MoPr, Vz, NprMo, NprNum, NprDate;
  QString IdDokt;
  int Prvs = -1;
  QString VidVme, CodeUsl;
  int UslOk = -1;
  QDate Date1, Date2, DateIn, DateOut;
  QVariant Dn, Disp, RsltD, Rslt, Ishod;
  QString NHistory, Ds1, Ds2, Ds3;
  int ForPom = -1, Profil = -1;
  QVariant ProfilK;
  QString Lpu1, Podr, NKsg, OsT002;
  QVariant Tel, PCel;
  int Reab = 0;
  QVariant Npl, NplCf, Mop, CZab, PPer;
  int Ds1T = -1, Stad = -1, OnkT = -1, OnkN = -1, OnkM = -1, PrPr = -1;
  double KoefPr = 1.0;
  int CsgId = -1, InscCd = -1, LpuId = -1, MdPrsSetId = -1, PodrId = -1, SelrCd = -1, MdExmTpId = -1, RsIntrCsId = -1;
  QVariant OperId, UslCd, VisGlCd, DirLpuId;
  QVariant PrsSlId, VisMdCd, VisUslId;
  int ScStId = -1, PlcVisId = -1;

  // First column of the first row of a bound statement; invalid without a
  // row. A failing statement raises its error text. Reference books read on
  // the read transaction are answered once per load.
  QVariant One(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params, bool onWrite);

private:
  // Raises the reason; ReadRecord and WriteRecord catch it.
  [[noreturn]] static void Fail(const QString& reason);
  void Exec(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params);
  int NewId(const char* generator);
  void ReadSRow(bool checkDocPattern);
  void ReadBlockUAsUsl();
  void ReadBlockUAsOperAdd(TBlockUsl& usl);
  void ReadBlockN();
  QVariant FindUsl(const char* column, const QString& code, bool tele, const QDate& date);
  TPrsCsOp CsOpOf(TDataSet* row);
  void SavePerson();
  void SavePrsIns();
  void SavePrsCrd();
  void SaveTreatment(bool updateEnabled);
  void SavePrsCs();
  void SetPrsCsDayCnt(int prsCsId, int pickedDays);
  void SavePrsDirLst();
  void SaveVisits(bool updateEnabled);
  void SavePrsSl();
  void AddSlMdExmTp();
  void AddSlExamUsl();
  void SaveVisMd(TBlockUsl& usl, bool updateEnabled);
  void SaveVisUsl(TBlockUsl& usl, bool updateEnabled);
  void SaveVisDS(const TBlockUsl& usl);
  void SavePrsSlOnc();
  int FindPlcVis(const QVariant& code);
  // The operation's UET for the patient's age on DATE_1 and the UET count of
  // the quantity; a missing operation or a UET of 0 fails the record.
  double ServiceUet(const TBlockUsl& usl);
  int UetCnt(const TBlockUsl& usl, double uet) const;
  // The special cases of OS_T002 valid on the date linked to the owner row
  // in table (ownerCol, SPCOCCUR_ID), each once.
  void SaveSpcOccurs(const char* table, const char* ownerCol, const QVariant& ownerId, const QDate& date,
                     const QString& failText);
  int PrsCd() const;

  TDtMdQry* FDtMdQry;
  QStringList* FMsgLst;
  TDtMdObj* FDtMdObj;
  TClientDataSet* FBlockS = nullptr;
  TClientDataSet* FBlockU = nullptr;
  TClientDataSet* FBlockN = nullptr;
  const QStringList* FUslCdUETLst = nullptr;
  TAppProcObj* FAppProc = nullptr;
  std::vector<std::unique_ptr<TBlockUsl>> FBlockUslLst;
  std::vector<TPrsCsOp> FPrsCsOpLst;
  std::vector<std::unique_ptr<TPrsDir>> FPrsDirLst;
  mutable std::unique_ptr<TPerson> FPerson;
  mutable std::unique_ptr<TPrsSlOnc> FPrsSlOnc;
  bool FHasOnc = false;
  bool FPrsDataOnly = false;
  bool FBlockUAsVisUslOperAdd = false;
  std::map<QString, int>* FMdPrsSetCache = nullptr;
  std::map<QString, QVariant>* FBookCache = nullptr;
  std::map<QString, int>* FPrsKeyCache = nullptr;
  bool FZLayout = false;
  TPerson* FDescrPerson = nullptr;
  QString FLastError;
};

class TDtMdLoadDBFToFDB : public QObject {
public:
  TDtMdLoadDBFToFDB(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdLoadDBFToFDB() override;

  void SetBlockUAsVisUslOperAdd(bool value) { BlockUAsVisUslOperAdd = value; }
  // Keeps the text and splits it at commas into trimmed codes.
  void SetUslCdUETSet(const QString& value);
  // The two passes over the rows (cdsDBF filled); errLst receives the check
  // pass's problems, or the lines of the write pass. False when anything
  // was listed by the check pass or a record failed its write (everything
  // rolled back, the list then holds that record's error alone).
  bool LoadDataSet(TDataSet* rows, bool updateEnabled, QStringList& errLst, bool formatMIAC, bool checkDocPattern,
                   bool prsDataOnly);
  bool RecalcVisUslUet(const QDate& dtBeg, const QDate& dtEnd);
  // The three block cursors over the rows, the S cursor on its first S row.
  void MakeCursors(TDataSet* rows);
  // A block record on the current S row, set up as the passes set it up.
  void MakeRecord(TRecDBF& rec, bool prsDataOnly);
  // The check pass's lines for the patient texts of an S row that the
  // database cannot hold (LoadTextFitErrors).
  QStringList CheckRowTexts(TDataSet* row);
  TDtMdQry* DtMdQry() const { return FDtMdQry.get(); }

  TDtMdObj* DtMdObj;
  TClientDataSet* cdsDBF;
  TClientDataSet* clDSBlockS;
  TClientDataSet* clDSBlockU;
  TClientDataSet* clDSBlockN;
  bool BlockUAsVisUslOperAdd = false;
  QString UslCdUETSet;
  QStringList UslCdUETLst;
  QString LastErrMsg;

private:
  std::unique_ptr<TDtMdQry> FDtMdQry;
  std::unique_ptr<TAppProcObj> FAppProc;
  std::map<QString, int> FMdPrsSetCache;
  std::map<QString, QVariant> FBookCache;
  std::map<QString, int> FPrsKeyCache;
};

class TIBTransaction;
// Ends a block load that did not finish: closeAll, the write transaction
// rolled back (where still open), the staff sets of the look-ups forgotten;
// with e, its message kept in lastErrMsg and shown (with a Cancel, lines
// emptied). False, the load's answer.
bool LoadDbfUndo(TIBTransaction* tr, const std::function<void()>& closeAll, std::map<QString, int>& mdPrsSetCache,
                 const std::exception* e, QString& lastErrMsg, QStringList& lines);
