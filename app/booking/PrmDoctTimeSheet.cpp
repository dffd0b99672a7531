#include "PrmDoctTimeSheet.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "AppDef.h"
#include "AppProcList.h"
#include "AppProcObj.h"
#include "DMRefDoct.h"
#include "VarUtils.h"
#include "StrList.h"
#include "UframeCmbBox.h"
#include "UframeDtBegDtEnd.h"
#include "UframeTmBegTmEnd.h"

TfrmPrmDoctTimeSheet::TfrmPrmDoctTimeSheet(QWidget* owner) : TfrmPrmBase(owner) {
  setObjectName(QStringLiteral("frmPrmDoctTimeSheet"));
  setWindowTitle(QStringLiteral("Параметры расписания"));
  auto* lay = new QVBoxLayout(pnlData);
  frameDtBegDtEnd = new TframeDtBegDtEnd(pnlData);
  frameDtBegDtEnd->setObjectName(QStringLiteral("frameDtBegDtEnd"));
  frameTmBegTmEnd = new TframeTmBegTmEnd(pnlData);
  frameTmBegTmEnd->setObjectName(QStringLiteral("frameTmBegTmEnd"));
  frameCmbBx = new TframeCmbBox(pnlData);
  frameCmbBx->setObjectName(QStringLiteral("frameCmbBx"));
  frameCmbBx->setFocusPolicy(Qt::NoFocus);
  lay->addWidget(frameDtBegDtEnd);
  lay->addWidget(frameTmBegTmEnd);
  lay->addWidget(frameCmbBx);
  auto* days = new QHBoxLayout;
  days->addWidget(new QLabel(QStringLiteral("Дни недели:"), pnlData));
  const char* const names[] = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};
  for (size_t i = 0; i < chBxDay.size(); ++i) {
    chBxDay[i] = new QCheckBox(QString::fromUtf8(names[i]), pnlData);
    chBxDay[i]->setObjectName(QStringLiteral("chBxDay_%1").arg(i + 1));
    days->addWidget(chBxDay[i]);
  }
  days->addStretch();
  lay->addLayout(days);
  resize(450, 213 + 40);
}

TfrmPrmDoctTimeSheet::~TfrmPrmDoctTimeSheet() = default;

std::array<bool, 7> TfrmPrmDoctTimeSheet::Days() const {
  std::array<bool, 7> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = chBxDay[i]->isChecked();
  return out;
}

void TfrmPrmDoctTimeSheet::showEvent(QShowEvent* event) {
  TfrmPrmBase::showEvent(event);
  frameDtBegDtEnd->FrameEnter();
  frameTmBegTmEnd->FrameEnter();
  frameCmbBx->lblHead->setText(QStringLiteral("%1:").arg(FCmbHead));
  // The items point at the list's objects, which the opener keeps.
  frameCmbBx->CmbBox->clear();
  if (FPodrLst)
    for (int i = 0; i < FPodrLst->Count(); ++i)
      CmbBxAddItem(frameCmbBx->CmbBox, FPodrLst->Strings(i), FPodrLst->Objects(i));
  SelectCmbBxItem(frameCmbBx->CmbBox, FPodrId);
}

void TfrmPrmDoctTimeSheet::btnOkClick() {
  TfrmPrmBase::btnOkClick();
  if (ModalResult() != QDialog::Accepted) return;
  frameDtBegDtEnd->FrameExit();
  frameTmBegTmEnd->FrameExit();
  FPodrId = GetCmbBxItemId(frameCmbBx->CmbBox);
}

int DoctTimeSheetRun(TDtMdRefDoct* dm, const QList<int>& doctIds, QWidget* owner) {
  TStringList podr(true);
  TAppProcObj proc(dm->DtMdObj);
  if (!proc.FillPodrLst(gPrivVar->LPUId, false, podr)) return -1;
  TfrmPrmDoctTimeSheet dlg(owner);
  dlg.frameDtBegDtEnd->SetDtBeg(Today());
  dlg.frameDtBegDtEnd->SetDtEnd(Today());
  dlg.frameTmBegTmEnd->SetTmBeg(QTime(8, 0));
  dlg.frameTmBegTmEnd->SetTmEnd(QTime(20, 0));
  dlg.SetCmbHead(QStringLiteral("Подразделение"));
  dlg.SetPodrLst(&podr);
  for (int i = 0; i < 6; ++i) dlg.chBxDay[size_t(i)]->setChecked(true);
  if (dlg.exec() != QDialog::Accepted) return -1;
  return dm->GenerateTimeSheets(doctIds, dlg.PodrId(), dlg.frameDtBegDtEnd->DtBeg, dlg.frameDtBegDtEnd->DtEnd,
                                dlg.frameTmBegTmEnd->TmBeg, dlg.frameTmBegTmEnd->TmEnd, dlg.Days(), gPrivVar->LPUId);
}
