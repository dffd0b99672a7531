/*
 * Lets the user pick, row by row, which payments one service kind of a certificate covers, and
 * edits the certificate itself while the dialog is open. SetPersCertifPay and SetUslTpId must be
 * called before the first show, because that show saves the kind's items, fills the list and
 * rebuilds the certificate from the ticks. After that a click, Space or OK runs the same rebuild:
 * drop the kind's items, then add one for each ticked row. The total is read back from the
 * certificate, and reject puts the saved items back.
 */
#include "PrmPersCertifPayItm.h"

#include "DMLookup.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "UnPersCertifPay.h"
#include "UnPersCertifPayItm.h"
#include "VarUtils.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column titles and designed widths; the first column holds the check box.
const std::pair<const char*, int> cColumns[] = {{"", 25},
                                                {"Дата оплаты", 80},
                                                {"Договор/Прилож", 100},
                                                {"Дата нач - Дата кон", 140},
                                                {"Тип чека", 80},
                                                {"Способ оплаты", 100},
                                                {"Сумма", 100}};
// Column 0 of a row carries under this role a plain pointer to its candidate, which RowItem reads
// back. The rows own nothing, so the certificate's candidate list must stay unchanged while the
// list is shown.
constexpr int cItemRole = Qt::UserRole;

QString CheckTpText(qint16 id) {
  if (id == TPersCertifPayItm::cCheckIncome) return QStringLiteral("Приход");
  if (id == TPersCertifPayItm::cCheckRefund) return QStringLiteral("Возврат прихода");
  return QString();
}

QString PyModeText(qint16 id) {
  if (id == 1) return QStringLiteral("Наличный расчет");
  if (id == 2) return QStringLiteral("Безналичный расчет");
  return QString();
}

// Gives an empty name when the lookup module does not exist, so titles and hints still get built,
// just without the kind.
QString UslTpName(qint16 id) {
  QString name;
  if (gDtMdLookup) gDtMdLookup->GetUslTpName(int(id), name);
  return name;
}
}  // namespace

// Only controls are made here. The certificate and the kind arrive later through the setters, so
// everything that depends on them, the final window title included, waits for showEvent.
TfrmPrmPersCertifPayItm::TfrmPrmPersCertifPayItm(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrmPersCertifPayItm"));
  setWindowTitle(QStringLiteral("Выбор элементов оплаты"));
  SetPosition(TFormPosition::poScreenCenter);
  BuildControls();
  resize(700, 337);
}

// Defaulted here and not in the header, because FKept holds unique_ptrs to a type the header only
// declares; deleting them needs the full class.
TfrmPrmPersCertifPayItm::~TfrmPrmPersCertifPayItm() = default;

void TfrmPrmPersCertifPayItm::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  auto* grBx = new QGroupBox(QStringLiteral("Список элементов оплаты"), this);
  grBx->setObjectName(QStringLiteral("grBxPersCertifPayItm"));
  auto* grLay = new QHBoxLayout(grBx);
  lstVwPersCertifPayItm = new QTreeWidget(grBx);
  lstVwPersCertifPayItm->setObjectName(QStringLiteral("lstVwPersCertifPayItm"));
  lstVwPersCertifPayItm->setRootIsDecorated(false);
  lstVwPersCertifPayItm->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstVwPersCertifPayItm->setColumnCount(int(std::size(cColumns)));
  QStringList titles;
  for (const auto& [title, width] : cColumns) titles << QString::fromUtf8(title);
  lstVwPersCertifPayItm->setHeaderLabels(titles);
  lstVwPersCertifPayItm->installEventFilter(this);
  connect(lstVwPersCertifPayItm, &QTreeWidget::itemClicked, this,
          [this] { RunClick([this] { lstVwPersCertifPayItmClick(); }); });
  grLay->addWidget(lstVwPersCertifPayItm, 1);
  auto* side = new QVBoxLayout();
  auto speedButton = [grBx, side](const char* name, const char* hint, const char* text) {
    auto* b = new QToolButton(grBx);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setText(QString::fromUtf8(text));
    side->addWidget(b);
    return b;
  };
  spBtnCheckAll = speedButton("spBtnCheckAll", "Выделить все элементы", "+");
  spBtnUncheckAll = speedButton("spBtnUncheckAll", "Отменить выбор для всех элементов", "-");
  side->addStretch(1);
  connect(spBtnCheckAll, &QToolButton::clicked, this, [this] { CheckAll(true); });
  connect(spBtnUncheckAll, &QToolButton::clicked, this, [this] { CheckAll(false); });
  grLay->addLayout(side);
  lay->addWidget(grBx, 1);
  lblSm = new QLabel(QStringLiteral("Итого:"), this);
  lblSm->setObjectName(QStringLiteral("lblSm"));
  QFont bold = lblSm->font();
  bold.setBold(true);
  lblSm->setFont(bold);
  QPalette pal = lblSm->palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
  lblSm->setPalette(pal);
  lay->addWidget(lblSm);

  actOk = NewWindowAction(this, QStringLiteral("Ok"), "actOk", QKeySequence(Qt::Key_F2));
  actOk->setToolTip(QStringLiteral("Записать"));
  connect(actOk, &QAction::triggered, this, [this] { RunClick([this] { actOkExecute(); }); });
  auto* bar = new QHBoxLayout();
  bar->addStretch(1);
  auto button = [this, bar](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default, so Enter pressed in the list would click one of
    // them. Switching this off keeps Enter from confirming or cancelling by accident.
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
  };
  btnOk = button(actOk->text(), "btnOk");
  btnOk->setToolTip(actOk->toolTip());
  btnCancel = button(QStringLiteral("Отмена"), "btnCancel");
  btnHelp = button(QStringLiteral("Помощь"), "btnHelp");
  // The button goes through the action, so a click and F2 take the same path.
  connect(btnOk, &QPushButton::clicked, actOk, &QAction::trigger);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmPrmPersCertifPayItm::reject);
  lay->addLayout(bar);
}

// The work is done once, on the first show that has a certificate; later shows keep the user's
// ticks. The order matters: KeepItems must copy the items before Rebuild removes them, and
// FillList must set the ticks before Rebuild reads them. An item of the kind that matches no
// candidate row is dropped by that first Rebuild and comes back only through reject.
void TfrmPrmPersCertifPayItm::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (FShown || !FPersCertifPay) return;
  FShown = true;
  KeepItems();
  FillList();
  QHeaderView* header = lstVwPersCertifPayItm->header();
  for (int c = 0; c < int(std::size(cColumns)); ++c) header->resizeSection(c, ScaleValue(cColumns[c].second));
  Rebuild();
  ShowSum();
  setWindowTitle(QStringLiteral("Выбор элементов оплаты (вид услуги: %1)").arg(UslTpName(FUslTpId)));
}

void TfrmPrmPersCertifPayItm::FillList() {
  lstVwPersCertifPayItm->clear();
  const TPersCertifPayItmLst* cands = FPersCertifPay->PayItmCandLst();
  for (int i = 0; i < cands->Count(); ++i) {
    TPersCertifPayItm* cand = cands->Item(i);
    auto* row = new QTreeWidgetItem(lstVwPersCertifPayItm);
    row->setData(0, cItemRole, QVariant::fromValue<void*>(cand));
    row->setText(1, DateToStr(cand->PayDt()));
    row->setText(2, QStringLiteral("%1 / %2").arg(cand->CntrctNmb()).arg(cand->CntrctAnnxNmb()));
    row->setText(3, QStringLiteral("%1 - %2").arg(DateToStr(cand->CntrctDtBeg()), DateToStr(cand->CntrctDtEnd())));
    row->setText(4, CheckTpText(cand->CheckTpId()));
    row->setText(5, PyModeText(cand->PyModeId()));
    row->setText(6, TPersCertifPay::MoneyStr(cand->Sm()));
    row->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
    // A payment is recognised by the pair of payment id and payment mode, so one contract payment
    // made in two modes gives two independent rows.
    const TPersCertifPayItm* held = FPersCertifPay->PayItmLst()->Find(cand->CntrctPyId(), cand->PyModeId());
    // For example, with the dialog opened for kind 3, a payment held under kind 2 gets no flags at
    // all. Tickable then refuses it, and RemoveKindItems, which looks for kind 3, leaves the held
    // item alone.
    if (held && held->UslTpId() != FUslTpId) {
      // Counted in the other sum: shown greyed with that kind, never ticked.
      row->setFlags(Qt::NoItemFlags);
      const QString tip = QStringLiteral("Учтено по виду услуги: %1").arg(UslTpName(held->UslTpId()));
      for (int c = 0; c < row->columnCount(); ++c) row->setToolTip(c, tip);
      continue;
    }
    // The tick shows what the certificate already holds, so opening the dialog and pressing OK
    // keeps the same choice.
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(0, held ? Qt::Checked : Qt::Unchecked);
  }
}

TPersCertifPayItm* TfrmPrmPersCertifPayItm::RowItem(QTreeWidgetItem* row) const {
  return row ? static_cast<TPersCertifPayItm*>(row->data(0, cItemRole).value<void*>()) : nullptr;
}

bool TfrmPrmPersCertifPayItm::Tickable(const QTreeWidgetItem* row) {
  return row->flags().testFlag(Qt::ItemIsUserCheckable);
}

void TfrmPrmPersCertifPayItm::CheckAll(bool checked) {
  for (int i = 0; i < lstVwPersCertifPayItm->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lstVwPersCertifPayItm->topLevelItem(i);
    if (Tickable(row)) row->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  }
}

// Runs from the end because removal shifts the later items down. Going forward over items 0 and 1,
// both of the kind, removing 0 would move the second to place 0 and the loop would step past it.
void TfrmPrmPersCertifPayItm::RemoveKindItems() {
  TPersCertifPayItmLst* items = FPersCertifPay->PayItmLst();
  for (int i = items->Count() - 1; i >= 0; --i)
    if (items->Item(i)->UslTpId() == FUslTpId) items->Remove(i);
}

// Replaces instead of merging: all items of the kind go first, so a row that stays ticked is not
// added twice and an unticked one disappears. Items of other kinds are untouched.
void TfrmPrmPersCertifPayItm::Rebuild() {
  RemoveKindItems();
  for (int i = 0; i < lstVwPersCertifPayItm->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lstVwPersCertifPayItm->topLevelItem(i);
    if (Tickable(row) && row->checkState(0) == Qt::Checked) FPersCertifPay->AddPayItm(*RowItem(row));
  }
}

// The sum comes from the certificate and not from the ticks, so Rebuild has to run before it.
void TfrmPrmPersCertifPayItm::ShowSum() {
  lblSm->setText(QStringLiteral("Итого: %1 руб.").arg(TPersCertifPay::MoneyStr(FPersCertifPay->GetPayItmSum(FUslTpId))));
}

void TfrmPrmPersCertifPayItm::lstVwPersCertifPayItmClick() {
  if (!FPersCertifPay) return;
  Rebuild();
  ShowSum();
}

bool TfrmPrmPersCertifPayItm::eventFilter(QObject* watched, QEvent* event) {
  // Space has ticked the current row by the time it is released.
  if (watched == lstVwPersCertifPayItm && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
    RunClick([this] { lstVwPersCertifPayItmClick(); });
  // The event is still passed on, so the list handles the key as usual.
  return TFormBase::eventFilter(watched, event);
}

// With nothing ticked the dialog says so and stays open. Rebuild is repeated here because CheckAll
// changes ticks without touching the certificate.
void TfrmPrmPersCertifPayItm::actOkExecute() {
  bool any = false;
  for (int i = 0; i < lstVwPersCertifPayItm->topLevelItemCount() && !any; ++i) {
    const QTreeWidgetItem* row = lstVwPersCertifPayItm->topLevelItem(i);
    any = Tickable(row) && row->checkState(0) == Qt::Checked;
  }
  if (!any) {
    ShowInfoMsg(QStringLiteral("Нет выбранных элементов!"));
    return;
  }
  Rebuild();
  SetModalResult(QDialog::Accepted);
}

// Copies are needed, since Rebuild removes the original items from the certificate.
void TfrmPrmPersCertifPayItm::KeepItems() {
  FKept.clear();
  const TPersCertifPayItmLst* items = FPersCertifPay->PayItmLst();
  for (int i = 0; i < items->Count(); ++i) {
    if (items->Item(i)->UslTpId() != FUslTpId) continue;
    auto copy = std::make_unique<TPersCertifPayItm>(nullptr);
    copy->Assign(*items->Item(i));
    FKept.push_back(std::move(copy));
  }
}

void TfrmPrmPersCertifPayItm::RestoreItems() {
  RemoveKindItems();
  for (const auto& kept : FKept) FPersCertifPay->AddPayItm(*kept);
}

void TfrmPrmPersCertifPayItm::reject() {
  // Before the first show nothing has been saved, and restoring from the empty FKept would wipe
  // the kind's items; hence the test of FShown.
  if (FShown && FPersCertifPay) RestoreItems();
  TFormBase::reject();
}
