#include "PrmExportPrsLstLink.h"

#include "AppProcList.h"
#include "AppType.h"
#include "Exceptions.h"
#include "StrList.h"
#include "UframeCmbBox.h"
#include "UframeCmbBx.h"
#include "UframeDtBegDtEnd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

TfrmPrmExportPrsLstLink* gfrmPrmExportPrsLstLink = nullptr;

namespace {
// A radio group of two items in two columns.
QGroupBox* linkDlgRadioGroup(QWidget* parent, const char* name, const QString& title, const QStringList& items,
                             QButtonGroup*& buttons) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QLatin1String(name));
  box->setFixedHeight(56);
  auto* lay = new QHBoxLayout(box);
  lay->setContentsMargins(8, 4, 8, 4);
  buttons = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], box);
    b->setObjectName(QStringLiteral("%1Item%2").arg(QLatin1String(name)).arg(i));
    buttons->addButton(b, i);
    lay->addWidget(b);
  }
  return box;
}

const char* const cLinkDlgFormats[] = {"DBF", "XML", "CSV"};
}  // namespace

TfrmPrmExportPrsLstLink::TfrmPrmExportPrsLstLink(QWidget* owner) : TfrmRepPrm0(owner) {
  setObjectName(QStringLiteral("frmPrmExportPrsLstLink"));
  setWindowTitle(QStringLiteral("Параметры экспорта"));
  QLayout* data = pnlData->layout();
  // The period frame of the base goes below the two radio groups.
  data->removeWidget(frameDtBegDtEnd);
  rdGrpSelectMode = linkDlgRadioGroup(pnlData, "rdGrpSelectMode", QStringLiteral("Вариант выбора:"),
                                      {QStringLiteral("По дипазону дат"), QStringLiteral("Все")}, rdGrpSelectModeBtns);
  rdGrpReceiver = linkDlgRadioGroup(pnlData, "rdGrpReceiver", QStringLiteral("Получатель:"),
                                    {QStringLiteral("СМО"), QStringLiteral("ТФОМС")}, rdGrpReceiverBtns);
  data->addWidget(rdGrpSelectMode);
  data->addWidget(rdGrpReceiver);
  data->addWidget(frameDtBegDtEnd);
  frameCmbBx = new TframeCmbBx(pnlData);
  frameCmbBx->setObjectName(QStringLiteral("frameCmbBx"));
  frameCmbBx->SetPrmName(QStringLiteral("Страховая компания"));
  frameCmbBx->SetChecked(true);
  frameCmbBx->setFocusPolicy(Qt::NoFocus);
  frameCmbBx->setFixedHeight(std::max(frameCmbBx->sizeHint().height(), 30));
  data->addWidget(frameCmbBx);
  auto* row = new QWidget(pnlData);
  row->setObjectName(QStringLiteral("pnlFile"));
  row->setFixedHeight(32);
  auto* rowLay = new QHBoxLayout(row);
  rowLay->setContentsMargins(8, 2, 8, 2);
  cmbBxFileFormatShar = new QComboBox(row);
  cmbBxFileFormatShar->setObjectName(QStringLiteral("cmbBxFileFormatShar"));
  for (const char* f : cLinkDlgFormats) cmbBxFileFormatShar->addItem(QLatin1String(f));
  edFileName = new QLineEdit(row);
  edFileName->setObjectName(QStringLiteral("edFileName"));
  edFileName->setToolTip(QStringLiteral("Имя файла выгрузки"));
  spBtnFileNameDBF = new QToolButton(row);
  spBtnFileNameDBF->setObjectName(QStringLiteral("spBtnFileNameDBF"));
  spBtnFileNameDBF->setText(QStringLiteral("..."));
  rowLay->addWidget(cmbBxFileFormatShar);
  rowLay->addWidget(edFileName, 1);
  rowLay->addWidget(spBtnFileNameDBF);
  data->addWidget(row);
  connect(rdGrpSelectModeBtns, &QButtonGroup::idClicked, this, [this] { rdGrpSelectModeClick(); });
  connect(rdGrpReceiverBtns, &QButtonGroup::idClicked, this, [this] { rdGrpReceiverClick(); });
  connect(cmbBxFileFormatShar, qOverload<int>(&QComboBox::activated), this, [this] { cmbBxFileFormatSharClick(); });
  connect(spBtnFileNameDBF, &QToolButton::clicked, this, [this] { spBtnFileNameDBFClick(); });
  connect(edFileName, &QLineEdit::editingFinished, this, [this] { FileName = edFileName->text(); });
  InsCmpId = -1;
  FileName.clear();
  SelectMode = 0;
}

void TfrmPrmExportPrsLstLink::SetInsCmpItems(TStringList* items) { frameCmbBx->SetItems(items); }

void TfrmPrmExportPrsLstLink::FormShow() {
  TfrmRepPrm0::FormShow();
  frameDtBegDtEnd->setFocusPolicy(Qt::NoFocus);
  frameCmbBx->setFocusPolicy(Qt::NoFocus);
  frameCmbBx->SetPrmId(InsCmpId);
  frameCmbBx->FrameEnter();
  SelectCmbBxItem(frameCmbBx->cmbBx, InsCmpId);
  edFileName->setText(FileName);
  if (auto* b = rdGrpSelectModeBtns->button(SelectMode)) b->setChecked(true);
  if (auto* b = rdGrpReceiverBtns->button(ReceiverMode)) b->setChecked(true);
  ApplyVisibility();
  cmbBxFileFormatShar->setCurrentIndex(FileFormat >= 0 && FileFormat <= 2 ? FileFormat : 0);
  cmbBxFileFormatSharClick();
}

void TfrmPrmExportPrsLstLink::ApplyVisibility() {
  const bool byPeriod = rdGrpSelectModeBtns->checkedId() != 1;
  frameDtBegDtEnd->setVisible(byPeriod);
  rdGrpReceiver->setVisible(byPeriod);
  frameCmbBx->setVisible(byPeriod && rdGrpReceiverBtns->checkedId() != 1);
}

void TfrmPrmExportPrsLstLink::rdGrpSelectModeClick() { ApplyVisibility(); }
void TfrmPrmExportPrsLstLink::rdGrpReceiverClick() { ApplyVisibility(); }

void TfrmPrmExportPrsLstLink::cmbBxFileFormatSharClick() {
  const int i = std::clamp(cmbBxFileFormatShar->currentIndex(), 0, 2);
  FileFormat = i;
  if (SaveDialog) PrepareSaveDialog();
}

void TfrmPrmExportPrsLstLink::PrepareSaveDialog() {
  if (!SaveDialog) {
    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
  }
  const QString ext = QLatin1String(cLinkDlgFormats[FileFormat]);
  SaveDialog->setDefaultSuffix(ext);
  SaveDialog->setDirectory(gPrivDir);
  SaveDialog->selectFile(QDir(gPrivDir).filePath(QStringLiteral("Test.") + ext));
  SaveDialog->setNameFilters({QStringLiteral("%1 (*.%1)").arg(ext), QStringLiteral("Все (*.*)")});
}

void TfrmPrmExportPrsLstLink::spBtnFileNameDBFClick() {
  // Made on first use (a file dialog reads its folder when it is made), set
  // up for the chosen format.
  PrepareSaveDialog();
  if (!FileName.isEmpty()) SaveDialog->selectFile(FileName);
  if (SaveDialog->exec() == QDialog::Accepted && !SaveDialog->selectedFiles().isEmpty())
    edFileName->setText(SaveDialog->selectedFiles().constFirst());
}

void TfrmPrmExportPrsLstLink::btnOkClick() {
  TfrmRepPrm0::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  SelectMode = std::max(0, rdGrpSelectModeBtns->checkedId());
  ReceiverMode = std::max(0, rdGrpReceiverBtns->checkedId());
  InsCmpId = GetCmbBxItemId(frameCmbBx->cmbBx);
  FileName = edFileName->text();
  if (FileName.isEmpty()) throw Exception(QStringLiteral("Не указано имя файла!"));
  const QString ext = QLatin1Char('.') + QFileInfo(FileName).suffix().toUpper();
  static const char* const cMsgs[] = {"Указан не DBF файл!", "Указан не XML файл!", "Указан не CSV файл!"};
  if (ext != QLatin1Char('.') + QLatin1String(cLinkDlgFormats[FileFormat]))
    throw Exception(QString::fromUtf8(cMsgs[FileFormat]));
}
