/*
 * Builds the direction tree from flat rows, selects the nodes stored for the visit and hands the
 * tree to the data module to save. The selection itself is the answer; there are no check boxes.
 */
#include "GetMedDir.h"

#include "DMGetMedDir.h"
#include "DMObj.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

TfrmGetMedDir::TfrmGetMedDir(QWidget* owner) : TfrmGetVisSet(owner) {
  setObjectName(QStringLiteral("frmGetMedDir"));
  setWindowTitle(QStringLiteral("Направление врача"));
  trvMedDir = new QTreeWidget(this);
  trvMedDir->setObjectName(QStringLiteral("trvMedDir"));
  trvMedDir->setHeaderHidden(true);
  // In this mode a click toggles one node and leaves the others selected, without Ctrl.
  trvMedDir->setSelectionMode(QAbstractItemView::MultiSelection);
  trvMedDir->setSelectionBehavior(QAbstractItemView::SelectRows);
  trvMedDir->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Body()->addWidget(trvMedDir, 1);
  resize(480, 420);
}

TDtMdGetMedDir* TfrmGetMedDir::DtMd() {
  if (!FDm) FDm = new TDtMdGetMedDir(this, DtMdObj ? DtMdObj->Database() : nullptr);
  return FDm;
}

void TfrmGetMedDir::Load() {
  // The rows come level by level, so a parent is always there before its children.
  std::map<int, QTreeWidgetItem*> byId;
  for (const QVariantList& r : DtMd()->Rows(QStringLiteral(
           "SELECT MdDirCh.MDDIR_ID, MdDirCh.MDDIR_ID_PAR, MdDir.MDDIR_NAME, MdDirCh.MDDIR_LEV, MdDir.RPNM_FILE "
           "FROM GET_MDDIR_CHILD(-1) MdDirCh INNER JOIN MEDDIR MdDir ON (MdDir.MDDIR_ID = MdDirCh.MDDIR_ID) "
           "ORDER BY MdDirCh.MDDIR_LEV, MdDir.MDDIR_NAME"))) {
    // A row whose parent id is not in the map becomes a top-level node: with 5 read first, a row
    // (8, parent 5) goes under it. Without the order by level, a child read before its parent
    // would end up at the top.
    const auto par = byId.find(r.value(1).toInt());
    auto* item = par == byId.end() ? new QTreeWidgetItem(trvMedDir) : new QTreeWidgetItem(par->second);
    item->setText(0, r.value(2).toString());
    item->setData(0, Qt::UserRole, r.value(0));
    byId[r.value(0).toInt()] = item;
  }
  // Expands the nodes that exist now, so it has to follow the loop that adds them.
  trvMedDir->expandAll();
  DtMd()->NoteVisitRows(VisMdCd, QStringLiteral("VISMEDMDDIR"), {QStringLiteral("MDDIR_ID")});
  for (const QVariantList& r : DtMd()->Rows(QStringLiteral("SELECT MDDIR_ID FROM VISMEDMDDIR WHERE VISMD_CD = :VISMD_CD"),
                                            {{QStringLiteral("VISMD_CD"), VisMdCd}}))
    if (const auto it = byId.find(r.value(0).toInt()); it != byId.end()) it->second->setSelected(true);
}

bool TfrmGetMedDir::Save() { return DtMd()->SaveVisMedMdDir(VisMdCd, trvMedDir); }

void TfrmGetMedDir::Clear() { trvMedDir->clear(); }
