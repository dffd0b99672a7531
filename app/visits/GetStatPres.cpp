/*
 * Shows three linked grids over the three datasets of one data module, which is created on first
 * use. Ticks live in the datasets and not in the grids: Space passes through the event filter to
 * ToggleRow, which changes the data and repaints. The text box is a snapshot, renewed by loading,
 * by btnHealthyClick and by btnPreviewClick. Save hands the visit code back to the same module, so
 * Load must have run for that visit first.
 */
#include "GetStatPres.h"

#include "ClientDataSet.h"
#include "DBGridEh.h"
#include "DMGetStatPres.h"
#include "DMObj.h"
#include "DataSet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGetStatPres::TfrmGetStatPres(QWidget* owner) : TfrmGetVisSet(owner) {
  setObjectName(QStringLiteral("frmGetStatPres"));
  setWindowTitle(QStringLiteral("Status Preasens"));
  auto* grids = new QHBoxLayout();
  for (int i = 0; i < 3; ++i) {
    dSrcStatPres[i] = new TDataSource;
    dbgStatPres[i] = new TDBGridEh(this);
    dbgStatPres[i]->setObjectName(QStringLiteral("dbgStatPres%1").arg(i + 1));
    dbgStatPres[i]->installEventFilter(this);
    grids->addWidget(dbgStatPres[i]);
  }
  Body()->addLayout(grids, 1);
  memStatPres = new QPlainTextEdit(this);
  memStatPres->setObjectName(QStringLiteral("memStatPres"));
  memStatPres->setReadOnly(true);
  memStatPres->setMaximumHeight(120);
  Body()->addWidget(memStatPres);
  auto* row = new QHBoxLayout();
  btnHealthy = new QPushButton(QStringLiteral("Здоров"), this);
  btnHealthy->setToolTip(QStringLiteral("Status Preasens здорового ребенка"));
  btnPreview = new QPushButton(QStringLiteral("Просмотр"), this);
  btnPreview->setToolTip(QStringLiteral("Предварительный просмотр выбранных элементов"));
  row->addWidget(btnHealthy);
  row->addWidget(btnPreview);
  row->addStretch(1);
  Body()->addLayout(row);
  connect(btnHealthy, &QPushButton::clicked, this, [this] { RunClick([this] { btnHealthyClick(); }); });
  connect(btnPreview, &QPushButton::clicked, this, [this] { RunClick([this] { btnPreviewClick(); }); });
  resize(900, 520);
}

// The grids are child widgets and are destroyed only after this body, so each is detached from its
// source before the source is deleted.
TfrmGetStatPres::~TfrmGetStatPres() {
  for (int i = 0; i < 3; ++i) {
    dbgStatPres[i]->SetDataSource(nullptr);
    dSrcStatPres[i]->SetDataSet(nullptr);
    delete dSrcStatPres[i];
  }
}

TDtMdGetStatPres* TfrmGetStatPres::DtMd() {
  if (!FDm) {
    FDm = new TDtMdGetStatPres(this, DtMdObj ? DtMdObj->Database() : nullptr);
    for (int i = 0; i < 3; ++i) {
      dSrcStatPres[i]->SetDataSet(FDm->clDSStatPres[i]);
      dbgStatPres[i]->BindColumns(dSrcStatPres[i], {{QStringLiteral("STPR_CHECKED"), QString()},
                                                    {QStringLiteral("STPR_NAME"), QString()}});
      TColumnEh& check = dbgStatPres[i]->Column(QStringLiteral("STPR_CHECKED"));
      check.CheckBox = true;
      check.CheckedValue = true;
      check.UncheckedValue = false;
      // The tick column is read-only in the grid, so a tick changes through ToggleRow alone and
      // the module can carry out the whole change.
      check.ReadOnly = true;
      check.Width = 18;
      TColumnEh& name = dbgStatPres[i]->Column(QStringLiteral("STPR_NAME"));
      name.ReadOnly = true;
      name.Width = 220;
      dbgStatPres[i]->ApplyColumns();
      dbgStatPres[i]->horizontalHeader()->hide();
      // A row with something ticked below it is drawn bold.
      dbgStatPres[i]->OnGetCellParams = [](TDBGridEh* grid, int row, TField* field, TDBGridEh::TCellParams& p) {
        TDataSet* ds = grid->DataSet();
        // RowValue reads the row being drawn; the dataset's current row would give every line the
        // same weight.
        if (field && field->FieldName() == u"STPR_NAME" &&
            ds->RowValue(row, ds->FieldByName(QStringLiteral("STPR_CHLD_CHECKED"))->Index()).toBool())
          p.Font.setBold(true);
      };
    }
    // Moving in the second grid can leave the third without rows, so its enabled state is worked
    // out again at each data change there.
    dSrcStatPres[1]->OnDataChange = [this](TDataSource*, TField*) { UpdateThirdGrid(); };
  }
  return FDm;
}

void TfrmGetStatPres::UpdateThirdGrid() { dbgStatPres[2]->setEnabled(FDm && !FDm->clDSStatPres[2]->IsEmpty()); }

void TfrmGetStatPres::Load() {
  DtMd()->LoadVisit(VisMdCd);
  UpdateThirdGrid();
  btnPreviewClick();
  dbgStatPres[0]->setFocus();
}

void TfrmGetStatPres::btnHealthyClick() {
  DtMd()->LoadHealthy();
  UpdateThirdGrid();
  btnPreviewClick();
}

// ToggleRow does not come here: after a tick the text keeps its old lines until the next preview.
void TfrmGetStatPres::btnPreviewClick() { memStatPres->setPlainText(DtMd()->GetCheckedText().join(QLatin1Char('\n'))); }

void TfrmGetStatPres::ToggleRow(int level) {
  DtMd()->Toggle(level);
  // All three grids are repainted, because a tick on one level can change the bold names on the
  // levels above it.
  for (TDBGridEh* g : dbgStatPres) g->viewport()->update();
}

bool TfrmGetStatPres::Save() { return DtMd()->SaveVisMedStPr(VisMdCd); }

bool TfrmGetStatPres::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
    for (int i = 0; i < 3; ++i)
      if (watched == dbgStatPres[i]) {
        RunClick([this, i] { ToggleRow(i); });
        // Returning true ends the key press here, so the grid does not handle Space a second time.
        return true;
      }
  return TfrmGetVisSet::eventFilter(watched, event);
}
