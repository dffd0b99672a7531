#pragma once
// TGlbVar: the settings store of a program, kept in table GLBVAR. System
// keys are the rows with LPU_ID = -1, per-institution keys the rows with the
// institution's id; values are texts (integers in decimal, Booleans 1/0,
// only 1 reads as true, empty Variants as NULL). The store also knows the
// active institution. Values reach the database only as bound parameters.
//
// Order at start-up: LoadSysKeys, the version check (IsDbVersionAccepted),
// and only then the synchronisations (they create missing keys and never
// delete rows, so an older program cannot wipe a newer database's settings).
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class TDtMdObj;
class TIBSQL;

class TGlbVar {
public:
  explicit TGlbVar(TDtMdObj* dtMdObj);
  ~TGlbVar();
  TGlbVar(const TGlbVar&) = delete;
  TGlbVar& operator=(const TGlbVar&) = delete;

  // No institution active, every value at its default.
  void InitValues();
  // Every per-institution value at its default.
  void ResetLpuKeys();

  bool LpuIsEnabled(int id);                  // errors pass to the caller
  void SetLpu(int id);                        // errors swallowed (names empty)
  void SetLpuOid(const QString& value) { LpuOid = value; }
  bool HasLpuIdField();                       // errors pass to the caller
  bool KeyExists(int lpuId, const QString& code);

  // Loads, saves and synchronisations report their errors through the
  // application's exception handler and then return false. Saves and
  // synchronisations raise when the write transaction cannot be started.
  bool LoadSysKeys();
  bool LoadLpuKeys(int lpuId);
  bool SaveSysKeys();
  bool SaveLpuKeys(int lpuId);
  bool SyncSysKeys();
  bool SyncLpuKeys(int lpuId);

  // Whether the program version begins with the database version, compared
  // as whole dot-separated numbers; an empty database version matches nothing.
  static bool DbVersionAccepts(const QString& programVersion, const QString& dbVersion);
  bool IsDbVersionAccepted(const QString& programVersion) const;

  // The anonymous-patient counter, one for all institutions: proposed as the
  // stored number + 1, at least 4 digits ("0042"); empty after a reported
  // error. SaveAnonimNmb writes it; false with ErrMsg on failure.
  QString GetNextAnonimNmb();
  bool SaveAnonimNmb(const QString& number);

  static constexpr int cMaxDescrLen = 480;  // LPU_BANK_DESCR, LPU_CNTRCT_DESCR

  // The active institution.
  QString LpuCd;
  int LpuId = -1;
  QString LpuName;
  QString LpuNameSh;
  QString LpuOid;  // LPU_OID
  QString ErrMsg;  // of the last failed SaveAnonimNmb

  // One member per key.
  qint32 AnonimNmb;  // ANONIM_NMB
  bool CntrctExctvReq;  // CNTRCT_EXCTV_REQ
  bool CntrctitmExctvReq;  // CNTRCTITM_EXCTV_REQ
  qint16 DschCdFirst;  // DSCH_CD_FIRST
  QVariant DschCdFirstSet;  // DSCH_CD_FIRST_SET
  qint16 DschCdSecond;  // DSCH_CD_SECOND
  qint16 GlbvDayBeg;  // GLBV_DAY_BEG
  QString GlbvDbVersion;  // GLBV_DB_VERSION
  qint16 GlbvMonthIndicBeg;  // GLBV_MONTH_INDIC_BEG
  bool IsCntrctAnnxPrint;  // IS_CNTRCT_ANNX_PRINT
  bool IsCntrctActPrint;  // IS_CNTRCT_ACT_PRINT
  bool IsCntrctRepresSingle;  // IS_CNTRCT_REPRES_SINGLE
  bool IsPublicUslNameCheck;  // IS_PUBLIC_USL_NAME_CHECK
  bool IsMdhlpDaystacSpec;  // IS_MDHLP_DAYSTAC_SPEC
  bool IsPrsIdsPayPrint;  // IS_PRS_IDS_PAY_PRINT
  bool IsPrintSecondPage;  // IS_PRINT_SECOND_PAGE
  bool IsCalcPrscertifpayNmb;  // IS_CALC_PRSCERTIFPAY_NMB
  qint16 IshdzabIdDeathStac;  // ISHDZAB_ID_DEATH_STAC
  qint16 IshdzabIdDeathDaystac;  // ISHDZAB_ID_DEATH_DAYSTAC
  bool IsLinkPerson;  // IS_LINK_PERSON
  bool RunsUnderWine = false;  // set by the main window, never stored
  QVariant LpuAddrDescr;  // LPU_ADDR_DESCR
  QVariant LpuAddrDescrHsplst;  // LPU_ADDR_DESCR_HSPLST
  QVariant LpuBankDescr;  // LPU_BANK_DESCR
  QVariant LpuBankName;  // LPU_BANK_NAME
  QVariant LpuBankBic;  // LPU_BANK_BIC
  QVariant LpuBankOpAcc;  // LPU_BANK_OP_ACC
  QVariant LpuBankCrAcc;  // LPU_BANK_CR_ACC
  QVariant LpuBookkeeperMain;  // LPU_BOOKKEEPER_MAIN
  QVariant LpuCntrctDescr;  // LPU_CNTRCT_DESCR
  QVariant LpuNameHsplst;  // LPU_NAME_HSPLST
  QVariant LpuOgrn;  // LPU_OGRN
  QVariant LpuOkfs;  // LPU_OKFS
  QVariant LpuOkonh;  // LPU_OKONH
  QVariant LpuOkopf;  // LPU_OKOPF
  QVariant LpuOkpo;  // LPU_OKPO
  QVariant LpuOkved;  // LPU_OKVED
  QVariant LpuRepresHeader;  // LPU_REPRES_HEADER
  QVariant LpuRepresFooter;  // LPU_REPRES_FOOTER
  QVariant LpuTel;  // LPU_TEL
  quint8 MmStep;  // MM_STEP
  bool PaymasterFromCrm;  // PAYMASTER_FROM_CRM
  qint16 PaymentMode;  // PAYMENT_MODE
  QString PodrIdPoliklSet;  // PODR_ID_POLIKL_SET
  qint16 PrscrdNmbTp;  // PRSCRD_NMB_TP
  bool PrsslVisDtMaxCheck;  // PRSSL_VIS_DT_MAX_CHECK
  QString PublicUslNameCheck;  // PUBLIC_USL_NAME_CHECK
  bool OssidPrscrdNmbExt;  // OSSID_PRSCRD_NMB_EXT
  QString RgnCdMain;  // RGN_CD_MAIN
  QVariant RsltobrIdOk;  // RSLTOBR_ID_OK
  QVariant ScstIdOrganiz;  // SCST_ID_ORGANIZ
  QVariant ScstIdPens;  // SCST_ID_PENS
  QVariant ScstIdUnorganiz;  // SCST_ID_UNORGANIZ
  QVariant ScstIdWorking;  // SCST_ID_WORKING
  QString SmbSep;  // SMB_SEP
  QVariant TitleBookkeeperMain;  // TITLE_BOOKKEEPER_MAIN
  qint16 TppCdBudget;  // TPP_CD_BUDGET
  qint16 TppCdDms;  // TPP_CD_DMS
  qint16 TppCdOms;  // TPP_CD_OMS
  qint16 TppCdPay;  // TPP_CD_PAY
  qint16 TppCdOther;  // TPP_CD_OTHER
  qint16 UslgrpCdAmbul;  // USLGRP_CD_AMBUL
  qint16 UslgrpCdDaystac;  // USLGRP_CD_DAYSTAC
  qint16 UslgrpCdStac;  // USLGRP_CD_STAC
  qint16 UsltpIdStd;  // USLTP_ID_STD
  qint16 UsltpIdExp;  // USLTP_ID_EXP
  QString UslCdHomeSet;  // USL_CD_HOME_SET
  bool UnloadDll;  // UNLOAD_DLL
  bool UseDispUch;  // USE_DISP_UCH
  bool UseContr;  // USE_CONTR
  bool UseHspSheet;  // USE_HSP_SHEET
  bool UseUch;  // USE_UCH
  bool UsePhoneMask;  // USE_PHONE_MASK
  QString VisglCdZabolSet;  // VISGL_CD_ZABOL_SET
  QString VisglCdProfilSet;  // VISGL_CD_PROFIL_SET
  qint16 WeightBithMinNorm;  // WEIGHT_BITH_MIN_NORM

private:
  struct TStmt {
    QString Sql;
    QVariantList Values;  // bound to :P0, :P1, ...
  };
  bool LoadScope(bool system, int lpuId);
  bool SaveScope(bool system, int lpuId);
  bool SyncScope(bool system, int lpuId);
  void ExecStatements();

  TDtMdObj* FDtMdObj;
  std::unique_ptr<TIBSQL> FIBqryRead1;   // every read, on the read transaction
  std::unique_ptr<TIBSQL> FIBqryWrite;   // every write, on the write transaction
  std::vector<TStmt> FSqlLst;
  // Per (LPU_ID, GLBV_CD) the value as stored and as the settings give it
  // back, at the last load or save: a save writes only the keys changed
  // since, each checked against the value stored then.
  std::map<std::pair<int, QString>, std::pair<QVariant, QVariant>> FRead;
};

// The program's one store: created on the first call with the given
// TDtMdObj (later calls ignore it) and kept in gGlbVar.
TGlbVar* GlbVarGet(TDtMdObj* dtMdObj);
void GlbVarFree();
extern TGlbVar* gGlbVar;
