/*
 * Turns the checked entries of a list into one-column rows for SaveRows; none checked gives an
 * empty set.
 */
#include "DMGetComplaint.h"

#include "CheckListBox.h"

bool TDtMdGetComplaint::SaveVisMedCmpl(int visMdCd, TCheckListBox* list) {
  std::vector<QVariantList> rows;
  for (int i = 0; i < list->Count(); ++i)
    if (list->Checked(i)) rows.push_back({list->item(i)->data(Qt::UserRole)});
  return SaveRows(visMdCd, QStringLiteral("VISMEDCMPL"), {QStringLiteral("CMPL_ID")}, rows);
}
