#pragma once
// TDtMdEPMRTpEdt: the data of the template editor: the template row as a
// cached-update dataset with its header holder and the fixed-field
// catalogue, the items, specialities and option variants of the template,
// and the whole-template work: saving (with the copy of a source template
// at a copy's first save), moving and reordering items, and deleting a
// template that no record uses.
#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

#include "ListDiff.h"

class QTreeWidget;
class QTreeWidgetItem;
class TClientDataSet;
class TDtMdObj;
class TDtMdQry;
class TEPMRTp;
class TEPMRTpFixFieldLst;
class TIBQuery;
class TStringList;

class TDtMdEPMRTpEdt : public QObject {
public:
  // fixFields: the catalogue of the window (not owned), whose Checked flags
  // stand for the template's fixed fields.
  TDtMdEPMRTpEdt(QObject* owner, TDtMdObj* dtMdObj, TEPMRTpFixFieldLst* fixFields);
  ~TDtMdEPMRTpEdt() override;

  // Opens the row of srcId into the holder and, for a new template (dstId
  // -1), a new row from it; loads the lists of srcId and its fixed fields.
  // A source key without a row fails. Errors are shown; false.
  bool Open(int srcId, int dstId);
  // The controls into the holder and the catalogue, then the check of the
  // fixed fields a preventive template needs; raises its message.
  void StoreHeader(const QString& name, int grpId, const QVariant& dtBeg, const QVariant& dtEnd, bool profExam,
                   const std::vector<bool>& checked);
  // Writes the holder into the row and applies it with the fixed fields
  // (a copy's first save also copies the source's variants and items).
  // Errors are shown; false.
  bool Save();

  // Moves the items (in selection order) under target (Null: the root) at
  // level targetLev + 1, each after the target's children. A move under the
  // item itself or one of its descendants is refused. Errors go to the
  // application's handler; false.
  bool MoveItems(const std::vector<int>& itemIds, const QVariant& target, int targetLev);
  struct TSibling {
    int Id;
    int NRec;
    QString Name;
  };
  // The item and its siblings by order number.
  std::vector<TSibling> GetSiblings(int itemId);
  // Order numbers 1..n in the new order (through negative numbers, so they
  // stay unique at every moment), sort texts rebuilt.
  bool Renumber(const std::vector<TSibling>& order);

  // "Текущий шаблон используется в ЭПМЗ для пациентов: %s" when records use
  // the template (shown); true when none does.
  bool CheckUsage(int tpId);
  // Every row of an unused template, its specialities with it.
  bool DeleteTemplate(int tpId);

  // Re-reads the item tree (every node expanded, or collapsed) and locates
  // the item (when not -1).
  void RefreshItems(int itemId, bool expanded = true);
  // The nodes of the move target tree: the template's root items (node
  // null) or the node's children, by display name, each with key and level.
  void FillMoveNodes(QTreeWidget* tree, QTreeWidgetItem* node);
  // The key of the edited template, -1 until it has one.
  int TemplateId() const;
  void RefreshOptVals();
  void RefreshMdSpcs();

  TDtMdObj* DtMdObj;
  TDtMdQry* Qry;
  TEPMRTp* EPMRTp;  // the header holder
  TEPMRTpFixFieldLst* FixFieldLst;
  TStringList* EPMRIndTpLst;
  int SrcId = -1;
  int DstId = -1;
  TIBQuery* IBqryEPMRTpEdt;
  TIBQuery* IBqryEPMRTpItm;  // reads the tree table
  TClientDataSet* mtEhEPMRTpItm;
  TIBQuery* IBqryEPMRTpOptVal;
  TIBQuery* IBqryEPMRTpMdSpc;

private:
  // The update handler of the row: the fixed fields after a write, the copy
  // after a copy's insert, the whole template before a delete.
  void UpdateRecord(int kind);
  // The checked fixed fields as rows of the template's list.
  std::vector<TListRow> CheckedFixFields(int tpId) const;
  void WriteFixFields(int tpId);
  std::vector<TListRow> FFixFieldsRead;     // as read by Open, then as the last save wrote them
  std::vector<TListRow> FFixFieldsWritten;  // by the save under way
  QString KindName(const QVariant& kind) const;
};
