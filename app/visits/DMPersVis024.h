#pragma once
// TDtMdPersVis024: one paediatric specialist visit of the 024 kind while its
// window is open: the VISITMED row with the anthropometry and the
// assessments of a preventive examination, and its lists (complaints, status
// praesens, directions, NPR indicators up to four years, NPR 4-6 norm and
// deviation rows, behaviour indicators, the visit's diagnoses).
//
// Every dataset reads in the module's own read-only read-committed
// transaction IBTransR; each saved row and each deletion is written and
// committed at once in a write transaction of its own (IBTransW). A save of
// the visit row copies every changed assessment to the patient's other
// visits at the same date and time in the same write; a failing save rolls
// back with those copies, shows the error and keeps the edited values pending.
//
// The evaluations (DMPersVis024Eval.cpp) compute the head-circumference
// class, somatotype, harmony, NPR group, NPR 4-6 evaluation, functional
// state and health group; every statement binds its values.
//
// The prints (DMPersVis024Rep.cpp) load a template of the child-care folder
// into frxRepSpec024 with the module's data links and answer its variables.
#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TClientDataSet;
class TDataSet;
class TDataSource;
class TDtMdObj;
class TField;
class TIBDataSet;
class TIBQuery;
class TIBSQL;
class TIBTransaction;
class TIBUpdateSQL;
class TfrxDBDataset;
class TfrxReport;

class TDtMdPersVis024 : public QObject {
public:
  TDtMdPersVis024(QObject* owner, TDtMdObj* dtMdObj);
  ~TDtMdPersVis024() override;  // commits what was posted or deleted
  TDtMdPersVis024(const TDtMdPersVis024&) = delete;
  TDtMdPersVis024& operator=(const TDtMdPersVis024&) = delete;

  // The visit row and its lists in IBTransR; an error is shown, false.
  bool OpenVisMed(int visMdCd);
  // Posts a pending edit (saving it), closes every dataset; false (shown)
  // when the save fails or a row is still unsaved.
  bool SaveAndClose();
  // No complaint and every status praesens description flagged as healthy chosen.
  bool IsPrsHealthy(int visMdCd);
  // The assessments the health group needs are present on the row; the first
  // missing one is shown, false.
  bool CheckGrpZdIndicators();
  // The BCG rule on the current row: true while the result is 4 ("Рубец").
  bool GetBcgSizeEnabled();
  bool BcgSizeEnabled() const { return FBcgSizeEnabled; }

  // Evaluations: each sets result Null first; true when it is usable.
  bool GetCrcHdId(const QString& sex, QVariant& result, double age, double circHead);
  bool GetSmtchId(const QString& sex, QVariant& result, double age, double weight, double height, double circChest);
  bool GetGrmnchId(const QString& sex, QVariant& result, double age, double weight, double height, double circChest);
  bool GetNprId(int visMdCd, QVariant& result, double age);
  bool GetNpr46Id(int visMdCd, QVariant& result);
  bool GetFstId(int visMdCd, QVariant& result);
  // The pattern of the stored assessments of the patient's visits at that
  // moment; a missing one is asked for in TfrmGrpZdPtnAdd and stored. False
  // on Cancel and on an error (shown).
  bool GetGrpZdId(int prsCd, QVariant& result, double age, const QDateTime& visDt);

  // Names by id; empty when no entry has it.
  void GetAnmnzName(const QVariant& id, QString& name);
  void GetRzstnName(const QVariant& id, QString& name);
  void GetFstName(const QVariant& id, QString& name);
  void GetNprName(const QVariant& id, QString& name);
  void GetNpr46Name(const QVariant& id, QString& name);
  void GetCrcHdName(const QVariant& id, QString& name);
  void GetGrmnchName(const QVariant& id, QString& name);
  void GetSmtchName(const QVariant& id, QString& name);

  // The state the window hands over (the prints read it).
  void SetVisMdCd(int value) { FVisMdCd = value; }
  void SetPrsCd(int value) { FPrsCd = value; }
  void SetPrsDescr(const QString& value) { FPrsDescr = value; }
  void SetDoctCd(int value) { FDoctCd = value; }
  void SetDtBeg(const QDate& value) { FDtBeg = value; }
  void SetDtEnd(const QDate& value) { FDtEnd = value; }
  void SetCauseAbsenceName(const QString& value) { FCauseAbsenceName = value; }
  void SetMdDirGrpInd(qint16 value) { FMdDirGrpInd = value; }
  int VisMdCd() const { return FVisMdCd; }
  qint16 MdDirGrpInd() const { return FMdDirGrpInd; }
  QDate DtBeg() const { return FDtBeg; }
  QDate DtEnd() const { return FDtEnd; }
  const QString& CauseAbsenceName() const { return FCauseAbsenceName; }

  // --- prints
  // The template of the child-care folder: the Report folder beside the
  // program's, "ChldRep/", the name.
  static QString ChldRepPath(const QString& fileName);
  // Shows the template with the module's data links; a missing file is
  // reported ("Файл отчета %s не найден") and nothing is shown: false.
  bool ShowTemplate(const QString& fileName);
  // The fixed prints: the visit, the preventive examination (with the NPR
  // 4-6 list open while printing), the age recommendations (open while
  // printing), the directions for tests and the four certificates (kind 1
  // "По причине" to 4 "На допуск в спортивную секцию").
  bool PrintVis();
  bool PrintPrfVis();
  bool PrintChldRecom();
  bool PrintMdDirR15();
  bool PrintInform(int kind);
  // Each direction of group 0 (or none) in turn, back on the row it started
  // on; the count shown.
  int PrintMdDirs();
  // Each group of FillMdDirRepGrp with its index set; the count shown.
  int PrintMdDirGrps();
  // The current direction's template; false when it has none or it is missing.
  bool PrintMdDir();
  // The groups (index > 0) of the visit's directions with their templates.
  void FillMdDirRepGrp(TClientDataSet* table, int visMdCd);
  // The values of the templates' variables; another name leaves value alone.
  void frxRepSpec024GetValue(const QString& varName, QVariant& value);
  TfrxReport* frxRepSpec024() const { return FRep.get(); }
  TIBQuery* IBqryVisMedNPR46() const { return FVisMedNpr46; }
  TIBQuery* IBqryChldRecom() const { return FChldRecom; }
  TClientDataSet* clDSRepGrp() const { return FRepGrp; }

  TIBTransaction* IBTransR() const { return FTransR; }
  TIBQuery* IBqryVisMed() const { return FVisMed; }
  TIBDataSet* IBDSVisMedCmpl() const { return FCmpl; }
  TIBDataSet* IBDSVisMedStPr() const { return FStPr; }
  TIBDataSet* IBDSVisMedMdDir() const { return FMdDir; }
  TIBDataSet* IBDSVisMedNPR() const { return FNpr; }
  TIBDataSet* IBDSVisMedNPR46Pos() const { return FNpr46Pos; }
  TIBDataSet* IBDSVisMedNPR46Neg() const { return FNpr46Neg; }
  TIBDataSet* IBDSVisMedPov() const { return FPov; }
  TIBQuery* IBqryVisDS() const { return FVisDS; }
  TDataSource* dSrcVisMed() const { return FVisMedSrc; }
  TDataSource* dSrcVisMedCmpl() const { return FCmplSrc; }
  TDataSource* dSrcVisMedStPr() const { return FStPrSrc; }
  TDataSource* dSrcVisMedMdDir() const { return FMdDirSrc; }
  TDataSource* dSrcVisMedNPR() const { return FNprSrc; }
  TDataSource* dSrcVisMedNPR46Pos() const { return FNpr46PosSrc; }
  TDataSource* dSrcVisMedNPR46Neg() const { return FNpr46NegSrc; }
  TDataSource* dSrcVisMedPov() const { return FPovSrc; }
  TDataSource* dSrcVisDS() const { return FVisDSSrc; }
  const QString& LastError() const { return FLastError; }

private:
  void BuildVisMed();
  void BuildDetails();
  TIBDataSet* NewDetail(const char* name, const QString& select, const QString& deleteSql, const QString& question,
                        const char* questionField);
  void VisMedAfterOpen(TDataSet* ds);
  void VisMedCalcFields(TDataSet* ds);
  void VisMedAfterPost();
  // Applies the pending row with its copies in a write transaction of its
  // own (IBTransW) and commits; a failure is rolled back and shown, false.
  bool ApplyVisMed();
  void VisMedUpdateRecord(TDataSet* ds);
  void CircHeadChange(TField* f);
  void ClassNameChange(TField* f, const char* nameField, const char* table, const char* idField);
  // The name of a class (head circumference, somatotype, harmony) by id; Null when none.
  QVariant ClassName(const char* table, const char* idField, const char* nameField, const QVariant& id);
  void BcgRsltChange(TField* f);
  void GrpZdCdValidate(TField* f);
  // Runs body; an exception is kept in LastError, shown, and gives false.
  bool Reported(const std::function<bool()>& body);
  // The name of a fixed enumeration of the look-up module by id.
  void EnumName(const char* table, const char* idField, const char* nameField, const QVariant& id, QString& name);
  // The first column of the first row of a select on IBqryTmp (Null when none).
  QVariant TmpValue(const QString& sql, const QVariantMap& params);
  // The zone of a measurement in one centile table; -1 when none holds it.
  int CentileZone(int table, const QString& sex, double age, double value);
  // The zones of weight, height and chest circumference; false when one is missing.
  bool AnthropZones(const QString& sex, double age, double weight, double height, double circChest, int zones[3]);
  // The first id of a class table whose range holds the number; Null when none.
  QVariant ClassByRange(const char* table, const char* idField, const char* begField, const char* endField, int value);
  bool GrpZdIdPattern(int prsCd, QVariant& result, double age, const QDateTime& visDt);
  void BuildReport();
  // A template a user named (a direction's RPNM_FILE): a plain name in the
  // folder, shown; an empty name or, when quiet, a missing file is skipped
  // without a message.
  bool ShowUserTemplate(const QString& fileName, bool quietMissing);
  // Shows the template with the common links and extra (may be null).
  bool ShowWithLinks(const QString& fileName, TfrxDBDataset* extra);
  // The same with the print-only query opened on the value and its link, closed after.
  bool ShowWithQuery(const QString& fileName, TIBQuery* query, const QString& param, const QVariant& value,
                     TfrxDBDataset* link);
  QString StatusPraesensText();
  QString MdDirGrpText(bool name);
  QString DoctDescr();

  TDtMdObj* FDtMdObj;
  QString FLastError;
  qint16 FMdDirGrpInd = -1;
  QString FCauseAbsenceName;
  QDate FDtEnd, FDtBeg;
  bool FBcgSizeEnabled = false;
  int FVisMdCd = -1;
  QString FPrsDescr;
  int FPrsCd = -1;
  int FDoctCd = -1;
  QVariant FGrpZdId;

  TIBTransaction* FTransR;
  TIBTransaction* FTransW;
  TIBQuery* FVisMed;
  TIBUpdateSQL* FVisMedUpd;
  TIBDataSet *FCmpl, *FStPr, *FMdDir, *FNpr, *FNpr46Pos, *FNpr46Neg, *FPov;
  TIBQuery* FVisDS;
  TIBQuery *FTmp, *FEpicrDpzn;
  TIBSQL* FSqlTmp;
  std::unique_ptr<TfrxReport> FRep;
  std::vector<std::unique_ptr<TfrxDBDataset>> FRepLinks;  // the common links
  std::unique_ptr<TfrxDBDataset> FRepNpr46, FRepChldRecom;
  TIBQuery *FVisMedNpr46, *FChldRecom;
  TClientDataSet* FRepGrp;
  TDataSource *FVisMedSrc, *FCmplSrc, *FStPrSrc, *FMdDirSrc, *FNprSrc, *FNpr46PosSrc, *FNpr46NegSrc, *FPovSrc,
      *FVisDSSrc;
};
