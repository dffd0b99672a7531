/*
 * Describes the table of medical care kinds in one row (dataset, key, columns, window size, red
 * for ended records) and passes it to TfrmRefClassifier, whose constructor receives nothing else.
 */
#include "RefMedHlpTp.h"

#include "DMRef.h"
#include "IBQuery.h"

namespace {
TRefClassifierRow RefMedHlpTpRow() {
  TRefClassifierRow r;
  r.Caption = QStringLiteral("Вид медицинской помощи");
  // gDtMdRef must exist before this window is created.
  r.DataSet = gDtMdRef->IBqryMedHlpTp;
  r.KeyField = QStringLiteral("MDHLPTP_ID");
  r.Columns = {{"MDHLPTP_ID", "Код"},
               {"MDHLPTP_NAME", "Наименование"},
               {"MDHLPTP_DT_BEG", "Дата нач"},
               {"MDHLPTP_DT_END", "Дата кон"}};
  r.ClientSize = QSize(784, 452);
  r.EndField = QStringLiteral("MDHLPTP_DT_END");
  r.EndColor = QColor(255, 0, 0);
  return r;
}
}  // namespace

TfrmRefMedHlpTp::TfrmRefMedHlpTp(QWidget* owner) : TfrmRefClassifier(owner, RefMedHlpTpRow()) {}
