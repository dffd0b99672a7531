/*
 * Lists the staff sets that the data module finds for a department and date, and exchanges the
 * choice with the caller through a list of ids as text. FormShow rebuilds the lines and ticks them
 * from that list; btnOkClick writes the ticks back to it. The setters must therefore be called
 * before the window is shown.
 */
#include "MdPrsSetGrp.h"

#include "AppHandlers.h"
#include "ButtonExt.h"
#include "CheckListBox.h"
#include "DMLookup.h"
#include "DMPersVisEdt.h"
#include "EdtControls.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "VarUtils.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

TfrmMdPrsSetGrp::TfrmMdPrsSetGrp(QWidget* owner)
    : TFormBase(owner), FItems(new TStringList(true)), FOnDate(QDate::currentDate()) {
  setWindowTitle(QStringLiteral("Выбор группы специалистов"));
  resize(560, 480);
  frameChLstBox = new TframeChLstBox(this);
  frameChLstBox->setObjectName(QStringLiteral("frameChLstBox"));
  frameChLstBox->spBtnFilter->setEnabled(false);  // no filter here
  QHBoxLayout* buttons = NewOkCancelRow(this, btnOk, btnCancel);
  auto* main = new QVBoxLayout(this);
  main->addWidget(frameChLstBox, 1);
  main->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TfrmMdPrsSetGrp::~TfrmMdPrsSetGrp() { delete FItems; }

void TfrmMdPrsSetGrp::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  FormShow();
  // Centred on the screen.
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void TfrmMdPrsSetGrp::FormShow() {
  setWindowTitle(QStringLiteral("Выбор группы специалистов"));
  TCheckListBox* box = frameChLstBox->chLstBox;
  box->setFocusPolicy(Qt::ClickFocus);  // no tab stop
  box->clear();
  // The box is emptied first because its lines point to the objects that FItems owns.
  FItems->Clear();
  if (FDm) FDm->FillMdPrsSetGrp(FPodrId, *FItems, FOnDate);
  QString podr;
  if (gDtMdLookup) gDtMdLookup->GetPodrDescr(FPodrId == -1 ? VarNull() : QVariant(FPodrId), podr);
  frameChLstBox->lblHead->setText(
      QStringLiteral("Подразделение: %1 (список актуален на дату: %2)").arg(podr, DateToStr(FOnDate)));
  // The ids are compared as numbers, so the order and repeats in the caller's list do not matter.
  // Without a list no line is ticked.
  QSet<int> chosen;
  if (FIdLst)
    for (int i = 0; i < FIdLst->Count(); ++i) chosen.insert(FIdLst->Strings(i).toInt());
  for (int i = 0; i < FItems->Count(); ++i) {
    auto* item = dynamic_cast<TMdPrsSetGrpItm*>(FItems->Objects(i));
    const int row = box->AddItem(FItems->Strings(i), item);
    item->Checked = chosen.contains(item->MdPrsSetId);
    box->SetChecked(row, item->Checked);
  }
}

void TfrmMdPrsSetGrp::btnOkClick() {
  try {
    TCheckListBox* box = frameChLstBox->chLstBox;
    if (FIdLst) FIdLst->Clear();
    for (int i = 0; i < box->Count(); ++i) {
      auto* item = dynamic_cast<TMdPrsSetGrpItm*>(box->ItemObject(i));
      if (!item) continue;
      item->Checked = box->Checked(i);
      if (item->Checked && FIdLst) FIdLst->Add(QString::number(item->MdPrsSetId));
    }
    accept();
  } catch (const std::exception& e) {
    AppHandleException(this, e);
  }
}

void TfrmMdPrsSetGrp::btnCancelClick() { reject(); }
