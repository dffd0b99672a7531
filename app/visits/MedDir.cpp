/*
 * Configures the shared tree editor with its data module, captions and three columns, and adds one
 * action that fills the report file column from a lookup.
 */
#include "MedDir.h"

#include "DBGridEh.h"
#include "DMLookup.h"
#include "DMMedDir.h"
#include "DataSet.h"
#include "FormActions.h"
#include "IBQuery.h"
#include "LookupEh.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
const QString cRepFile = QStringLiteral("RPNM_FILE");
}

TfrmMedDir::TfrmMedDir(QWidget* owner)
    : TfrmRefLevelTree(owner, [](TIBDatabase* db) { return new TDtMdMedDir(nullptr, db); }, QStringLiteral("frmMedDir"),
                       QStringLiteral("Направление врача"), QStringLiteral("ОписаниеНаправления:"),
                       {{QStringLiteral("MDDIR_NAME"), QStringLiteral("Наименование")},
                        {cRepFile, QStringLiteral("ИмяФайлаОтчета")},
                        {QStringLiteral("MDDIR_GRP_IND"), QStringLiteral("ИндексГруппы")}}) {
  actLookup = NewRunAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return),
                           nullptr, [this] { actLookupExecute(); });
}

// Colours the report file column, the one actLookupExecute works on; ApplyColumns carries the
// setting over to the grid.
void TfrmMedDir::ModuleCreated() {
  TColumnEh& c = dbgTree->Column(cRepFile);
  c.Color = QColor(255, 255, 225);
  dbgTree->ApplyColumns();

}

void TfrmMedDir::actLookupExecute() {
  // Acts on the template column of the grid only.
  TField* f = dbgTree->SelectedField();
  // The shortcut also fires on other columns, where it must do nothing.
  if (!gDtMdLookup || !DtMd() || !f || f->FieldName() != cRepFile) return;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetRepNameLookupQry(keyIdx, caption);
  // The lookup gets the tree dataset and the field to fill, with the key index and caption that
  // GetRepNameLookupQry has just set.
  ShowLookupEhForField(DtMd()->IBDSTree, cRepFile, q, false, keyIdx, caption);
}
