#include "PrmCalcOssidIB.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "DMObj.h"
#include "DTools2Date.h"
#include "DTools2Err.h"
#include "DTools2Msg.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "LongWork.h"
#include "OssidHdItm.h"
#include "OssidHdItmExceptEdt.h"
#include "PlugInPrm.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "ButtonExt.h"
#include "UnGlbVar.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QScopeGuard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int cItemSteps = 9;

QString PeriodText(int ossidHdId) {
  return QStringLiteral("%1.%2").arg(ossidHdId / 100, 4, 10, QLatin1Char('0')).arg(ossidHdId % 100, 2, 10, QLatin1Char('0'));
}

// The name of the value in a reference list, empty when it is not there.
QString ListName(const TStringList& list, const QVariant& value) {
  for (int i = 0; i < list.Count(); ++i)
    if (auto* v = dynamic_cast<TObjVar*>(list.Objects(i)); v && !VarIsNull(v->Value) && v->Value == value)
      return list.Strings(i);
  return QString();
}
}  // namespace

TfrmPrmCalcOssidIB::TfrmPrmCalcOssidIB(QWidget* owner, TReestrPrm* prm, TDtMdOssidIB* module, TDtMdObj* dtMdObj)
    : TFormBase(owner), FPrm(prm), FModule(module), FDtMdObj(dtMdObj) {
  setObjectName(QStringLiteral("frmPrmCalcOssidIB"));
  setWindowTitle(QStringLiteral("Параметры расчета реестра"));
  resize(640, 560);
  auto* main = new QVBoxLayout(this);

  auto* period = new QHBoxLayout;
  period->addWidget(new QLabel(QStringLiteral("Год.мес:"), this));
  mEdYrMn = new QLineEdit(this);
  mEdYrMn->setObjectName(QStringLiteral("mEdYrMn"));
  mEdYrMn->setInputMask(QStringLiteral("0000.00"));
  mEdYrMn->setMaximumWidth(90);
  btnUp = new QToolButton(this);
  btnUp->setArrowType(Qt::UpArrow);
  btnDown = new QToolButton(this);
  btnDown->setArrowType(Qt::DownArrow);
  period->addWidget(mEdYrMn);
  period->addWidget(btnUp);
  period->addWidget(btnDown);
  period->addStretch();
  main->addLayout(period);

  frameChLstBx = new TframeChLstBox(this);
  frameChLstBx->lblHead->setText(QStringLiteral("Вид расчета:"));
  main->addWidget(frameChLstBx, 2);

  auto* grp = new QGroupBox(QStringLiteral("Исключение из правила"), this);
  auto* grpLay = new QHBoxLayout(grp);
  lstBxExcept = new QListWidget(grp);
  grpLay->addWidget(lstBxExcept, 1);
  auto* exceptButtons = new QVBoxLayout;
  btnAdd = new QPushButton(QStringLiteral("Добавить"), grp);
  btnEdit = new QPushButton(QStringLiteral("Изменить"), grp);
  btnDel = new QPushButton(QStringLiteral("Удалить"), grp);
  for (QPushButton* b : {btnAdd, btnEdit, btnDel}) exceptButtons->addWidget(b);
  exceptButtons->addStretch();
  grpLay->addLayout(exceptButtons);
  main->addWidget(grp, 1);

  lblCalcTpDescr = new QLabel(this);
  prBarStatMn = new QProgressBar(this);
  prBarStatItm = new QProgressBar(this);
  main->addWidget(lblCalcTpDescr);
  main->addWidget(prBarStatMn);
  main->addWidget(prBarStatItm);

  memMsgLog = new QPlainTextEdit(this);
  memMsgLog->setObjectName(QStringLiteral("memMsgLog"));
  memMsgLog->setReadOnly(true);
  memMsgLog->setFocusPolicy(Qt::ClickFocus);
  memMsgLog->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* selectAll = new QAction(QStringLiteral("Выделить все"), memMsgLog);
  auto* copy = new QAction(QStringLiteral("Копировать в буфер"), memMsgLog);
  memMsgLog->addActions({selectAll, copy});
  connect(selectAll, &QAction::triggered, memMsgLog, &QPlainTextEdit::selectAll);
  connect(copy, &QAction::triggered, memMsgLog, &QPlainTextEdit::copy);
  connect(memMsgLog, &QPlainTextEdit::copyAvailable, copy, &QAction::setEnabled);
  copy->setEnabled(false);
  main->addWidget(memMsgLog, 2);

  auto* buttons = new QHBoxLayout;
  btnPrepare = new QPushButton(QStringLiteral("Подготовка"), this);
  btnCalc = new QPushButton(QStringLiteral("Расчет"), this);
  btnCalc->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
  for (QPushButton* b : {btnPrepare, btnCalc, btnCancel, btnHelp, btnClose}) buttons->addWidget(b);
  main->addLayout(buttons);

  Timer = new QTimer(this);
  Timer->setInterval(500);
  connect(Timer, &QTimer::timeout, this, &TfrmPrmCalcOssidIB::UpdateActions);
  connect(mEdYrMn, &QLineEdit::editingFinished, this, [this] { RunClick([this] { mEdYrMnExit(); }); });
  connect(btnUp, &QToolButton::clicked, this, [this] { RunClick([this] { UpDownClick(true); }); });
  connect(btnDown, &QToolButton::clicked, this, [this] { RunClick([this] { UpDownClick(false); }); });
  connect(frameChLstBx->chLstBox, &QListWidget::currentRowChanged, this, [this] { LoadExcepts(); });
  connect(frameChLstBx->spBtnCheckAll, &QAbstractButton::clicked, this,
          [this] { (void)FPrm->OssidHdItmIdSet.SetWhole(QStringLiteral("-1")); });
  connect(frameChLstBx->spBtnUnCheckAll, &QAbstractButton::clicked, this, [this] { (void)FPrm->OssidHdItmIdSet.SetWhole(QString()); });
  connect(lstBxExcept, &QListWidget::currentRowChanged, this, &TfrmPrmCalcOssidIB::UpdateActions);
  connect(btnPrepare, &QPushButton::clicked, this, [this] { RunClick([this] { actPrepareCalcTpLstExecute(); }); });
  connect(btnCalc, &QPushButton::clicked, this, [this] { actCalcExecute(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { actCancelExecute(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelpTopic(HelpContext(), QString()); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { RunClick([this] { actAddExecute(); }); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { RunClick([this] { actEditExecute(); }); });
  connect(btnDel, &QPushButton::clicked, this, [this] { RunClick([this] { actDelExecute(); }); });
  UpdateActions();
}

TfrmPrmCalcOssidIB::~TfrmPrmCalcOssidIB() {
  // A dialog freed while shown hides in the base's destructor: the period
  // edit's focus-out must not reach this half-destroyed dialog.
  mEdYrMn->disconnect(this);
  FModule->SetProgressWnd(nullptr);
}

void TfrmPrmCalcOssidIB::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  mEdYrMn->setText(PeriodText(FPrm->OssidHdId));
  if (FPrm->OssidHdId != 0) RunClick([this] { mEdYrMnExit(); });
}

void TfrmPrmCalcOssidIB::UpdateActions() {
  btnCalc->setEnabled(!FRunning && frameChLstBx->chLstBox->Count() > 0);
  btnClose->setEnabled(!FRunning);
  btnCancel->setEnabled(FRunning);
  const bool selected = lstBxExcept->currentRow() >= 0;
  btnEdit->setEnabled(selected);
  btnDel->setEnabled(selected);
}

void TfrmPrmCalcOssidIB::mEdYrMnExit() {
  const QString text = mEdYrMn->text();
  const int year = text.left(4).toInt();
  const int month = text.mid(5, 2).toInt();
  if (month == 0) return;
  if (month < 1 || month > 12) {
    mEdYrMn->setFocus();
    throw Exception(QStringLiteral("Месяц должен быть в диапазоне 01..12"));
  }
  FPrm->OssidHdId = year * 100 + month;
  FillHdItms();
  CheckChLstBxItemsByCsv(frameChLstBx->chLstBox, FPrm->OssidHdItmIdSet.Get());
}

void TfrmPrmCalcOssidIB::UpDownClick(bool up) {
  const QString text = mEdYrMn->text();
  int year = text.left(4).toInt(), month = text.mid(5, 2).toInt();
  if (month < 1 || month > 12) return;
  if (up) {
    IncYearMonth(year, month);
  } else {
    DecYearMonth(year, month);
  }
  mEdYrMn->setText(PeriodText(year * 100 + month));
  (void)FPrm->OssidHdItmIdSet.SetWhole(QString());
  mEdYrMnExit();
}

void TfrmPrmCalcOssidIB::FillHdItms() {
  TCheckListBox* box = frameChLstBx->chLstBox;
  box->clear();
  FItems.clear();
  const TGlbVar* glb = GlbVarGet(FDtMdObj);
  TIBSQL* q = FDtMdObj->RunShared(
      QStringLiteral("SELECT I.OSSIDHDITM_ID, I.TPP_CD, T.TPP_NAME, I.OSSIDHDITM_DT_BEG, I.OSSIDHDITM_DT_END FROM "
                     "OSSIDHDITM I LEFT OUTER JOIN TYPEPAY T ON (T.TPP_CD = I.TPP_CD) WHERE (I.OSSIDHD_ID = :HD) AND "
                     "(I.LPU_ID = :LPU) AND (COALESCE(I.OSSIDHDITM_CLOSED, 0) = 0) AND (I.OSSIDHDITM_LEV = 0) "
                     "ORDER BY I.TPP_CD"),
      {{QStringLiteral("HD"), int(FPrm->OssidHdId)}, {QStringLiteral("LPU"), glb->LpuId}}, false);
  for (; !q->Eof(); q->Next()) {
    QString text;
    if (q->Fields(1).IsNull()) {
      // The contract item reads the period of the institution's settings.
      QDate beg, end;
      QString msg;
      const double ym = FPrm->OssidHdId / 100 + (FPrm->OssidHdId % 100) / 100.0;
      MonthPeriodByDayBeg(glb->GlbvDayBeg, glb->GlbvMonthIndicBeg, beg, ym, ym, end, msg);
      text = QStringLiteral("Услуги по договору (%1 - %2)").arg(DateToStr(beg), DateToStr(end));
    } else {
      text = QStringLiteral("%1, %2 (%3 - %4)")
                 .arg(q->Fields(1).AsInteger())
                 .arg(q->Fields(2).AsString(), DateToStr(q->Fields(3).AsDate()), DateToStr(q->Fields(4).AsDate()));
    }
    auto item = std::make_unique<TChLstBxItm>();
    item->Id = q->Fields(0).AsInteger();
    box->AddItem(text, item.get());
    FItems.push_back(std::move(item));
  }
  q->Close();
  if (box->Count() > 0) box->SetItemIndex(0);
  LoadExcepts();
  UpdateActions();
}

int TfrmPrmCalcOssidIB::SelectedItemId() const {
  const int row = frameChLstBx->chLstBox->ItemIndex();
  if (row < 0 || row >= int(FItems.size())) return -1;
  return FItems[size_t(row)]->Id;
}

void TfrmPrmCalcOssidIB::LoadExcepts() {
  lstBxExcept->clear();
  FExcepts.clear();
  const int id = SelectedItemId();
  if (id >= 0) {
    try {
      TOssidHdItmParam param;
      if (!FModule->LoadOssidHdItmParam(id, param)) throw Exception(FModule->LastError());
      // The type names only when an exception names a type.
      TAppProcObj proc(FDtMdObj);
      TStringList uslTps(true), prgTps(true);
      const auto any = [&](QVariant TOssidHdItmExcept::*type) {
        for (auto& e : param.Excepts)
          if (!VarIsNull((*e).*type)) return true;
        return false;
      };
      if (any(&TOssidHdItmExcept::UslTpId)) proc.FillUslTpLst(false, uslTps);
      if (any(&TOssidHdItmExcept::PrgTpId)) proc.FillPrgTpLst(false, prgTps);
      for (auto& e : param.Excepts) {
        QString text;
        const int rgnTp = int(VarToIntDef(e->RgnTpId, 0));
        if (rgnTp == 1) text += QStringLiteral("Территориальные расчеты; ");
        if (rgnTp == 2) text += QStringLiteral("Межтерриториальные расчеты; ");
        if (!VarIsNull(e->UslTpId)) text += QStringLiteral("Вид услуги: %1; ").arg(ListName(uslTps, e->UslTpId));
        if (!VarIsNull(e->PrgTpId)) text += QStringLiteral("Вид программы ОМС: %1; ").arg(ListName(prgTps, e->PrgTpId));
        text += QStringLiteral("Период: %1 - %2").arg(DateToStr(e->DtBeg), DateToStr(e->DtEnd));
        auto* line = new QListWidgetItem(text, lstBxExcept);
        line->setToolTip(text);  // the full text of a line wider than the list
        auto own = std::make_unique<TOssidHdItmExcept>(nullptr, FDtMdObj);
        own->Id = e->Id;
        own->IdPar = id;
        own->RgnTpId = e->RgnTpId;
        own->UslTpId = e->UslTpId;
        own->PrgTpId = e->PrgTpId;
        own->DtBeg = e->DtBeg;
        own->DtEnd = e->DtEnd;
        own->NoteRead();
        FExcepts.push_back(std::move(own));
      }
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  }
  UpdateActions();
}

void TfrmPrmCalcOssidIB::actAddExecute() {
  const int id = SelectedItemId();
  if (id < 0) return;
  TOssidHdItmExcept except(nullptr, FDtMdObj);
  except.IdPar = id;
  if (ExecOssidHdItmExceptEdt(this, FDtMdObj, &except)) LoadExcepts();
}

void TfrmPrmCalcOssidIB::actEditExecute() {
  const int row = lstBxExcept->currentRow();
  if (row < 0 || row >= int(FExcepts.size())) return;
  FExcepts[size_t(row)]->IdPar = SelectedItemId();
  if (ExecOssidHdItmExceptEdt(this, FDtMdObj, FExcepts[size_t(row)].get())) LoadExcepts();
}

void TfrmPrmCalcOssidIB::actDelExecute() {
  const int row = lstBxExcept->currentRow();
  if (row < 0 || row >= int(FExcepts.size())) return;
  if (!AskYesNo(QStringLiteral("Удалить исключение: %1").arg(lstBxExcept->item(row)->text()))) return;
  if (FExcepts[size_t(row)]->Delete()) LoadExcepts();
}

void TfrmPrmCalcOssidIB::actPrepareCalcTpLstExecute() {
  QString result;
  if (!FModule->PrepareOssidHdItms(GlbVarGet(FDtMdObj)->LpuId, FPrm->OssidHdId, result)) return;
  (void)FPrm->OssidHdItmIdSet.SetWhole(QString());
  FillHdItms();
  if (!result.isEmpty()) ShowInfoMsg(result);
}

void TfrmPrmCalcOssidIB::actCalcExecute() {
  try {
    FErrLst.clear();
    memMsgLog->clear();
    prBarStatItm->setRange(0, cItemSteps);
    prBarStatItm->setValue(0);
    const QString ids = GetChLstBxCheckedIds(frameChLstBx->chLstBox, true);
    if (ids.trimmed().isEmpty()) throw Exception(QStringLiteral("Не выбран вид расчета"));
    if (!SetWholeOrTell(FPrm->OssidHdItmIdSet, ids, QStringLiteral("Виды расчета"))) return;
    prBarStatMn->setRange(0, int(TDtMdOssidIB::ParseItemIdList(ids).size()));
    prBarStatMn->setValue(0);
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    FRunning = true;
    Timer->start();
    UpdateActions();
    FModule->SetProgressWnd(this);
    bool ok = false;
    {
      // The run is a long work with the dialog as its panel: the windows
      // behind get no input, the engine calls run while the loop turns, and
      // "Отмена" stops the statement running.
      TLongWork work(this, [this] {
        return lblCalcTpDescr->text().isEmpty() ? windowTitle() : lblCalcTpDescr->text();
      });
      FWork = &work;
      const auto out = qScopeGuard([this] { FWork = nullptr; });
      ok = FModule->CalcOssidHdItmLst(ids, true, FErrLst);
    }
    FRunning = false;
    Timer->stop();
    UpdateActions();
    if (ok) {
      const QString text = QStringLiteral("Расчет реестра завершен, время: %1")
                               .arg(QTime(0, 0).addMSecs(int(QDateTime::currentMSecsSinceEpoch() - start))
                                        .toString(QStringLiteral("hh:mm:ss")));
      memMsgLog->appendPlainText(text);
      ShowInfoMsg(text);
    }
  } catch (const std::exception& e) {
    FRunning = false;
    Timer->stop();
    UpdateActions();
    ShowFailureMsg(QStringLiteral("Расчет не выполнен"), e);
  }
}

void TfrmPrmCalcOssidIB::actCancelExecute() {
  if (!FRunning) return;
  FModule->SetCancel(true);
  if (FWork) FWork->Cancel();
}

void TfrmPrmCalcOssidIB::closeEvent(QCloseEvent* event) {
  if (FRunning) {
    event->ignore();
    return;
  }
  TFormBase::closeEvent(event);
}

void TfrmPrmCalcOssidIB::reject() {
  if (!FRunning) TFormBase::reject();
}

void TfrmPrmCalcOssidIB::AddLogLine(const QString& text) { memMsgLog->appendPlainText(text); }

void TfrmPrmCalcOssidIB::CloseLogLine(const QString& elapsed) {
  QStringList lines = memMsgLog->toPlainText().split(QLatin1Char('\n'));
  if (lines.size() <= 1) return;
  QString& last = lines.last();
  if (last.endsWith(QLatin1String("..."))) last.chop(3);
  last += elapsed;
  memMsgLog->setPlainText(lines.join(QLatin1Char('\n')));
  memMsgLog->moveCursor(QTextCursor::End);
}

void TfrmPrmCalcOssidIB::SetItemLabel(const QString& text) {
  lblCalcTpDescr->setText(text);
  prBarStatItm->setValue(0);
}

void TfrmPrmCalcOssidIB::StepItem() { prBarStatItm->setValue(qMin(prBarStatItm->value() + 1, prBarStatItm->maximum())); }

void TfrmPrmCalcOssidIB::StepAll() { prBarStatMn->setValue(qMin(prBarStatMn->value() + 1, prBarStatMn->maximum())); }
