#include "RepPrmF039.h"

#include "AppProcList.h"
#include "AppProcObj.h"
#include "AppType.h"
#include "Exceptions.h"
#include "RepPrmWnd.h"
#include "StrList.h"
#include "UframeCmbBox.h"
#include "UframeDtBegDtEnd.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
TDropDownComboBox* NewList(QWidget* parent, const char* name) {
  auto* b = new TDropDownComboBox(parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

void FillBox(QComboBox* box, TStringList& items) {
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
}
}  // namespace

TfrmRepPrmF039::TfrmRepPrmF039(QWidget* owner, TDtMdObj* dtMdObj)
    : TFormBase(owner), DtBeg(QDate::currentDate()), DtEnd(DtBeg), FAppProcObj(std::make_unique<TAppProcObj>(dtMdObj)) {
  setObjectName(QStringLiteral("frmRepPrmF039"));
  setWindowTitle(QStringLiteral("Форма №039/у-02 по врачу"));
  SetPosition(TFormPosition::poScreenCenter);
  DtMdObj = dtMdObj;
  auto* lay = new QVBoxLayout(this);
  frameDtBegDtEnd = new TframeDtBegDtEnd(this);
  lay->addWidget(frameDtBegDtEnd);
  auto* form = new QFormLayout;
  cmbBxDoct = NewList(this, "cmbBxDoct");
  cmbBxMedSpcCd = NewList(this, "cmbBxMedSpcCd");
  cmbBxFormRepTp = NewList(this, "cmbBxFormRepTp");
  cmbBxFormRepTp->addItems({QStringLiteral("Стандарт"), QStringLiteral("ZUV")});
  form->addRow(QStringLiteral("Врач:"), cmbBxDoct);
  form->addRow(QStringLiteral("Специализ:"), cmbBxMedSpcCd);
  form->addRow(QStringLiteral("Вид формы отчета:"), cmbBxFormRepTp);
  lay->addLayout(form);
  lay->addStretch();
  const TWndButtons b = MakeWndButtons(this, QStringLiteral("Ok"), QStringLiteral("Отмена"), true, [this] { btnOkClick(); });
  lay->addWidget(b.Panel);
  chBxCloseAfterExecute = b.chBxCloseAfterExecute;
  btnOk = b.btnOk;
  btnCancel = b.btnCancel;
  btnHelp = b.btnHelp;
  connect(cmbBxDoct, &QComboBox::currentIndexChanged, this, [this] { cmbBxDoctChange(); });
  resize(440, 210);
}

TfrmRepPrmF039::~TfrmRepPrmF039() { FreeItems(); }

void TfrmRepPrmF039::FreeItems() {
  CmbBxFreeObjects(cmbBxDoct);
  CmbBxFreeObjects(cmbBxMedSpcCd);
}

void TfrmRepPrmF039::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous()) return;
  frameDtBegDtEnd->SetDtBeg(DtBeg);
  frameDtBegDtEnd->SetDtEnd(DtEnd);
  frameDtBegDtEnd->FrameEnter();
  // Not the period: its own check on leaving would repeat this window's with another message.
  cmbBxDoct->setFocus();
  chBxCloseAfterExecute->setChecked(CloseAfterExecute);
  FreeItems();
  TStringList items;
  FAppProcObj->FillDoctWithMdSpcLst(false, QDate::currentDate(), items);
  FillBox(cmbBxDoct, items);
  SelectCmbBxItem(cmbBxDoct, DoctId);
  items.Clear();
  FAppProcObj->FillMdSpcLst(VarNull(), QString(), true, items);
  FillBox(cmbBxMedSpcCd, items);
  SelectCmbBxItem(cmbBxMedSpcCd, MdSpcId);
  cmbBxFormRepTp->setCurrentIndex(FormRepTpId == 1 ? 1 : 0);
  cmbBxDoctChange();
}

void TfrmRepPrmF039::hideEvent(QHideEvent* event) {
  TFormBase::hideEvent(event);
  FreeItems();
}

void TfrmRepPrmF039::cmbBxDoctChange() {
  const auto* doct = dynamic_cast<const TCdVar*>(CmbBxItemObject(cmbBxDoct, cmbBxDoct->currentIndex()));
  if (doct && !VarIsNull(doct->Value2)) SelectCmbBxItem(cmbBxMedSpcCd, doct->Value2);
}

void TfrmRepPrmF039::btnOkClick() {
  // The order of the dates is checked here with this window's own message.
  const QDate dtBeg = frameDtBegDtEnd->dtTmPckDtBeg->date();
  const QDate dtEnd = frameDtBegDtEnd->dtTmPckDtEnd->date();
  if (dtEnd < dtBeg) throw Exception(QStringLiteral("Конечная дата меньше начальной"));
  if (!IsNo31DayLimit && dtBeg.daysTo(dtEnd) > 31)
    throw Exception(QStringLiteral("Количество дней в месяце не может быть больше 31!"));
  const int doctId = cmbBxDoct->count() > 0 ? GetCmbBxItemId(cmbBxDoct) : DoctId;
  if (doctId == -1) throw Exception(QStringLiteral("Не указан Врач!"));
  DtBeg = dtBeg;
  DtEnd = dtEnd;
  DoctId = doctId;
  MdSpcId = GetCmbBxItemId(cmbBxMedSpcCd);
  FormRepTpId = cmbBxFormRepTp->currentIndex();
  CloseAfterExecute = chBxCloseAfterExecute->isChecked();
  SetModalResult(QDialog::Accepted);
}
