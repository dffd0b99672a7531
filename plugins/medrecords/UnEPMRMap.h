#pragma once
// TEPMRMap: loads a structured record from the database, checks that the
// current user may save it, writes it back in one write transaction, and
// answers the small look-ups of the record editor.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "ListDiff.h"
#include <map>
#include <utility>
#include <vector>

class TAppProcObj;
class TDtMdObj;
class TDtMdQry;
class TEPMR;
class TEPMRDgns;
class TEPMRTpItm;
class TGraphPoint;
class TPkzNPR;
class TStringList;
template <class T>
class TEPMROwnedLst;
class TfrmPrmEPMRTpItmVal;
class QTreeWidget;
class QTreeWidgetItem;

class TEPMRMap {
public:
  TEPMRMap(TDtMdObj* dtMdObj, TEPMR* epmr);
  ~TEPMRMap();
  TEPMRMap(const TEPMRMap&) = delete;
  TEPMRMap& operator=(const TEPMRMap&) = delete;

  TEPMR* EPMR() const { return FEPMR; }

  // Template flags, main row, headers, items, diagnoses and (preventive
  // templates only) the development indicators; the first failure ends it.
  bool LoadEPMR(QString& message);
  // Flags the template's fixed fields as used; errors to the host's handler.
  void LoadTpFixFields();
  // Staff set given and, for a stored record, made by the current user;
  // shows its own message.
  bool CheckCanSave();
  // Writes the record and its details in one write transaction; shows its
  // error itself. id takes the generated key of a new record at once.
  bool Save(int& id);
  bool SaveDgns(int epmrId, QString& message);
  void ClearItms();

  void GetTpName(int tpId, QString& name);
  void FillOptValLst(int tpId, TStringList* list);
  int GetVisMdPrsSetId(int visMdCd);
  void GetVisUslGrpId(int visMdCd, QVariant& uslGrpId);
  bool GetPrsUslMdPrsSetId(int prsUslId, int& mdPrsSetId, QString& message);
  bool GetPrsUslPodrCd(int prsUslId, QString& podrCd, QString& message);
  void GetPrsScStText(int prsId, QString& text, const QDate& date);
  void GetCurUserName(QString& text);
  void GetLpuName(int lpuId, QString& text);
  void FillPriorEPMRLst(int prsId, TStringList* list, const QDateTime& date);
  void FillVisDgnsLst(int visMdCd, TStringList* list);
  void LoadItmValFromEPMR(int srcEPMRId, TEPMRTpItm* itm);
  // The item's chosen values replaced by those of the source record.
  void LoadItmValSetFromEPMR(int srcEPMRId, TEPMRTpItm* itm);

  // Item values and descriptions (no database writes).
  void FillDefaultValIds(int itmId, const QVariant& ovId, TStringList* list);
  void GetItmTxtDefault(int itmId, const QVariant& ovId, QString& text);
  void GetValSetText(int itmId, const QVariant& ovId, QString& text, const TStringList* chosenIds);
  void GetItmValText(int itmId, const QVariant& ovId, QString& text, const TStringList* chosenIds);
  // The value chooser over the item's values; on "Ок" the item's chosen
  // values are replaced and text holds their text with the chooser's text.
  bool ChooseItmVal(TEPMRTpItm* itm, const QVariant& ovId, QString& text);
  void FillValRoots(TfrmPrmEPMRTpItmVal* chooser, QTreeWidget* tree);
  void ExpandValNode(TfrmPrmEPMRTpItmVal* chooser, QTreeWidget* tree, QTreeWidgetItem* node);
  // Frees the TNodeData of every node below node.
  static void FreeNodeData(QTreeWidgetItem* node);
  bool BuildItmDescr(TEPMRTpItm* itm, QString& message);
  bool BuildItmDescrs(QString& message);
  void ClearItmTexts();
  void GetSdsBandNames(QString& heightBand, QString& bmiBand, QString& headBand);

  // --- Child development (UnEPMRMapDevel).
  // The lists the development dialogs show, given before the fills.
  void SetNPRGrLst(TStringList* list) { FNPRGrLst = list; }
  void SetNPRIndLst(TStringList* list) { FNPRIndLst = list; }
  void SetNPR46GrLst(TStringList* list) { FNPR46GrLst = list; }
  void SetNPR46PosLst(TStringList* list) { FNPR46PosLst = list; }
  void SetNPR46NegLst(TStringList* list) { FNPR46NegLst = list; }
  // Under four: the groups with an indicator at the patient's age or the
  // greatest age below it ("(%s) %s", owned TPkzNPR objects holding the
  // group's chosen indicator), the record's chosen ones put back, else
  // those of exactly the age proposed.
  void FillNPRGroups();
  // The indicators of the group (TPkzNPR objects, owned); index of the
  // group's chosen one, -1 when none.
  void FillNPRInds(const TPkzNPR* group, int& index);
  // The estimate under four (Null when no rule holds) from the record's
  // chosen indicators; the two refusals show their message and give false.
  bool CalcNPR(QVariant& npr, double ageExt);
  // Four to six: every group (objects TObjVar of the code); one side's
  // indicators at the patient's whole years (TObjVar of the id), checked
  // (TObjVar::Flag) when the record's list holds it on that side.
  void FillNPR46Groups();
  void FillNPR46Inds(int grCd, bool positive);
  bool CalcNPR46(QVariant& npr46);
  // The name of the estimate that fits the patient's age (empty above 6).
  void GetNPRDescr(QString& text);
  static QString NPRName(const QVariant& npr);
  static QString NPR46Name(const QVariant& npr46);
  // The SDS of the measure from the row of the kind's table (0 height by
  // day, 1 by month, 2 BMI by day, 3 by month, 4 head by day) for the sex
  // ("М"/"Ж") and the age; a missing row shows its message: false.
  bool GetSDS(int kind, const QString& sex, double& sds, double measure, int age);
  // One SD line (0 = -4SD ... 4 = 0 ... 8 = +4SD) of the kind's table for
  // the sex, in age order; a database error goes to the handler.
  void FillGraphLine(int kind, const QString& sex, TEPMROwnedLst<TGraphPoint>& points, int line);
  // The score of x between the lines of one row (nine or seven values,
  // ascending): clamped to the outer lines, linear between two, the line's
  // own score where two neighbours are equal; never NaN.
  static double SDSFromLines(const std::vector<double>& lines, double x);

  TEPMRTpItm* CurItm = nullptr;  // the item of the value chooser

private:
  void LoadTpFlags();
  void LoadHdr();
  void LoadHdrs();
  void LoadItms();
  void LoadItmValSet(TEPMRTpItm* itm, int epmrId);
  int GetRootItmId(int itmId);
  void LoadDgns();
  void LoadNPR();
  void LoadNPR46();
  // The rows of the record's lists and its row as stored now (on the write
  // transaction while saving): a save writes only what changed since, each row
  // checked against this reading.
  void NoteRead(int epmrId, bool onWrite);
  struct TRead {
    std::vector<TListRow> FixFields, IndVals, IndValSets, Npr, Npr46;
    std::map<int, TListRow> Dgns;             // by VISDS_ID: (VISDS_ID): (DSUN_CD, DSCH_CD, DSTP_CD)
    std::map<int, QByteArray> Files;          // the items whose value holds a file, with it as read
    std::vector<std::pair<QString, QVariant>> Hdr, HdrStored;  // the record row: as the save writes it, as stored
    // The visit's result and the service's record link as stored, for the visit and the service read.
    int RsltVisMdId = -1, LinkPrsUslId = -1;
    QVariant VisRslt, PrsUslEpmr;
  };
  // The value a column of another table had when read (read now when its row was not).
  QVariant ReadOrStored(int rowId, int readId, const QVariant& read, const QString& sql);
  TRead FRead;
  const TListRow& DgnsRead(int visDsId) const;
  // The item-set filter ("" when all items are taken).
  // GetValSetText raising its errors.
  void GetValSetTextIn(int itmId, const QVariant& ovId, QString& text, const TStringList* chosenIds);
  // The values below parent (top values for Null) as nodes under node (the
  // tree's top for nullptr).
  void AddValNodes(QTreeWidget* tree, QTreeWidgetItem* node, const QVariant& parent);
  // The current item's values read at once by FillValRoots, by parent id
  // (-1 for the top): the chooser expands the whole tree on its show.
  struct TValRow {
    int Id;
    QString Name;
    short Lev;
  };
  std::map<int, std::vector<TValRow>> FValRows;
  QString ItmIdFilter(const QString& column) const;
  // The diagnoses' statements in the caller's write transaction; the new
  // rows' ids are returned for the list.
  bool WriteDgns(int epmrId, std::vector<std::pair<TEPMRDgns*, int>>& newIds, QString& message);

  TStringList* FNPRGrLst = nullptr;
  TStringList* FNPRIndLst = nullptr;
  TStringList* FNPR46GrLst = nullptr;
  TStringList* FNPR46PosLst = nullptr;
  TStringList* FNPR46NegLst = nullptr;
  TEPMR* FEPMR;
  TDtMdQry* FQry;
  TDtMdObj* FDtMdObj;
  TAppProcObj* FAppProcObj;
};
