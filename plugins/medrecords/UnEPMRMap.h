#pragma once
// TEPMRMap: loads a structured record from the database, checks that the
// current user may save it, writes it back in one write transaction, and
// answers the small look-ups of the record editor.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <map>
#include <utility>
#include <vector>

class TAppProcObj;
class TDtMdObj;
class TDtMdQry;
class TEPMR;
class TEPMRDgns;
class TEPMRTpItm;
class TStringList;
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

  TEPMRTpItm* CurItm = nullptr;  // the item of the value chooser

private:
  void LoadTpFlags();
  void LoadHdr();
  void LoadHdrs();
  void LoadItms();
  void LoadItmValSet(TEPMRTpItm* itm);
  int GetRootItmId(int itmId);
  void LoadDgns();
  void LoadNPR();
  void LoadNPR46();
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

  TEPMR* FEPMR;
  TDtMdQry* FQry;
  TDtMdObj* FDtMdObj;
  TAppProcObj* FAppProcObj;
};
