#pragma once
// The settings that live outside the database:
//   TPrivVar    - the user's private settings, PRIVVARS.INI in the private folder;
//   TPrmRequest - the filter of the employers' requests window, a section of
//                 the same file;
//   TAppVar     - the settings shared by the workstations of an installation,
//                 AppInit.ini in the Common folder.
// Load never raises: a value that does not convert falls back to its key's
// default alone (the first such error is then handed to the application's
// exception handler). Save hands its errors to the same handler.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

inline constexpr const char* cPrivVarsIniName = "PRIVVARS.INI";
inline constexpr const char* cAppInitIniName = "AppInit.ini";

class TPrivVar {
public:
  TPrivVar();  // every member at its default, dates today

  // Reads the file (missing file or key: the default). Lists are emptied first.
  void Load(const QString& fileName);
  // Writes every section (erased first), then erases the sections of older versions.
  void Save(const QString& fileName);

  // [Connection]
  QString DataBaseName;
  int LPUId;
  QString RoleName;
  QString UserName;
  QStringList UserNameLst;
  int Scale;
  // [OptionsCntrct]
  QDate CntrctDtBeg;
  QDate CntrctDtEnd;
  QString CntrctDoctIdSet;
  int CntrctDurationId;
  QVariant CntrctTpId;
  int CntrctTpItemIndex;
  bool IsPrmCntrctDetailShow;
  bool IsPrmCntrctDoctFiltered;
  bool IsPrmCntrctDuration;
  // [OptionsHspLst]
  int BlankPrintOrgX;
  int BlankPrintOrgY;
  int BlankPrintSizeX;
  int BlankPrintSizeY;
  QString BlankFontName;
  int BlankFontSize;
  int BlankFontCharSet;
  int BlankFontColor;
  int BlankFontStyle;
  QStringList HspLstPrinterLst;
  QDate HspLstDtBeg;
  QDate HspLstDtEnd;
  // [OptionsKLADR]
  QString DirKLADR;
  // [OptionsObrLst]
  QDate ObrLstDtBeg;
  QDate ObrLstDtEnd;
  QString ObrLstDSUnCdBeg;
  QString ObrLstDSUnCdEnd;
  int ObrLstDoctId;
  int ObrLstJobId;
  int ObrLstScStId;
  // [OptionsPrsVisDayLst]
  QString PrsVisDayLstDoctIdSet;
  QDate PrsVisDayLstDt;
  // [OptionsPrsVisLst]
  QDate PrsVisLstDtBeg;
  QDate PrsVisLstDtEnd;
  QString PrsVisLstDoctIdSet;
  // [OptionsPrs]
  int PrsSearchMode;
  QString PrsSurname;
  QString PrsName;
  QString PrsPatronymic;
  int PrsId;
  QString PrsInsPolicySer;
  QString PrsInsPolicyNmb;
  QDate PrsDtBith;
  QString PrsSNILS;
  bool PrsChildOnlyChecked;
  bool PrsDtEndExcludeChecked;
  bool PrsHistChecked;
  // [OptionsReestr]
  QString NullRowHeight;
  // [OptionsVisMd]
  QDate PrmVisMedDtBeg;
  bool IsPrmVisMedFiltered;
  bool IsPrmVisMedCntrctTpChecked;
  int PrmVisMedCntrctTpId;
  bool IsPrmVisMedCntrctDurationChecked;
  int PrmVisMedCntrctDurationId;
  QString VisMdTppIdSet;
  bool IsPrmVisMedCntrctDtChecked;
  QDate PrmVisMedCntrctDtBeg;
  QDate PrmVisMedCntrctDtEnd;
  // [OptionsPrsSl]
  bool IsPrmPrsSlCntrctTpChecked;
  int PrmPrsSlCntrctTpId;
  bool IsPrmPrsSlCntrctDurationChecked;
  int PrmPrsSlCntrctDurationId;
  bool IsPrmPrsSlCntrctDtChecked;
  QDate PrmPrsSlCntrctDtBeg;
  QDate PrmPrsSlCntrctDtEnd;
  // [OptionsPrsCs]
  bool IsPrmPrsCsCntrctTpChecked;
  int PrmPrsCsCntrctTpId;
  bool IsPrmPrsCsCntrctDurationChecked;
  int PrmPrsCsCntrctDurationId;
  bool IsPrmPrsCsCntrctDtChecked;
  QDate PrmPrsCsCntrctDtBeg;
  QDate PrmPrsCsCntrctDtEnd;
  // [OptionsCDLStd]
  QDate CDLStdDtBeg;
  QDate CDLStdDtEnd;
  int CDLStdTppId;
  QString CDLStdIdTpSet;
  int CDLStdCntrctTpId;
  // [OptionsRefUch]
  int UchCdNew;
  int PrsUchLinkTp;
  QString PrsUchCauseEnd;
  // [OptionsTimeSheet]
  QDate TimeSheetDtBeg;
  QDate TimeSheetDtEnd;
  int TimeSheetLPUId;
  int TimeSheetMdSpcId;
  QString TimeSheetMdSpcIdSet;
  int TimeSheetDoctId;
  QString TimeSheetDoctIdSet;
  int TimeSheetColorTmTrack;
  int TimeSheetColorTmSegm;
  int TimeSheetColorPrsUsl;
  int TimeSheetColorGrid;
  int TimeSheetXScale;
  int TimeSheetYScale;
  int TimeSheetPodrId;
  bool IsTimeSheetDoct;
  bool IsTimeSheetMedSpec;
  bool IsTimeSheetPrsInsDMSExists;
  // [OptionsPersCertifPay]
  QDate PersCertifPayDtBeg;
  QDate PersCertifPayDtEnd;
  // [OptionsBloodTstData]
  QDate BloodTstDataDtBeg;
  QDate BloodTstDataDtEnd;
  // [ShowActual]
  bool ShowActualCoeffDiffTreat;
  bool ShowActualClinStatGrp;
  bool ShowActualDispTp;
  bool ShowActualKindEmploy;
  bool ShowActualMedPrep;
  bool ShowActualOncCntr;
  bool ShowActualOncStage;
  bool ShowActualOncTumor;
  bool ShowActualOncNode;
  bool ShowActualOncMark;
  bool ShowActualOncMetsts;
  bool ShowActualOncReason;
  bool ShowActualPlaceVisit;
  bool ShowActualPrfMed;
  bool ShowActualIshdZab;
  bool ShowActualReasIntrCase;
  bool ShowActualRsltObr;
  bool ShowActualRsltSluchDisp;
  bool ShowActualUsl;
  // [PrmUserPublic]
  QString AddrDescrDefault;
  int AddrIdDefault;
  QString DtEditMask;
  int DtWorkIndex;
  QDate DtWorkUser;
  // The working date of this run (today, or DtWorkUser); never written to a file.
  QDate DtWork = QDate::currentDate();
  // The program's file version of this run (memory only).
  QString ProgramVersion;
  bool IsFourDigitYear;
  bool IsLookupIncLocate;
  bool IsPrsSNILSEditMaskUse;
  bool IsPrsScStInCode;
  bool IsUslPolicy;
  bool IsAlignCenter;
  QStringList UslTpIdLst;
  // [PrmUserVisMd]
  int VisMdMdPrsSetIdInit;
  int VisMdTppCdInit;
  int VisMdUslGrpIdInit;
  int VisMdUslIdInit;
  int VisMdVisGlCdInit;
  int VisMdRsltObrIdInit;
  int VisMdIshdZabIdInit;
  int VisMdMdHlpFrmIdInit;
  int VisMdPodrIdInit;
  int VisMdUslSelVariant;
  QString VisMdDSUnCdInit;
  int VisMdDSChCdInit;
  QString VisMdCntrctAnnxIdInit;
  QString VisUslOperCdInit;
  bool IsVisMdInitRec;
  bool IsVisMdGetDSCharCd;
  bool IsVisMdCheckPrsDspUch;
  // [PrmUserPrsCs]
  QString PrsCsHistNmbPrefixInit;
  int PrsCsMdPrsSetIdInit;
  int PrsCsMdPrsSetIdOperInit;
  int PrsCsPrfBdIdInit;
  int PrsCsUslGrpIdInit;
  int PrsCsUslIdInit;
  int PrsCsTppCdInit;
  QString PrsCsDSUnCdInit;
  int PrsCsRsltObrIdInit;
  int PrsCsIshdZabIdInit;
  int PrsCsMdHlpFrmIdInit;
  QString PrsCsPodrCdJoinInit;
  QString PrsCsOperCdInit;
  bool IsPrsCsInitRec;
  int PrsCsFormTpId;
  // [PrmUserCntrct]
  QString CntrctAdminDescr;
  int CntrctUslPriceTpIdInit;
  int CntrctTppIdInit;
  int CntrctPKndIdInit;
  int CntrctPodrIdInit;
  int CntrctDoctSpcIdInit;
  bool IsCntrctInitRec;
  // [PrmUserMdExm]
  int MdExmDoctSpcIdInit;
  int MdExmTpIdInit;
  int MdExmUslIdInit;
  int MdExmPodrIdInit;
  int PrsSlTppCdInit;
  bool IsMdExmInitRec;
  // [PrmUserCDLStd]
  QDate CDLStdDtInit;
  int CDLStdDoctIdInit;
  int CDLStdMdSpcIdInit;
  // [PrmFree]
  int MdEdctnTpId;
  QString MdPrsSetIdSet;
  // [EMail] the mail program of the mass e-mail (a full path) and the
  // system's mail agent, which takes a message on its input (sendmail of
  // msmtp, postfix or exim).
  QString MailProgram;
  QString Sendmail;

  // Held in memory only: never written to a file nor to the log.
  QString Password;
};

class TPrmRequest {
public:
  TPrmRequest();  // both switches off, both dates today, both sets "-1"
  // A missing set key, a set longer than cMaxIdSetLen or one that is no list
  // of ids gives the empty set.
  void Load(const QString& fileName);
  void Save(const QString& fileName);  // the sets as they are, whole

  static constexpr int cMaxIdSetLen = 4096;

  bool IsPrmDtChecked;
  QDate DtBeg;
  QDate DtEnd;
  bool IsPrmTpPayChecked;
  QString TppIdSet;          // read back at most cMaxIdSetLen characters
  bool IsPrmRqstStatusChecked;
  QString RqstStatusIdSet;   // read back at most cMaxIdSetLen characters
};

class TAppVar {
public:
  TAppVar();

  // "Databases": the database list (emptied first, then sorted); "Inet": CheckVersion.
  void LoadSection(const QString& fileName, const QString& section);
  // Erases the section and writes it from the members; raises when the file
  // cannot be written.
  void SaveSection(const QString& fileName, const QString& section);

  bool CheckVersion = false;
  QStringList DataBaseNameLst;
  // The server part of the private connection's database path (before the
  // first ":"), set by the main window.
  QString ServerName;
};

// AppInit.ini of the installation: "../Common/AppInit.ini" beside the
// program's folder (the layout Bin + Common), else "../../Common/AppInit.ini"
// (a versioned install: <root>/<Version>/Bin and <root>/Common), found without
// regard to case; the first path when neither exists.
QString AppInitFileName();
// The same for the program folder binDir.
QString AppInitFileNameIn(const QString& binDir);

// The process's instances: created at start (TAppVar first), freed at the end.
extern TAppVar* gAppVar;
extern TPrivVar* gPrivVar;
