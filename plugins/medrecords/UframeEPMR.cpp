/*
 * Shows and edits one medical record: its fixed measurements, the values of its template items and
 * its diagnoses as codes and as text. ShowEPMR loads the record through FEPMRMap, builds the edits
 * and fills everything, so FEPMR and FEPMRMap must be set before it. Edits write to the record
 * when they are finished or lose focus, while the diagnosis text goes back with CollectFixFields.
 * FFilling is on while the program itself changes widgets, which keeps SetModified from marking
 * the record. Item rows and FEPMR->Itms run in parallel, and FEPMR->CurItm is the item the value
 * actions work on.
 */
#include "UframeEPMR.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "AppHandlers.h"
#include "AppScale.h"
#include "AppType.h"
#include "ConvText.h"
#include "DMImage.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "EPMRDgnsEdt.h"
#include "EPMRGetPhysDevel.h"
#include "EPMRGetPkzNPR.h"
#include "EPMRGetPkzNPR46.h"
#include "PrmEPMRTpItmVal.h"
#include "RepPrmListBox.h"
#include "UnEPMR.h"
#include "UnEPMRInd.h"
#include "UnEPMRMap.h"
#include "UnEPMRTp.h"
#include "UnPerson.h"
#include "VarUtils.h"

namespace {
// The fixed fields: edit name and whether the edit takes a decimal point.
struct TFrameFixDef {
  // Equals the id of the template's fixed field and the case numbers in ShowFixEdit and
  // StoreFixEdit, so a new field needs an entry in all three places.
  int No;
  const char* Name;
  bool Decimal;
};
const TFrameFixDef cFrameFixDefs[] = {
    {1, "lblEdPrsHeight", true},      {2, "lblEdPrsWeight", true},       {3, "lblEdPrsBMI", true},
    {4, "lblEdPrsTmprt", true},       {5, "lblEdPrsIllDayCnt", false},   {6, "lblEdPrsArtPressSys", false},
    {7, "lblEdPrsArtPressDia", false}, {8, "lblEdPrsRespirRate", false}, {9, "lblEdPrsHeartRate", false},
    {10, "lblEdPrsCircHead", true},   {11, "lblEdPrsSpringSizeX", true}, {12, "lblEdPrsSpringSizeY", true},
    {13, "lblEdPrsToothCnt", false},  {14, "lblEdPrsPulseRate", false},  {15, "lblEdPrsSatO2", true},
};
// Gives null for a number without an entry; BuildFixEdits makes no edit for such a field.
const TFrameFixDef* frameFixDef(int no) {
  for (const TFrameFixDef& d : cFrameFixDefs)
    if (d.No == no) return &d;
  return nullptr;
}

// A value with at most `decimals` decimals, no trailing zeros ("0.#").
QString frameFmt(double v, int decimals) {
  // The C locale keeps the point as separator whatever the system language, which matches the one
  // separator frameKeyAllowed lets through. With one decimal 36.6 stays "36.6" and 37 becomes
  // "37".
  QString s = QLocale::c().toString(v, 'f', decimals);
  // Zeros are cut only after a point. Without this test 120 with no decimals would shrink to "12".
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  return s;
}
// Tests the value as it would be displayed: with one decimal 0.04 counts as zero and 0.06 does
// not.
bool frameRoundsToZero(double v, int decimals) { return std::round(v * std::pow(10, decimals)) == 0; }
// A missing value has two forms. frameIntText and frameMinusText take -1 for it and show a real 0
// as "0", while frameZeroText leaves anything that rounds to zero empty. StoreFixEdit must write
// the form that ShowFixEdit reads for the same field.
QString frameIntText(int v) { return v == -1 ? QString() : QString::number(v); }
QString frameMinusText(double v, int decimals) { return v == -1 ? QString() : frameFmt(v, decimals); }
QString frameZeroText(double v, int decimals) { return frameRoundsToZero(v, decimals) ? QString() : frameFmt(v, decimals); }

// Digits, and the point where it is allowed; other characters are dropped.
bool frameKeyAllowed(const QKeyEvent* e, bool decimal) {
  const QString t = e->text();
  if (t.isEmpty() || !t.at(0).isPrint()) return true;  // navigation, backspace, shortcuts
  // Ctrl and Alt combinations pass, so that shortcuts such as copy and paste still work in the
  // edits.
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return true;
  const QChar c = t.at(0);
  return c.isDigit() || (decimal && c == QLatin1Char('.'));
}

QAction* frameAction(QObject* owner, const char* name, const QString& text, const QString& hint, const char* image = nullptr) {
  auto* a = new QAction(text, owner);
  a->setObjectName(QLatin1String(name));
  a->setToolTip(hint.isEmpty() ? text : hint);
  if (image) a->setIcon(ImageIcon(QLatin1String(image)));
  return a;
}

QToolButton* frameButton(QWidget* parent, QAction* action) {
  auto* b = new QToolButton(parent);
  b->setDefaultAction(action);
  // An action without an image would give a blank button, so it shows its text instead.
  b->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
  return b;
}

bool frameIsText(const TEPMRTpItm* itm) {
  // IndId is tested before Ind() is read. Types 1 and 2 are both edited as text and type 0 as a
  // number; an item of another type gets no editor.
  return !VarIsClear(itm->IndId()) && (itm->Ind()->IndTpId() == 1 || itm->Ind()->IndTpId() == 2);
}
bool frameIsNum(const TEPMRTpItm* itm) { return !VarIsClear(itm->IndId()) && itm->Ind()->IndTpId() == 0; }
}  // namespace

// Creates the permanent widgets once; the fixed edits, item rows and option values depend on the
// record and come in ShowEPMR. Signals are connected after all the widgets exist, because the
// handlers and UpdateActions reach across the whole frame.
TframeEPMR::TframeEPMR(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frameEPMR"));
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(2, 2, 2, 2);

  // Fixed part.
  grBxEPMRFix = new QGroupBox(QStringLiteral("Фиксированная часть ЭПМЗ"), this);
  grBxEPMRFix->setObjectName(QStringLiteral("grBxEPMRFix"));
  auto* fixLay = new QHBoxLayout(grBxEPMRFix);
  fixLay->setContentsMargins(2, 2, 2, 2);
  scrlBxFixFields = new QScrollArea(grBxEPMRFix);
  scrlBxFixFields->setObjectName(QStringLiteral("scrlBxFixFields"));
  // The host keeps the size BuildFixEdits works out for it, and the area scrolls when that is
  // larger than the view.
  scrlBxFixFields->setWidgetResizable(false);
  // The group's height is the rule's: the scroll box takes what is left.
  scrlBxFixFields->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  scrlBxFixFields->setMinimumHeight(0);
  FFixHost = new QWidget();
  scrlBxFixFields->setWidget(FFixHost);
  fixLay->addWidget(scrlBxFixFields, 1);
  pnlFixButtons = new QWidget(grBxEPMRFix);
  pnlFixButtons->setObjectName(QStringLiteral("pnlFixButtons"));
  pnlFixButtons->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  auto* fixBtns = new QVBoxLayout(pnlFixButtons);
  fixBtns->setContentsMargins(0, 0, 0, 0);
  actPhysDevel = frameAction(this, "actPhysDevel", QStringLiteral("Физическое развитие"), QString());
  actNPR = frameAction(this, "actNPR", QStringLiteral("Нервно-психическое развитие"), QString());
  for (QAction* a : {actPhysDevel, actNPR}) {
    QToolButton* b = frameButton(pnlFixButtons, a);
    // Cuts "act" from the name: actPhysDevel gives btnPhysDevel. eventFilter recognises the two
    // buttons by these names, so renaming an action breaks its tooltip.
    b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->installEventFilter(this);
    fixBtns->addWidget(b);
  }
  fixBtns->addStretch();
  fixLay->addWidget(pnlFixButtons);
  main->addWidget(grBxEPMRFix);

  // Item data.
  grBxEPMRItm = new QGroupBox(QStringLiteral("Данные ЭПМЗ"), this);
  grBxEPMRItm->setObjectName(QStringLiteral("grBxEPMRItm"));
  auto* itmLay = new QVBoxLayout(grBxEPMRItm);
  auto* top = new QHBoxLayout();
  actSetValueDefault = frameAction(this, "actSetValueDefault", QStringLiteral("Заполнить по умолчанию"), QString());
  actSetValueFromPrior = frameAction(this, "actSetValueFromPrior", QStringLiteral("Заполнить по предыдущей"),
                                     QStringLiteral("Заполнить значениями из другой ЭПМЗ"));
  top->addWidget(frameButton(grBxEPMRItm, actSetValueDefault));
  top->addWidget(frameButton(grBxEPMRItm, actSetValueFromPrior));
  top->addWidget(new QLabel(QStringLiteral("Вариант применения шаблона:"), grBxEPMRItm));
  cmbBxEPMRTpOptVal = new QComboBox(grBxEPMRItm);
  cmbBxEPMRTpOptVal->setObjectName(QStringLiteral("cmbBxEPMRTpOptVal"));
  top->addWidget(cmbBxEPMRTpOptVal, 1);
  top->addSpacing(20);
  itmLay->addLayout(top);
  auto* body = new QHBoxLayout();
  lstVwEPMRTpItm = new QTreeWidget(grBxEPMRItm);
  lstVwEPMRTpItm->setObjectName(QStringLiteral("lstVwEPMRTpItm"));
  lstVwEPMRTpItm->setColumnCount(2);
  lstVwEPMRTpItm->setHeaderLabels({QStringLiteral("Наименование"), QStringLiteral("Показатель")});
  lstVwEPMRTpItm->setRootIsDecorated(false);
  lstVwEPMRTpItm->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstVwEPMRTpItm->setSelectionMode(QAbstractItemView::SingleSelection);
  lstVwEPMRTpItm->setMouseTracking(true);
  body->addWidget(lstVwEPMRTpItm);
  auto* right = new QVBoxLayout();

  // Value.
  grBxEPMRIndVal = new QGroupBox(QStringLiteral("Значение показателя"), grBxEPMRItm);
  grBxEPMRIndVal->setObjectName(QStringLiteral("grBxEPMRIndVal"));
  auto* valLay = new QVBoxLayout(grBxEPMRIndVal);
  lblNoInd = new QLabel(QStringLiteral("Элемент шаблона не является показателем"), grBxEPMRIndVal);
  lblNoInd->setAlignment(Qt::AlignCenter);
  valLay->addWidget(lblNoInd);
  pnlEPMRIndNum = new QWidget(grBxEPMRIndVal);
  pnlEPMRIndNum->setObjectName(QStringLiteral("pnlEPMRIndNum"));
  auto* numLay = new QHBoxLayout(pnlEPMRIndNum);
  numLay->addWidget(new QLabel(QStringLiteral("Числовое значение:"), pnlEPMRIndNum));
  edEPMRIndVNum = new QLineEdit(pnlEPMRIndNum);
  edEPMRIndVNum->setObjectName(QStringLiteral("edEPMRIndVNum"));
  edEPMRIndVNum->installEventFilter(this);
  numLay->addWidget(edEPMRIndVNum);
  lblSizeNameSh = new QLabel(pnlEPMRIndNum);
  lblSizeNameSh->setObjectName(QStringLiteral("lblSizeNameSh"));
  numLay->addWidget(lblSizeNameSh);
  numLay->addStretch();
  valLay->addWidget(pnlEPMRIndNum);
  pnlEPMRIndTxt = new QWidget(grBxEPMRIndVal);
  pnlEPMRIndTxt->setObjectName(QStringLiteral("pnlEPMRIndTxt"));
  auto* txtLay = new QVBoxLayout(pnlEPMRIndTxt);
  auto* txtHead = new QHBoxLayout();
  txtHead->addWidget(new QLabel(QStringLiteral("Текстовое значение:"), pnlEPMRIndTxt));
  lblSymbCnt = new QLabel(pnlEPMRIndTxt);
  lblSymbCnt->setObjectName(QStringLiteral("lblSymbCnt"));
  lblSymbCnt->setToolTip(QStringLiteral("Количество символов в тексте"));
  lblSymbCntMsg = new QLabel(pnlEPMRIndTxt);
  lblSymbCntMsg->setObjectName(QStringLiteral("lblSymbCntMsg"));
  lblSymbCntMsg->setStyleSheet(QStringLiteral("color: red"));
  txtHead->addStretch();
  txtHead->addWidget(lblSymbCntMsg);
  txtHead->addWidget(lblSymbCnt);
  txtLay->addLayout(txtHead);
  memEPMRIndVTxt = new QPlainTextEdit(pnlEPMRIndTxt);
  memEPMRIndVTxt->setObjectName(QStringLiteral("memEPMRIndVTxt"));
  // QPlainTextEdit has no editingFinished signal, so eventFilter watches for the loss of focus to
  // store the text.
  memEPMRIndVTxt->installEventFilter(this);
  txtLay->addWidget(memEPMRIndVTxt, 1);
  valLay->addWidget(pnlEPMRIndTxt, 1);
  pnlValButtons = new QWidget(grBxEPMRIndVal);
  auto* vb = new QHBoxLayout(pnlValButtons);
  vb->setContentsMargins(0, 0, 0, 0);
  actLookup = frameAction(this, "actLookup", QStringLiteral("..."), QStringLiteral("Вызов справочника"));
  actEPMRTpItmFieldClear = frameAction(this, "actEPMRTpItmFieldClear", QStringLiteral("Очистить поле"),
                                       QStringLiteral("Очистить поле"), "FIELDCLEAR");
  actEPMRTpItmHistory = frameAction(this, "actEPMRTpItmHistory", QStringLiteral("История"),
                                    QStringLiteral("Посмотреть историю значений показателя"));
  actEPMRTpItmTxtLoadFile = frameAction(this, "actEPMRTpItmTxtLoadFile", QStringLiteral("Загрузить из файла"), QString());
  for (QAction* a : {actLookup, actEPMRTpItmFieldClear, actEPMRTpItmHistory, actEPMRTpItmTxtLoadFile})
    vb->addWidget(frameButton(pnlValButtons, a));
  spBtnExtLoadFromClipBoard = new QToolButton(pnlValButtons);
  spBtnExtLoadFromClipBoard->setObjectName(QStringLiteral("spBtnExtLoadFromClipBoard"));
  spBtnExtLoadFromClipBoard->setText(QStringLiteral("Вставить из буфера"));
  spBtnExtLoadFromClipBoard->setToolTip(QStringLiteral("Заполнить значение показателя текстом из буфера"));
  vb->addWidget(spBtnExtLoadFromClipBoard);
  vb->addStretch();
  const auto fileBtn = [this](const char* name, const QString& hint) {
    auto* b = new QToolButton(pnlValButtons);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    // The caption is the first word of the hint: "Прикрепить внешний файл" gives "Прикрепить".
    b->setText(hint.section(QLatin1Char(' '), 0, 0));
    return b;
  };
  btnFileAttach = fileBtn("btnFileAttach", QStringLiteral("Прикрепить внешний файл"));
  btnFileDelete = fileBtn("btnFileDelete", QStringLiteral("Удалить внешний файл"));
  btnFileShow = fileBtn("btnFileShow", QStringLiteral("Показать внешний файл"));
  for (QToolButton* b : {btnFileAttach, btnFileDelete, btnFileShow}) vb->addWidget(b);
  valLay->addWidget(pnlValButtons);
  right->addWidget(grBxEPMRIndVal, 3);

  // Diagnoses.
  PageControl = new QTabWidget(grBxEPMRItm);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  tbShDgnsCd = new QWidget();
  tbShDgnsCd->setObjectName(QStringLiteral("tbShDgnsCd"));
  auto* cdLay = new QHBoxLayout(tbShDgnsCd);
  lstBxDgns = new QListWidget(tbShDgnsCd);
  lstBxDgns->setObjectName(QStringLiteral("lstBxDgns"));
  cdLay->addWidget(lstBxDgns, 1);
  auto* cdBtns = new QVBoxLayout();
  actAddDgns = frameAction(this, "actAddDgns", QStringLiteral("Добавить"), QStringLiteral("Добавить диагноз"), "DATASETINSERT");
  actEdtDgns = frameAction(this, "actEdtDgns", QStringLiteral("Изменить"), QStringLiteral("Изменить диагноз"), "DATASETEDIT");
  actDelDgns = frameAction(this, "actDelDgns", QStringLiteral("Удалить"), QStringLiteral("Удалить диагноз"), "DATASETDELETE");
  for (QAction* a : {actAddDgns, actEdtDgns, actDelDgns}) cdBtns->addWidget(frameButton(tbShDgnsCd, a));
  cdBtns->addStretch();
  cdLay->addLayout(cdBtns);
  PageControl->addTab(tbShDgnsCd, QStringLiteral("Диагноз (код)"));
  tbShDgnsTxt = new QWidget();
  tbShDgnsTxt->setObjectName(QStringLiteral("tbShDgnsTxt"));
  auto* txLay = new QHBoxLayout(tbShDgnsTxt);
  memEPMRDgns = new QPlainTextEdit(tbShDgnsTxt);
  memEPMRDgns->setObjectName(QStringLiteral("memEPMRDgns"));
  txLay->addWidget(memEPMRDgns, 1);
  auto* txBtns = new QVBoxLayout();
  actSetDgns = frameAction(this, "actSetDgns", QStringLiteral("А"), QStringLiteral("Добавить список диагнозов из посещения"));
  actClearDgnsTxt = frameAction(this, "actClearDgnsTxt", QStringLiteral("Удалить текст"), QStringLiteral("Удалить текст"),
                                "FIELDCLEAR");
  for (QAction* a : {actSetDgns, actClearDgnsTxt}) txBtns->addWidget(frameButton(tbShDgnsTxt, a));
  txBtns->addStretch();
  txLay->addLayout(txBtns);
  PageControl->addTab(tbShDgnsTxt, QStringLiteral("Диагноз (текст)"));
  right->addWidget(PageControl, 2);
  body->addLayout(right, 1);
  itmLay->addLayout(body, 1);
  main->addWidget(grBxEPMRItm, 1);

  // Wiring.
  const auto on = [this](QAction* a, void (TframeEPMR::*handler)()) {
    // Actions connected here share one path: an exception goes to AppHandleException instead of
    // leaving the slot, and the enabled states are refreshed whether the handler succeeded or not.
    connect(a, &QAction::triggered, this, [this, handler] {
      try {
        (this->*handler)();
      } catch (const std::exception& e) {
        AppHandleException(this, e);
      }
      UpdateActions();
    });
  };
  on(actPhysDevel, &TframeEPMR::actPhysDevelExecute);
  on(actNPR, &TframeEPMR::actNPRExecute);
  on(actSetValueDefault, &TframeEPMR::actSetValueDefaultExecute);
  on(actSetValueFromPrior, &TframeEPMR::actSetValueFromPriorExecute);
  on(actAddDgns, &TframeEPMR::actAddDgnsExecute);
  on(actEdtDgns, &TframeEPMR::actEdtDgnsExecute);
  on(actDelDgns, &TframeEPMR::actDelDgnsExecute);
  on(actSetDgns, &TframeEPMR::actSetDgnsExecute);
  on(actClearDgnsTxt, &TframeEPMR::actClearDgnsTxtExecute);
  on(actLookup, &TframeEPMR::actLookupExecute);
  on(actEPMRTpItmFieldClear, &TframeEPMR::actEPMRTpItmFieldClearExecute);
  on(actEPMRTpItmHistory, &TframeEPMR::actEPMRTpItmHistoryExecute);
  on(actEPMRTpItmTxtLoadFile, &TframeEPMR::actEPMRTpItmTxtLoadFileExecute);
  connect(spBtnExtLoadFromClipBoard, &QToolButton::clicked, this, [this] { spBtnExtLoadFromClipBoardClick(); });
  connect(lstVwEPMRTpItm, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* cur, QTreeWidgetItem* prev) {
    // The focused row navy and bold, the others black.
    for (QTreeWidgetItem* it : {prev, cur}) {
      if (!it) continue;
      QFont f = it->font(0);
      f.setBold(it == cur);
      for (int c = 0; c < 2; ++c) {
        it->setFont(c, f);
        it->setForeground(c, it == cur ? QColor(0, 0, 128) : QColor(Qt::black));
      }
    }
    lstVwEPMRTpItm->setToolTip(cur ? cur->text(0).trimmed() : QString());
    // While the rows are being rebuilt the value editor is left alone; RebuildItemList selects the
    // first row when it has finished.
    if (!FFilling) ShowItemValue(cur ? RowItem(lstVwEPMRTpItm->indexOfTopLevelItem(cur)) : nullptr);
  });
  // textEdited comes only from the user's typing, not from setText, so showing a value does not
  // mark the record.
  connect(edEPMRIndVNum, &QLineEdit::textEdited, this, [this] { SetModified(); });
  connect(edEPMRIndVNum, &QLineEdit::editingFinished, this, [this] {
    try {
      edEPMRIndVNumExit();
    } catch (const std::exception& e) {
      AppHandleException(this, e);
    }
  });
  connect(memEPMRIndVTxt, &QPlainTextEdit::textChanged, this, [this] {
    // The counter and the warning also follow changes made by the program, so they are right as
    // soon as an item is shown. Only the modified mark depends on FFilling. A text over the limit
    // is reported, not cut.
    const int len = memEPMRIndVTxt->toPlainText().length();
    lblSymbCnt->setText(QString::number(len));
    lblSymbCntMsg->setText(len > cMaxTextLen
                               ? QStringLiteral("Длина текста превышает в %1 символов!").arg(cMaxTextLen)
                               : QString());
    if (!FFilling) SetModified();
    UpdateActions();
  });
  connect(memEPMRDgns, &QPlainTextEdit::textChanged, this, [this] {
    if (!FFilling) SetModified();
    UpdateActions();
  });
  connect(lstBxDgns, &QListWidget::currentRowChanged, this, [this] {
    lstBxDgns->setToolTip(lstBxDgns->currentItem() ? lstBxDgns->currentItem()->text() : QString());
    UpdateActions();
  });
  // activated is sent only for the user's own choice. Refilling the box in ShowEPMR therefore
  // cannot overwrite the record's option.
  connect(cmbBxEPMRTpOptVal, QOverload<int>::of(&QComboBox::activated), this, [this] { cmbBxEPMRTpOptValClick(); });
  ChooseTextFile = [this] { return EPMRChooseTextFile(this); };
  // The list, diagnosis and development dialogs run through this function, so replacing it answers
  // them without a window.
  ExecDialog = [](QDialog* d) { return d->exec(); };
  ShowItemValue(nullptr);
  UpdateActions();
}

TframeEPMR::~TframeEPMR() = default;

void TframeEPMR::SetModified() {
  // The flag is only raised here. Handlers that set IsModified directly do so regardless of
  // FFilling.
  if (FEPMR && !FFilling) FEPMR->IsModified = true;
}

// ------------------------------------------------------------------ show

void TframeEPMR::ShowEPMR() {
  if (!FEPMR || !FEPMRMap) return;
  FFilling = true;
  memEPMRDgns->clear();
  FFilling = false;
  FChangedByDialog = false;
  // Flagged first: the load reads the stored values of flagged fields only.
  FEPMRMap->LoadTpFixFields();
  QString message;
  // A failed load shows its message but does not stop the method: the frame then displays what the
  // record holds.
  if (!FEPMRMap->LoadEPMR(message)) ShowErrorMsg(message);
  const int used = FEPMR->CountFixFields();
  // The old edits belong to the earlier field set and must go even when the new template uses
  // none.
  ClearFixEdits();
  if (used == 0) {
    SetFixVisible(false);
  } else {
    SetFixVisible(true);
    pnlFixButtons->setVisible(FEPMR->IsProfExam);
    // The field count is tested first: nine fields give 124 with or without the exam buttons,
    // while eight give 108 with them and 84 without.
    grBxEPMRFix->setFixedHeight(used > 8 ? 124 : FEPMR->IsProfExam ? 108 : 84);
    BuildFixEdits();
  }
  FFilling = true;
  FEPMRMap->FillOptValLst(FEPMR->EPMRTpId, &FOptValLst);
  cmbBxEPMRTpOptVal->clear();
  int current = -1;
  for (int i = 0; i < FOptValLst.Count(); ++i) {
    // Row i of the box and entry i of FOptValLst belong together; cmbBxEPMRTpOptValClick finds the
    // option value by that row.
    const QVariant v = static_cast<TObjVar*>(FOptValLst.Objects(i))->Value;
    cmbBxEPMRTpOptVal->addItem(FOptValLst.Strings(i));
    // An empty option matches a record without an option. Numbers are compared only when both are
    // set, because toInt on an empty variant gives 0 and would match an option with the value 0.
    if (VarIsClear(v) ? VarIsClear(FEPMR->EPMRTpOvId) : (!VarIsClear(FEPMR->EPMRTpOvId) && v.toInt() == FEPMR->EPMRTpOvId.toInt()))
      current = i;
  }
  // Stays at -1, with nothing selected, when the record's option is not in the list.
  cmbBxEPMRTpOptVal->setCurrentIndex(current);
  int w = 0;
  // The popup list is widened to its longest text, since the closed box may be narrower than that.
  for (int i = 0; i < cmbBxEPMRTpOptVal->count(); ++i)
    w = std::max(w, cmbBxEPMRTpOptVal->fontMetrics().horizontalAdvance(cmbBxEPMRTpOptVal->itemText(i)));
  cmbBxEPMRTpOptVal->view()->setMinimumWidth(ScaleValue(w) + 25);
  FFilling = false;
  // Must follow BuildFixEdits, as it writes into the edits created there.
  FillFromEPMR();
  PageControl->setCurrentIndex(0);
  UpdateActions();
}

void TframeEPMR::SetFixVisible(bool value) { grBxEPMRFix->setVisible(value); }

void TframeEPMR::ReleaseLists() {
  // Both are emptied together, so the box keeps no row whose value is gone.
  cmbBxEPMRTpOptVal->clear();
  FOptValLst.Clear();
}

void TframeEPMR::ClearFixEdits() {
  // The host widget lives on between records, so its children have to be deleted here by hand.
  // Deleting an edit also ends its signal connections.
  for (TFixEdit& f : FFixEdits) {
    delete f.Edit;
    delete f.Label;
  }
  FFixEdits.clear();
}

void TframeEPMR::BuildFixEdits() {
  // The minimum of 200 gives the layout a usable row width while the viewport is still narrow.
  const int avail = std::max(200, scrlBxFixFields->viewport()->width());
  int x = 8, row = 0, maxRight = 0;
  for (int i = 0; i < FEPMR->FixFields->Count(); ++i) {
    auto* f = static_cast<TEPMRTpFixField*>(FEPMR->FixFields->GetItem(i));
    const TFrameFixDef* def = frameFixDef(f->Id());
    if (!f->Checked() || !def) continue;
    auto* label = new QLabel(f->Name(), FFixHost);
    label->setStyleSheet(QStringLiteral("color: navy"));
    auto* edit = new QLineEdit(FFixHost);
    edit->setObjectName(QLatin1String(def->Name));
    // An edit is at least as wide as its caption, so a caption does not run into the next field.
    const int width = std::max(48, fontMetrics().horizontalAdvance(f->Name()));
    // Starts a new row when the field would not fit. With 200 available and two fields of 100, the
    // first sits at 8, the second would reach from 120 to 220 and moves to the next row. The test
    // x > 8 keeps a field that is too wide for any row from leaving an empty row before it.
    if (x > 8 && x + width > avail) {
      x = 8;
      ++row;
    }
    // Rows are 41 apart and start at 20, which leaves space for the caption above each edit: the
    // second row is at 61.
    const int topY = 20 + 41 * row;
    edit->setGeometry(x, topY, width, edit->sizeHint().height());
    label->adjustSize();
    label->move(x, topY - 4 - label->height());
    maxRight = std::max(maxRight, x + width);
    x += width + 12;
    // Field 3 is calculated by the record, so it takes no focus, no input and no store handler.
    // ShowBMI refreshes it.
    if (f->Id() == 3) {
      edit->setReadOnly(true);
      edit->setFocusPolicy(Qt::NoFocus);
      edit->setStyleSheet(QStringLiteral("background-color: palette(button)"));
    } else {
      edit->setToolTip(def->Decimal ? QStringLiteral("Допустимые символы: '0..9', '.'")
                                    : QStringLiteral("Допустимые символы: '0..9'"));
      edit->installEventFilter(this);
      // The handler keeps the number and not f: StoreFixEdit looks the edit up again in FFixEdits.
      const int no = f->Id();
      connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
      connect(edit, &QLineEdit::editingFinished, this, [this, no] {
        try {
          StoreFixEdit(no);
        } catch (const std::exception& e) {
          AppHandleException(this, e);
        }
      });
    }
    // Widgets added to a parent that is already visible stay hidden until they are shown.
    label->show();
    edit->show();
    FFixEdits.push_back({f->Id(), edit, label});
  }
  // row is the index of the last row, hence the + 1: two rows give a height of 102.
  FFixHost->resize(std::max(avail, maxRight + 8), 20 + 41 * (row + 1));
}

QLineEdit* TframeEPMR::FixEdit(int no) const {
  for (const TFixEdit& f : FFixEdits)
    if (f.No == no) return f.Edit;
  // Null means that the template does not use this field; ShowFixEdit and StoreFixEdit then do
  // nothing.
  return nullptr;
}

// Writes the record's value into one edit. afterChange matters for field 3 alone: 22.5 appears as
// "22.50" after a new height or weight and as "22.5" on a fresh load.
void TframeEPMR::ShowFixEdit(int no, bool afterChange) {
  QLineEdit* e = FixEdit(no);
  if (!e) return;
  const TEPMR* r = FEPMR;
  QString t;
  switch (no) {
    case 1: t = frameMinusText(r->Height(), 1); break;
    case 2: t = frameZeroText(r->Weight(), 3); break;
    case 3:
      t = afterChange ? (frameRoundsToZero(r->BMI(), 2) ? QString() : QLocale::c().toString(r->BMI(), 'f', 2))
                      : frameZeroText(r->BMI(), 3);
      break;
    case 4: t = frameZeroText(r->Temperature, 1); break;
    case 5: t = frameIntText(r->IllDays); break;
    case 6: t = frameIntText(r->BPSys); break;
    case 7: t = frameIntText(r->BPDia); break;
    case 8: t = frameIntText(r->RespRate); break;
    case 9: t = frameIntText(r->HeartRate); break;
    case 10: t = frameMinusText(r->HeadCirc, 1); break;
    case 11: t = frameMinusText(r->FontanelX, 1); break;
    case 12: t = frameMinusText(r->FontanelY, 1); break;
    case 13: t = frameIntText(r->TeethCnt); break;
    case 14: t = frameIntText(r->PulseRate); break;
    case 15: t = frameZeroText(r->SatO2, 1); break;
    default: break;
  }
  e->setText(t);
}

void TframeEPMR::ShowBMI() { ShowFixEdit(3, true); }

void TframeEPMR::StoreFixEdit(int no) {
  QLineEdit* e = FixEdit(no);
  if (!e || !FEPMR) return;
  const QString t = e->text().trimmed();
  TEPMR* r = FEPMR;
  // An empty edit is stored as -1, which frameIntText shows as empty again.
  const auto i16 = [&t]() { return t.isEmpty() ? std::int16_t(-1) : std::int16_t(ConvInt(t)); };
  const auto dbl = [&t](double empty) { return t.isEmpty() ? empty : ConvFloat(t); };
  switch (no) {
    case 1:
      // Field 3 is redrawn right after the height or weight has been set, so it shows the index
      // for the new value.
      r->SetHeight(dbl(-1));
      ShowBMI();
      break;
    case 2:
      // An empty weight is not stored and the record keeps its former number. Fields 4 and 15
      // follow the same rule.
      if (t.isEmpty()) break;
      r->SetWeight(ConvFloat(t));
      ShowBMI();
      break;
    case 4:
      if (!t.isEmpty()) r->Temperature = ConvFloat(t);
      break;
    case 5: r->IllDays = i16(); break;
    case 6: r->BPSys = i16(); break;
    case 7: r->BPDia = i16(); break;
    case 8: r->RespRate = i16(); break;
    case 9: r->HeartRate = i16(); break;
    case 10: r->HeadCirc = dbl(-1); break;
    case 11: r->FontanelX = dbl(-1); break;
    case 12: r->FontanelY = dbl(-1); break;
    case 13: r->TeethCnt = i16(); break;
    case 14: r->PulseRate = i16(); break;
    case 15:
      if (!t.isEmpty()) r->SatO2 = ConvFloat(t);
      break;
    default: break;
  }
}

void TframeEPMR::CollectFixFields() {
  if (!FEPMR) return;
  // An edit that still has the focus has not sent editingFinished yet, so its text would be
  // missing from the record without this pass. Field 3 is an output and is left out.
  for (const TFixEdit& f : FFixEdits)
    if (f.No != 3) StoreFixEdit(f.No);
  FEPMR->DgnsText = memEPMRDgns->toPlainText();
}

void TframeEPMR::FillFromEPMR() {
  if (!FEPMR) return;
  FFilling = true;
  for (const TFixEdit& f : FFixEdits) ShowFixEdit(f.No, false);
  memEPMRDgns->setPlainText(FEPMR->DgnsText);
  // FFilling is a plain switch and not a counter: RebuildItemList and ShowItemValue turn it off at
  // their own end. It therefore cannot be held on across a call to them.
  FFilling = false;
  RebuildDgnsList();
  RebuildItemList();
}

// ----------------------------------------------------------------- items

TEPMRTpItm* TframeEPMR::RowItem(int row) const {
  // Row -1, which stands for no selection, gives null like any other row out of range.
  if (!FEPMR || row < 0 || row >= int(FEPMR->Itms.size())) return nullptr;
  return FEPMR->Itms[size_t(row)];
}

void TframeEPMR::SelectRow(int row) {
  if (row >= 0 && row < lstVwEPMRTpItm->topLevelItemCount())
    lstVwEPMRTpItm->setCurrentItem(lstVwEPMRTpItm->topLevelItem(row));
}

void TframeEPMR::RebuildItemList() {
  // Clearing and adding rows can change the current row; the flag stops those changes from
  // reaching ShowItemValue.
  FFilling = true;
  lstVwEPMRTpItm->clear();
  for (TEPMRTpItm* itm : FEPMR->Itms) {
    const bool ind = !VarIsClear(itm->IndId());
    QString name = ind ? itm->Ind()->Name() : itm->Name();
    if (itm->Lev() == 0) name = name.toUpper();
    auto* row = new QTreeWidgetItem(lstVwEPMRTpItm);
    // The tree is kept flat, with depth shown by five spaces a level, so level 2 gets ten. This is
    // what lets the top-level index serve as the index into Itms.
    row->setText(0, QString(5 * itm->Lev(), QLatin1Char(' ')) + name);
    // Type 2 gets no caption here, although its value is edited as text.
    row->setText(1, !ind ? QString()
                    : itm->Ind()->IndTpId() == 0 ? QStringLiteral("Число")
                    : itm->Ind()->IndTpId() == 1 ? QStringLiteral("Текст")
                                                 : QString());
  }
  FFilling = false;
  if (lstVwEPMRTpItm->topLevelItemCount() > 0) {
    // currentItemChanged is sent only when the row really changes. Dropping the selection first
    // makes sure that row 0 is shown anew.
    lstVwEPMRTpItm->setCurrentItem(nullptr);
    SelectRow(0);
  } else {
    ShowItemValue(nullptr);
  }
}

void TframeEPMR::ShowItemValue(TEPMRTpItm* itm) {
  // The editors store into CurItm, so unfinished input must be written before this moves to
  // another item.
  if (FEPMR) FEPMR->CurItm = itm;
  FFilling = true;
  // Starts from the state without a value and then swaps in one editor. No item, an item without
  // an indicator and an unknown indicator type all stay here.
  pnlEPMRIndNum->hide();
  pnlEPMRIndTxt->hide();
  pnlValButtons->hide();
  lblNoInd->show();
  if (itm && frameIsNum(itm)) {
    lblNoInd->hide();
    pnlValButtons->show();
    pnlEPMRIndNum->show();
    // Zero is shown as an empty edit, and edEPMRIndVNumExit stores an empty edit as 0, so an
    // entered 0 and no value look the same. Up to six decimals are shown without trailing zeros.
    edEPMRIndVNum->setText(itm->ValNum() == 0 ? QString() : frameFmt(itm->ValNum(), 6));
    lblSizeNameSh->setText(itm->Ind()->SizeNameSh());
  } else if (itm && frameIsText(itm)) {
    lblNoInd->hide();
    pnlValButtons->show();
    pnlEPMRIndTxt->show();
    memEPMRIndVTxt->setPlainText(itm->ValTxt());
  }
  FFilling = false;
  UpdateActions();
}

void TframeEPMR::edEPMRIndVNumExit() {
  TEPMRTpItm* itm = FEPMR ? FEPMR->CurItm : nullptr;
  // The edit exists whatever item is current, so the type is checked again before its text is
  // taken as a number.
  if (!itm || !frameIsNum(itm)) return;
  const QString t = edEPMRIndVNum->text().trimmed();
  itm->SetValNum(t.isEmpty() ? 0 : ConvFloat(t));
}

void TframeEPMR::memEPMRIndVTxtExit() {
  TEPMRTpItm* itm = FEPMR ? FEPMR->CurItm : nullptr;
  if (!itm || !frameIsText(itm)) return;
  itm->SetValTxt(memEPMRIndVTxt->toPlainText());
}

// Handles three things for the watched widgets: it filters typed characters, stores the memo when
// it loses the focus and prepares the two development tooltips. Returning true drops the key.
bool TframeEPMR::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == edEPMRIndVNum && !frameKeyAllowed(k, true)) {
      QApplication::beep();
      return true;
    }
    // frameFixDef cannot give null here, as BuildFixEdits creates edits only for numbers that have
    // an entry.
    for (const TFixEdit& f : FFixEdits)
      if (watched == f.Edit && !frameKeyAllowed(k, frameFixDef(f.No)->Decimal)) return true;
  } else if (event->type() == QEvent::FocusOut && watched == memEPMRIndVTxt) {
    memEPMRIndVTxtExit();
  } else if (event->type() == QEvent::ToolTip && watched->objectName() == QLatin1String("btnPhysDevel")) {
    // The hint depends on the current record, so it is made when the tip is asked for. The event
    // then goes on to the button, which shows the new text.
    static_cast<QWidget*>(watched)->setToolTip(PhysDevelHint());
  } else if (event->type() == QEvent::ToolTip && watched->objectName() == QLatin1String("btnNPR")) {
    static_cast<QWidget*>(watched)->setToolTip(NPRHint());
  }
  return QWidget::eventFilter(watched, event);
}

// The states are worked out from the record and the widgets each time, so a handler that changes
// either outside the action wrapper has to call this itself.
void TframeEPMR::UpdateActions() {
  TEPMRTpItm* itm = FEPMR ? FEPMR->CurItm : nullptr;
  const bool text = itm && frameIsText(itm);
  actLookup->setEnabled(text);
  actEPMRTpItmTxtLoadFile->setEnabled(text);
  actEPMRTpItmFieldClear->setEnabled(text && !memEPMRIndVTxt->toPlainText().trimmed().isEmpty());
  actSetValueDefault->setEnabled(FEPMR && !FEPMR->Itms.empty());
  // VisMdId is -1 when the record has no visit to take diagnoses from; actSetDgnsExecute tests the
  // same.
  actSetDgns->setEnabled(FEPMR && FEPMR->VisMdId != -1);
  actClearDgnsTxt->setEnabled(!memEPMRDgns->toPlainText().isEmpty());
  actEdtDgns->setEnabled(lstBxDgns->currentRow() >= 0);
  actDelDgns->setEnabled(lstBxDgns->currentRow() >= 0);
}

// --------------------------------------------------------- value actions

void TframeEPMR::actLookupExecute() {
  TEPMRTpItm* itm = FEPMR ? FEPMR->CurItm : nullptr;
  if (!itm || !frameIsText(itm)) return;
  // Takes the memo's text and not the item's, which is older until the memo loses the focus.
  QString text = memEPMRIndVTxt->toPlainText();
  if (!FEPMRMap->ChooseItmVal(itm, FEPMR->EPMRTpOvId, text)) return;
  itm->SetValTxt(text);
  FFilling = true;
  // Reads the text back from the item, so the memo shows what is really stored.
  memEPMRIndVTxt->setPlainText(itm->ValTxt());
  FFilling = false;
  if (text.isEmpty()) FEPMR->IsModified = true;
  else SetModified();
}

void TframeEPMR::actEPMRTpItmFieldClearExecute() {
  TEPMRTpItm* itm = FEPMR ? FEPMR->CurItm : nullptr;
  if (!itm) return;
  // The chosen values and their text describe the same choice, so both are emptied.
  itm->ValLst()->Clear();
  itm->SetValTxt(QString());
  memEPMRIndVTxt->clear();
  FEPMR->IsModified = true;
}

void TframeEPMR::actEPMRTpItmHistoryExecute() { ShowInfoMsg(QStringLiteral("Извините, эта функция пока не реализована.")); }

void TframeEPMR::actEPMRTpItmTxtLoadFileExecute() {
  const QString path = ChooseTextFile ? ChooseTextFile() : QString();
  QString text;
  // The file is read as text and fills the memo only.
  if (path.isEmpty() || !EPMRReadTextFile(path, text)) return;
  memEPMRIndVTxt->setPlainText(text);
  // Text set by the program causes no loss of focus, so it is stored by hand. The clipboard button
  // below does the same.
  memEPMRIndVTxtExit();
}

void TframeEPMR::spBtnExtLoadFromClipBoardClick() {
  memEPMRIndVTxt->setPlainText(QApplication::clipboard()->text());
  memEPMRIndVTxtExit();
}

void TframeEPMR::cmbBxEPMRTpOptValClick() {
  const int i = cmbBxEPMRTpOptVal->currentIndex();
  if (!FEPMR || i < 0 || i >= FOptValLst.Count()) return;
  FEPMR->EPMRTpOvId = static_cast<TObjVar*>(FOptValLst.Objects(i))->Value;
  FEPMR->IsModified = true;
}

void TframeEPMR::actSetValueDefaultExecute() {
  if (!FEPMR || FEPMR->Itms.empty()) return;
  if (AskOkCancel(QStringLiteral("Подстановка значений по умолчанию удалит все введенные данные текущей ЭПМЗ. Выполнить подстановку?"))) {
    for (TEPMRTpItm* itm : FEPMR->Itms) {
      if (!frameIsText(itm)) continue;
      TStringList ids;
      FEPMRMap->FillDefaultValIds(itm->Id(), FEPMR->EPMRTpOvId, &ids);
      QString text;
      // Without default ids the item gets the template's default text. Otherwise the text is built
      // from the ids, and the ids also become the item's chosen values.
      if (ids.Count() == 0) {
        FEPMRMap->GetItmTxtDefault(itm->Id(), FEPMR->EPMRTpOvId, text);
      } else {
        FEPMRMap->GetItmValText(itm->Id(), FEPMR->EPMRTpOvId, text, &ids);
        itm->ValLst()->Clear();
        for (int k = 0; k < ids.Count(); ++k) {
          auto* v = new TEPMRTpItmVal(FDtMdObj);
          v->SetId(ids.Strings(k).toInt());
          itm->ValLst()->Add(v);
        }
      }
      itm->SetValTxt(text);
    }
    FEPMR->IsModified = true;
    // The memo still shows the old text. Leaving the row and selecting it again reloads it from
    // the item.
    lstVwEPMRTpItm->setCurrentItem(nullptr);
    SelectRow(0);
    // The visit's diagnoses replace the text only when the user agreed.
    if (FEPMR->VisMdId != -1) actSetDgnsExecute();
  }
}

void TframeEPMR::actSetValueFromPriorExecute() {
  if (!FEPMR) return;
  TStringList prior(true);
  FEPMRMap->FillPriorEPMRLst(FEPMR->Person ? FEPMR->Person->Id() : -1, &prior, FEPMR->DtTmBeg);
  auto d = std::make_unique<TfrmRepPrmListBox>(this);
  d->setWindowTitle(QStringLiteral("Параметры заполнения"));
  d->SetHeadText(QStringLiteral("Список предыдущих ЭПМЗ:"));
  // The dialog keeps just the pointer. prior is declared before the dialog and so is destroyed
  // after it.
  d->SetItems(&prior);
  d->SetCloseAfterExecute(false);
  // ItemIndex stays at -1 when the list was empty, so an OK without a choice also ends here.
  if (ExecDialog(d.get()) != QDialog::Accepted || d->ItemIndex < 0 || d->ItemIndex >= prior.Count()) return;
  // Each text has an object at the same index that holds the id of the source record.
  const int src = static_cast<TObjVar*>(prior.Objects(d->ItemIndex))->Value.toInt();
  // Each item takes over the plain value as well as the set of chosen values, so the text and its
  // ids come from the same source record.
  for (TEPMRTpItm* itm : FEPMR->Itms) {
    FEPMRMap->LoadItmValFromEPMR(src, itm);
    FEPMRMap->LoadItmValSetFromEPMR(src, itm);
  }
  FEPMR->IsModified = true;
  lstVwEPMRTpItm->setCurrentItem(nullptr);
  SelectRow(0);
}

// -------------------------------------------------------------- diagnoses

void TframeEPMR::RebuildDgnsList() {
  lstBxDgns->clear();
  for (int i = 0; i < FEPMR->Dgnss.Count(); ++i) {
    const TEPMRDgns* d = FEPMR->Dgnss.Items(i);
    // EditState is 0 for an untouched diagnosis, 1 for an edited one, 2 for one added and not yet
    // saved, and 3 for one to be deleted. The last kind stays in Dgnss but is hidden from the
    // user.
    if (d->EditState == 3) continue;
    // Drops the part before the first ", ": "A, B, C" gives "B, C". A text without that separator
    // gives an empty string, and the full text is used below.
    const QString type = d->DstpText.section(QStringLiteral(", "), 1);
    auto* row = new QListWidgetItem(
        QStringLiteral("%1, (%2), %3").arg(DgnsCdDotted(d->DsunCd), type.isEmpty() ? d->DstpText : type, d->DsNameJoin), lstBxDgns);
    // The row holds the diagnosis itself and not an index, because hidden entries make row numbers
    // differ from positions in Dgnss. The pointer is good only while the entry exists, so the rows
    // are rebuilt after each change.
    row->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<TEPMRDgns*>(d))));
  }
}

void TframeEPMR::actSetDgnsExecute() {
  if (!FEPMR || FEPMR->VisMdId == -1) return;
  TStringList lines;
  FEPMRMap->FillVisDgnsLst(FEPMR->VisMdId, &lines);
  QStringList text;
  for (int i = 0; i < lines.Count(); ++i) text << lines.Strings(i);
  // Replaces the whole memo. FFilling is off here, so textChanged marks the record as modified.
  memEPMRDgns->setPlainText(text.join(QLatin1Char('\n')));
}

void TframeEPMR::actClearDgnsTxtExecute() { memEPMRDgns->clear(); }

void TframeEPMR::actAddDgnsExecute() {
  if (!FEPMR) return;
  // The new diagnosis belongs to this method until the dialog reports that it was appended;
  // otherwise it is freed on return.
  auto d = std::make_unique<TEPMRDgns>();
  auto dlg = std::make_unique<TfrmEPMRDgnsEdt>(this, FDtMdObj);
  dlg->SetMode(TfrmEPMRDgnsEdt::cModeAdd);
  dlg->SetDgns(d.get());
  dlg->SetDgnsLst(&FEPMR->Dgnss);
  const bool ok = ExecDialog(dlg.get()) == QDialog::Accepted;
  // Appending and accepting are checked apart. Once the list holds the pointer it must be released
  // even if the dialog was not accepted, or the list would keep a freed object.
  if (dlg->Appended()) {
    TEPMRDgns* added = d.release();  // the list owns it now
    if (ok) {
      added->EditState = 2;
      FEPMR->IsModified = true;
    }
  }
  RebuildDgnsList();
}

void TframeEPMR::actEdtDgnsExecute() {
  QListWidgetItem* row = lstBxDgns->currentItem();
  if (!FEPMR || !row) return;
  auto* d = static_cast<TEPMRDgns*>(row->data(Qt::UserRole).value<void*>());
  auto dlg = std::make_unique<TfrmEPMRDgnsEdt>(this, FDtMdObj);
  dlg->SetMode(TfrmEPMRDgnsEdt::cModeEdit);
  dlg->SetDgns(d);
  dlg->SetDgnsLst(&FEPMR->Dgnss);
  if (ExecDialog(dlg.get()) == QDialog::Accepted) {
    FEPMR->IsModified = true;
    // Only an untouched diagnosis becomes an edited one. A new one stays at 2, so that it still
    // counts as never saved.
    if (d->EditState == 0) d->EditState = 1;
  }
  RebuildDgnsList();
}

void TframeEPMR::actDelDgnsExecute() {
  QListWidgetItem* row = lstBxDgns->currentItem();
  if (!FEPMR || !row) return;
  auto* d = static_cast<TEPMRDgns*>(row->data(Qt::UserRole).value<void*>());
  if (!AskYesNo(QStringLiteral("Удалить запись с %1?").arg(DgnsCdDotted(d->DsunCd)))) return;
  if (d->EditState == 2) {
    FEPMR->Dgnss.Delete(FEPMR->Dgnss.IndexOf(d));  // never saved: gone
  } else {
    // A saved diagnosis is only marked and keeps its place in Dgnss, so its pointer stays good.
    d->EditState = 3;
    FEPMR->IsModified = true;
  }
  // The row carries a pointer that may no longer be good after the delete above, so it goes before
  // anything can read it.
  delete row;
  RebuildDgnsList();
}

// ---------------------------------------------------- development dialogs

void TframeEPMR::actPhysDevelExecute() {
  if (!FEPMR) return;
  // The dialog works on the record, so values still sitting in the edits are stored first.
  CollectFixFields();
  auto d = std::make_unique<TfrmEPMRGetPhysDevel>(this, FEPMRMap, FEPMR, FDtMdObj);
  if (ExecDialog(d.get()) == QDialog::Accepted) {
    // The dialog may have changed the record's values, so the whole frame is filled again.
    // FChangedByDialog stays on until the next ShowEPMR.
    FillFromEPMR();
    FChangedByDialog = true;
  }
}

void TframeEPMR::actNPRExecute() {
  if (!FEPMR) return;
  // A record without a person counts as age 0 and gets the dialog for the youngest.
  const double age = FEPMR->Person ? FEPMR->Person->AgeExt() : 0;
  std::unique_ptr<QDialog> d;
  // Ages below 4 get the first dialog, 4 to 6 inclusive the second. Above 6 no dialog is made, the
  // stored result is cleared and a message explains why.
  if (age < 4) d = std::make_unique<TfrmEPMRGetPkzNPR>(this, FEPMRMap, FEPMR, FDtMdObj);
  else if (age <= 6) d = std::make_unique<TfrmEPMRGetPkzNPR46>(this, FEPMRMap, FEPMR, FDtMdObj);
  if (!d) {
    FEPMR->NPRId = VarNull();
    ShowInfoMsg(QStringLiteral("НПР определяется до 6-ти летнего возраста!"));
    return;
  }
  if (ExecDialog(d.get()) == QDialog::Accepted) FChangedByDialog = true;
}

QString TframeEPMR::PhysDevelHint() const {
  if (!FEPMRMap) return QString();
  QString h, b, c;
  FEPMRMap->GetSdsBandNames(h, b, c);
  // All five texts go in with one call, which replaces the places in a single pass. A percent sign
  // inside a band name is therefore not taken for a placeholder.
  return QStringLiteral("Рост/возраст: %1%2ИМТ/возраст: %3%4Окужность головы: %5").arg(h, QStringLiteral("\n"), b,
                                                                                       QStringLiteral("\n"), c);
}

QString TframeEPMR::NPRHint() const {
  QString t;
  if (FEPMRMap) FEPMRMap->GetNPRDescr(t);
  return t;
}

void TframeEPMR::FrameResize() {
  // The two columns take 330 of the 350 units, which leaves 20 free beside them. Widths go through
  // ScaleValue, so new ones should too.
  lstVwEPMRTpItm->setFixedWidth(ScaleValue(350));
  lstVwEPMRTpItm->setColumnWidth(0, ScaleValue(254));
  lstVwEPMRTpItm->setColumnWidth(1, ScaleValue(76));
}

void TframeEPMR::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Fixed widths are set again on each resize, the one before the first showing included.
  FrameResize();
}
