/*
 * Flattens the checked norms and deviations of the groups into numbered rows and saves them
 * against the rows noted before.
 */
#include "DMGetPkzNPR46.h"

namespace {
const QStringList cNPR46Columns{QStringLiteral("VISMDNPR46_N_REC"), QStringLiteral("PKZNPR46GR_CD"),
                                QStringLiteral("PKZNPR46POS_ID"), QStringLiteral("PKZNPR46NEG_ID")};
}  // namespace

void TDtMdGetPkzNPR46::NoteVisMedNPR46(int visMdCd) { NoteVisitRows(visMdCd, QStringLiteral("VISMEDNPR46"), cNPR46Columns); }

bool TDtMdGetPkzNPR46::SaveVisMedNPR46(int visMdCd, const std::vector<TPkzNPR46Gr>& groups) {
  std::vector<QVariantList> rows;
  int nRec = 0;
  // Group 1 with norms 5 and 6 and deviation 9 checked gives (1, 1, 5, Null), (2, 1, 6, Null), (3,
  // 1, Null, 9).
  for (const TPkzNPR46Gr& g : groups) {
    for (const TPkzNPR46& p : g.Pos)
      if (p.Checked) rows.push_back({++nRec, g.Cd, p.Id, QVariant()});
    for (const TPkzNPR46& n : g.Neg)
      if (n.Checked) rows.push_back({++nRec, g.Cd, QVariant(), n.Id});
  }
  return SaveRows(visMdCd, QStringLiteral("VISMEDNPR46"), cNPR46Columns, rows, true);
}
