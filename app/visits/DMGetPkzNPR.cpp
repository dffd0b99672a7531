/*
 * Passes SaveRows one row for each group entry with a valid chosen value; the others add nothing.
 */
#include "DMGetPkzNPR.h"

#include <QListWidget>

bool TDtMdGetPkzNPR::SaveVisMedNPR(int visMdCd, QListWidget* groups) {
  std::vector<QVariantList> rows;
  for (int i = 0; i < groups->count(); ++i)
    if (const QVariant chosen = groups->item(i)->data(cRoleChosen); chosen.isValid()) rows.push_back({chosen});
  return SaveRows(visMdCd, QStringLiteral("VISMEDNPR"), {QStringLiteral("PKZNPR_ID")}, rows);
}
