/*
 * Lets the user pick one row from a dataset of free number ranges that the caller supplies.
 * SetHoles must run before the dialog is executed; the choice isn't copied anywhere but stays the
 * dataset's current row, which the caller reads after acceptance.
 */
#include "DocNmbHole.h"

#include "DBGridEh.h"
#include "DataSet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmDocNmbHole::TfrmDocNmbHole(QWidget* owner) : TFormBase(owner), FSource(new TDataSource()) {
  setObjectName(QStringLiteral("frmDocNmbHole"));
  setWindowTitle(QStringLiteral("Инициализация номера документа"));
  SetPosition(TFormPosition::poScreenCenter);
  setFixedSize(400, 247);
  auto* layout = new QVBoxLayout(this);
  dbgEhHole = new TDBGridEh(this);
  dbgEhHole->setObjectName(QStringLiteral("dbgEhHole"));
  dbgEhHole->SetReadOnly(true);
  dbgEhHole->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgEhHole->Column(QStringLiteral("NMB_BEG")).Title = QStringLiteral("Начальное значение");
  dbgEhHole->Column(QStringLiteral("CNT")).Title = QStringLiteral("Количество свободных номеров");
  layout->addWidget(dbgEhHole, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // A double click on a row accepts the dialog just as the OK button does.
  connect(dbgEhHole, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
}

// The grid lets go of the source before the source is deleted here; the dataset itself belongs to
// the caller and is only detached.
TfrmDocNmbHole::~TfrmDocNmbHole() {
  dbgEhHole->SetDataSource(nullptr);
  FSource->SetDataSet(nullptr);
  delete FSource;
}

void TfrmDocNmbHole::SetHoles(TDataSet* holes) {
  // Each column as wide as its title, so both show whole in the fixed width.
  const QHeaderView* header = dbgEhHole->horizontalHeader();
  // Header margins on both sides plus 2 spare pixels: with a margin of 4, a title 150 pixels wide
  // gives 150 + 2 * 4 + 2 = 160.
  const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
  for (const char* field : {"NMB_BEG", "CNT"}) {
    TColumnEh& col = dbgEhHole->Column(QLatin1String(field));
    col.Width = header->fontMetrics().horizontalAdvance(col.Title) + margins;
  }
  FSource->SetDataSet(holes);
  dbgEhHole->SetDataSource(FSource);
  // Applied last, when the widths are set and the dataset's fields can be reached through the
  // source.
  dbgEhHole->ApplyColumns();
}
