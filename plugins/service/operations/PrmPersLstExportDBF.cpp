#include "PrmPersLstExportDBF.h"

#include "HelpViewer.h"
#include "AppProcList.h"
#include "AppType.h"
#include "ConvText.h"
#include "Exceptions.h"
#include "VarUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TfrmPrmPersLstExportDBF* gfrmPrmPersLstExportDBF = nullptr;

TfrmPrmPersLstExportDBF::TfrmPrmPersLstExportDBF(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmPrmPersLstExportDBF"));
  setWindowTitle(QStringLiteral("Параметры выгрузки"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edLPUCd = new QLineEdit(this);
  edLPUCd->setObjectName(QStringLiteral("edLPUCd"));
  edLPUCd->setToolTip(QStringLiteral("Код ЛПУ"));
  mEdtDtBeg = new QLineEdit(this);
  mEdtDtBeg->setObjectName(QStringLiteral("mEdtDtBeg"));
  mEdtDtBeg->setInputMask(QStringLiteral("99.99.9999;_"));
  cmbBxUchCd = new QComboBox(this);
  cmbBxUchCd->setObjectName(QStringLiteral("cmbBxUchCd"));
  cmbBxUchCd->setToolTip(QStringLiteral("Участок"));
  QPalette pal = cmbBxUchCd->palette();
  pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
  cmbBxUchCd->setPalette(pal);
  auto* fileRow = new QHBoxLayout;
  edFileNameDBF = new QLineEdit(this);
  edFileNameDBF->setObjectName(QStringLiteral("edFileNameDBF"));
  edFileNameDBF->setToolTip(QStringLiteral("Имя файла выгрузки"));
  spBtnFileNameDBF = new QToolButton(this);
  spBtnFileNameDBF->setObjectName(QStringLiteral("spBtnFileNameDBF"));
  spBtnFileNameDBF->setText(QStringLiteral("..."));
  fileRow->addWidget(edFileNameDBF, 1);
  fileRow->addWidget(spBtnFileNameDBF);
  form->addRow(QStringLiteral("Код ЛПУ:"), edLPUCd);
  form->addRow(QStringLiteral("Дата нач:"), mEdtDtBeg);
  form->addRow(QStringLiteral("Участок:"), cmbBxUchCd);
  form->addRow(QStringLiteral("Имя файла:"), fileRow);
  lay->addLayout(form);
  auto* sortBox = new QGroupBox(QStringLiteral("Сортировка по"), this);
  sortBox->setObjectName(QStringLiteral("rdGrpPrsSortMode"));
  auto* sortLay = new QHBoxLayout(sortBox);
  rdGrpPrsSortMode = new QButtonGroup(sortBox);
  const QStringList sorts{QStringLiteral("ФИО"), QStringLiteral("Дате рождения")};
  for (int i = 0; i < sorts.size(); ++i) {
    auto* b = new QRadioButton(sorts[i], sortBox);
    b->setObjectName(QStringLiteral("rdGrpPrsSortModeItem%1").arg(i));
    rdGrpPrsSortMode->addButton(b, i);
    sortLay->addWidget(b);
  }
  rdGrpPrsSortMode->button(0)->setChecked(true);
  lay->addWidget(sortBox);
  chBxCloseAfterExecute = new QCheckBox(QStringLiteral("Закрыть после выполнения"), this);
  chBxCloseAfterExecute->setObjectName(QStringLiteral("chBxCloseAfterExecute"));
  lay->addWidget(chBxCloseAfterExecute);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnExecute = new QPushButton(QStringLiteral("Выполнить"), this);
  btnExecute->setObjectName(QStringLiteral("btnExecute"));
  btnExecute->setDefault(true);
  btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  buttons->addWidget(btnExecute);
  buttons->addWidget(btnClose);
  buttons->addWidget(btnHelp);
  lay->addLayout(buttons);
  connect(btnExecute, &QPushButton::clicked, this, [this] { RunClick([this] { btnExecuteClick(); }); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] { AppHelpContext(HelpContext()); });
  connect(spBtnFileNameDBF, &QToolButton::clicked, this, [this] { spBtnFileNameDBFClick(); });
  resize(420, 260);
  // FormCreate
  LPUCd.clear();
  DtBeg = Today();
  CloseAfterExecute = false;
  UchCd = -1;
}

TfrmPrmPersLstExportDBF::~TfrmPrmPersLstExportDBF() { FreeUchItems(); }

void TfrmPrmPersLstExportDBF::FreeUchItems() {
  CmbBxFreeObjects(cmbBxUchCd);
}

void TfrmPrmPersLstExportDBF::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous()) return;
  edLPUCd->setText(LPUCd);
  mEdtDtBeg->setText(DateToStr(DtBeg));
  FreeUchItems();
  if (UchQuery) FillUchCmbBx(cmbBxUchCd, UchQuery, UchCd);
  edFileNameDBF->setText(FileName);
  if (auto* b = rdGrpPrsSortMode->button(SortMode)) b->setChecked(true);
  chBxCloseAfterExecute->setChecked(CloseAfterExecute);
}

void TfrmPrmPersLstExportDBF::hideEvent(QHideEvent* event) {
  TFormBase::hideEvent(event);
  FreeUchItems();
}

void TfrmPrmPersLstExportDBF::spBtnFileNameDBFClick() {
  // Made on first use: a file dialog reads its folder when it is made.
  if (!SaveDialog) {
    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setDefaultSuffix(QStringLiteral("DBF"));
    SaveDialog->setNameFilter(QStringLiteral("DBF (*.DBF)"));
    SaveDialog->setDirectory(gPrivDir);
    SaveDialog->selectFile(QDir(gPrivDir).filePath(QStringLiteral("Test.DBF")));
  }
  if (!FileName.isEmpty()) SaveDialog->selectFile(FileName);
  if (SaveDialog->exec() == QDialog::Accepted && !SaveDialog->selectedFiles().isEmpty())
    edFileNameDBF->setText(SaveDialog->selectedFiles().constFirst());
}

void TfrmPrmPersLstExportDBF::btnExecuteClick() {
  LPUCd = edLPUCd->text();
  if (LPUCd.isEmpty()) throw Exception(QStringLiteral("Не указан код ЛПУ!"));
  DtBeg = ConvDate(mEdtDtBeg->text());
  if (cmbBxUchCd->count() > 0) UchCd = GetCmbBxItemId(cmbBxUchCd);
  CloseAfterExecute = chBxCloseAfterExecute->isChecked();
  FileName = edFileNameDBF->text();
  if (FileName.isEmpty()) throw Exception(QStringLiteral("Не указано имя файла!"));
  if (QLatin1Char('.') + QFileInfo(FileName).suffix().toUpper() != QStringLiteral(".DBF"))
    throw Exception(QStringLiteral("Указан не DBF файл!"));
  SortMode = std::max(0, rdGrpPrsSortMode->checkedId());
  SetModalResult(QDialog::Accepted);
}
