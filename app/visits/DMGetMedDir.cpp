/*
 * Passes the ids of selected childless nodes to SaveRows; selecting a parent alone adds neither it
 * nor its children.
 */
#include "DMGetMedDir.h"

#include <QTreeWidget>

bool TDtMdGetMedDir::SaveVisMedMdDir(int visMdCd, QTreeWidget* tree) {
  std::vector<QVariantList> rows;
  for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::Selected); *it; ++it)
    if ((*it)->childCount() == 0) rows.push_back({(*it)->data(0, Qt::UserRole)});
  return SaveRows(visMdCd, QStringLiteral("VISMEDMDDIR"), {QStringLiteral("MDDIR_ID")}, rows);
}
