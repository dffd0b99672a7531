/*
 * Sets up the pattern form over the disease character query, keyed by DSCH_CD, with an outside
 * code and the dates of validity.
 */
#include "RefDSChar2.h"

#include "DMRef.h"
#include "IBQuery.h"

TfrmRefDSChar2::TfrmRefDSChar2(QWidget* owner) : TfrmRefPattern(owner) {
  SetOwnCaption(QStringLiteral("Характер заболевания"));
  UseGridOver(gDtMdRef->IBqryDSChar, QStringLiteral("DSCH_CD"));
  ShowColumns({{"DSCH_CD", "Код"},
               {"DSCH_NAME", "Наименование"},
               {"DSCH_CD_EXT", "Усл обознач"},
               {"DSCH_DT_BEG", "Дата нач"},
               {"DSCH_DT_END", "Дата кон"}});
}
