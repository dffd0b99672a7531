#include "DMGetPkzPov.h"

#include <QListWidget>

bool TDtMdGetPkzPov::SaveVisMedPov(int visMdCd, QListWidget* groups) {
  std::vector<QVariantList> rows;
  for (int i = 0; i < groups->count(); ++i) {
    const QListWidgetItem* g = groups->item(i);
    const QVariant pos = g->data(cRolePos), neg = g->data(cRoleNeg);
    if (pos.isValid() || neg.isValid()) rows.push_back({g->data(cRoleGrId), pos, neg});
  }
  // One row per group, keyed by it: a changed choice updates the group's row (its other columns
  // stay); a group another user chose meanwhile refuses the save.
  return SaveRows(visMdCd, QStringLiteral("VISMEDPOV"),
                  {QStringLiteral("PKZPOVGR_ID"), QStringLiteral("PKZPOVPOS_ID"), QStringLiteral("PKZPOVNEG_ID")}, rows, true);
}
