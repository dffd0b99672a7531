/*
 * Shows the items of one request with two detail grids, and gives back the profession and both set
 * ids of the row picked. The caller sets the request id and the current values first; showing the
 * form then opens the data on them and binds the columns. Ok overwrites the same three fields from
 * the current row, so the getters give the choice after an accepted close and the starting values
 * after a cancel. All data comes through a TDtMdRequestItm that the form creates for itself.
 */
#include "RequestItmSel.h"

#include "AppHandlers.h"
#include "DBGridEh.h"
#include "DMRequestItm.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "VarUtils.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QLabel* BoldLabel(QWidget* owner, const char* name) {
  auto* l = new QLabel(owner);
  l->setObjectName(QLatin1String(name));
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

using TColumns = std::vector<std::pair<QString, QString>>;
const TColumns cItmColumns = {{QStringLiteral("PRFS_CD"), QStringLiteral("Код профессии")},
                              {QStringLiteral("PRFS_NAME"), QStringLiteral("Наименование профессии")}};
const TColumns cEnvColumns = {{QStringLiteral("WRKENV_CD"), QStringLiteral("Код")},
                              {QStringLiteral("WRKENV_NAME"), QStringLiteral("Наименование")}};

TDBGridEh* NewGrid(QWidget* owner, const char* name, TDataSource* src) {
  auto* g = new TDBGridEh(owner);
  g->setObjectName(QLatin1String(name));
  g->SetReadOnly(true);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->SetDataSource(src);
  g->horizontalHeader()->setStretchLastSection(true);
  return g;
}

QGroupBox* Group(QWidget* owner, const QString& title, QWidget* content) {
  auto* box = new QGroupBox(title, owner);
  auto* lay = new QVBoxLayout(box);
  lay->addWidget(content);
  return box;
}

// Gives callers one form of "no value": whatever VarIsClear reports as clear becomes VarNull(),
// the value the constructor also starts the three fields with.
QVariant NullIfClear(const QVariant& v) { return VarIsClear(v) ? VarNull() : v; }
}  // namespace

// No query is opened here. That waits for FormShow, so the setters can be called between
// construction and showing.
TfrmRequestItmSel::TfrmRequestItmSel(QWidget* owner, TDtMdObj* dtMdObj)
    : TFormBase(owner), FPrfsCd(VarNull()), FFctHrmSetId(VarNull()), FWrkKndSetId(VarNull()) {
  setObjectName(QStringLiteral("frmRequestItmSel"));
  setWindowTitle(QStringLiteral("Выбор условий труда по данным заявки"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  DtMdObj = dtMdObj;
  FDm = new TDtMdRequestItm(this, dtMdObj);
  // The form makes these two sources itself and must delete them; the item grid uses FDm's own
  // dSrcRqstItm instead.
  FSrcFactHrm = new TDataSource(FDm->IBqryFactHrm);
  FSrcWorkKnd = new TDataSource(FDm->IBqryWorkKnd);

  auto* head = new QVBoxLayout;
  lblPrsDescr = BoldLabel(this, "lblPrsDescr");
  lblRqstDescr = BoldLabel(this, "lblRqstDescr");
  lblCntrctDescr = BoldLabel(this, "lblCntrctDescr");
  for (auto [text, label] : {std::pair{QStringLiteral("Пациент:"), lblPrsDescr},
                             std::pair{QStringLiteral("Заявка:"), lblRqstDescr},
                             std::pair{QStringLiteral("Договор:"), lblCntrctDescr}}) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(text, this));
    row->addWidget(label, 1);
    head->addLayout(row);
  }
  auto* prfs = new QWidget(this);
  auto* prfsLay = new QVBoxLayout(prfs);
  auto* findRow = new QHBoxLayout;
  edFind = new QLineEdit(prfs);
  edFind->setObjectName(QStringLiteral("edFind"));
  // Lets eventFilter see Enter in the search box before the dialog does.
  edFind->installEventFilter(this);
  btnFind = new QToolButton(prfs);
  btnFind->setText(QStringLiteral("Найти"));
  btnFind->setToolTip(QStringLiteral("Поиск с первой записи"));
  btnFindNext = new QToolButton(prfs);
  btnFindNext->setText(QStringLiteral("Далее"));
  btnFindNext->setToolTip(QStringLiteral("Продолжить поиск"));
  findRow->addWidget(new QLabel(QStringLiteral("Поиск:"), prfs));
  findRow->addWidget(edFind, 1);
  findRow->addWidget(btnFind);
  findRow->addWidget(btnFindNext);
  prfsLay->addLayout(findRow);
  dbgEhRqstItm = NewGrid(prfs, "dbgEhRqstItm", FDm->dSrcRqstItm);
  prfsLay->addWidget(dbgEhRqstItm);
  dbgEhFactHrm = NewGrid(this, "dbgEhFactHrm", FSrcFactHrm);
  dbgEhWorkKnd = NewGrid(this, "dbgEhWorkKnd", FSrcWorkKnd);

  btnOk = new QPushButton(QStringLiteral("Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {btnOk, btnCancel, btnHelp}) buttons->addWidget(b);
  auto* main = new QVBoxLayout(this);
  main->addLayout(head);
  main->addWidget(Group(this, QStringLiteral("Профессия"), prfs), 2);
  main->addWidget(Group(this, QStringLiteral("Фактор вредности"), dbgEhFactHrm), 1);
  main->addWidget(Group(this, QStringLiteral("Вид работ"), dbgEhWorkKnd), 1);
  main->addLayout(buttons);
  resize(884, 522);

  connect(edFind, &QLineEdit::textChanged, this, [this] { UpdateFind(); });
  connect(btnFind, &QToolButton::clicked, this, [this] { Find(true); });
  connect(btnFindNext, &QToolButton::clicked, this, [this] { Find(false); });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  // textChanged has not fired yet, so without this call both search buttons would start enabled
  // over an empty box.
  UpdateFind();
}

// The grids are child widgets and are destroyed later, by the base class destructor. They still
// exist while this body runs and would otherwise keep pointers to deleted sources.
TfrmRequestItmSel::~TfrmRequestItmSel() {
  FDm->IBqryRqstItm->Close();
  // The grids leave their sources before the sources go.
  for (TDBGridEh* g : {dbgEhRqstItm, dbgEhFactHrm, dbgEhWorkKnd}) g->SetDataSource(nullptr);
  delete FSrcFactHrm;
  delete FSrcWorkKnd;
}

void TfrmRequestItmSel::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored; opening the data again then would be needless.
  if (!event->spontaneous()) FormShow();
}

void TfrmRequestItmSel::FormShow() {
  // When the open fails the form stays on screen and the columns are left unbound. Both detail
  // grids share cEnvColumns, so both queries have to supply WRKENV_CD and WRKENV_NAME.
  if (!FDm->OpenRqstItm(FRqstId, FPrfsCd, FFctHrmSetId, FWrkKndSetId)) return;
  for (auto [g, columns] : {std::pair{dbgEhRqstItm, &cItmColumns}, std::pair{dbgEhFactHrm, &cEnvColumns},
                            std::pair{dbgEhWorkKnd, &cEnvColumns}})
    g->BindColumns(g->DataSource(), *columns);
}

void TfrmRequestItmSel::UpdateFind() {
  // Text of spaces alone counts as empty. Find repeats this test because Enter reaches it without
  // going through the buttons.
  const bool on = !edFind->text().trimmed().isEmpty();
  btnFind->setEnabled(on);
  btnFindNext->setEnabled(on);
}

void TfrmRequestItmSel::Find(bool fromFirst) {
  if (edFind->text().trimmed().isEmpty()) return;
  try {
    // Trimming serves only the emptiness test; the text itself is passed on as typed, with any
    // leading or trailing spaces.
    FDm->FindRqstItm(edFind->text(), fromFirst);
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

bool TfrmRequestItmSel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edFind && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Find(true);
      // Consumes the key. Passed on, Enter could press the dialog's default button and close the
      // form in the middle of a search.
      return true;
    }
  }
  return TFormBase::eventFilter(watched, event);
}

void TfrmRequestItmSel::btnOkClick() {
  try {
    TIBQuery* q = FDm->IBqryRqstItm;
    // With the query closed or empty there is no row to take, so the click does nothing: the form
    // stays open and the three fields keep their values.
    if (!q->Active() || q->IsEmpty()) return;
    FPrfsCd = NullIfClear(q->FieldByName(QStringLiteral("PRFS_CD"))->Value());
    FFctHrmSetId = NullIfClear(q->FieldByName(QStringLiteral("FCTHRMSET_ID"))->Value());
    FWrkKndSetId = NullIfClear(q->FieldByName(QStringLiteral("WRKKNDSET_ID"))->Value());
    // Reached only when all three fields were read; an exception goes to AppHandleException
    // instead and the form stays open.
    accept();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}
