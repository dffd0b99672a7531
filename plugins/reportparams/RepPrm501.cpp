#include "RepPrm501.h"

#include "AppProcList.h"
#include "AppProcObj.h"
#include "DLstObjParam.h"
#include "DMQry.h"
#include "Exceptions.h"
#include "PlugInPrm.h"
#include "RepPrm03.h"
#include "RepPrmWnd.h"
#include "StrList.h"
#include "UframeCmbBox.h"
#include "UframeDtBegDtEnd.h"
#include "VarUtils.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QWidget* ListRow(QWidget* parent, QLineEdit* edit, QToolButton* button) {
  auto* row = new QWidget(parent);
  auto* lay = new QHBoxLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  edit->setParent(row);
  button->setParent(row);
  button->setText(QStringLiteral("..."));
  lay->addWidget(edit, 1);
  lay->addWidget(button);
  return row;
}

// The typed list of a field, trimmed: empty, or integers separated by commas.
QString CheckedIdList(const QLineEdit* edit, const QString& fieldName, int maxLen) {
  const QString text = edit->text().trimmed();
  QList<qint64> ids;
  if (!text.isEmpty() && !PrmIdSetToList(text, ids))
    throw Exception(QStringLiteral("%1 должен быть списком кодов через запятую: %2").arg(fieldName, text));
  CheckIdSetLen(text, maxLen, fieldName);
  return text;
}
}  // namespace

TfrmRepPrm501::TfrmRepPrm501(QWidget* owner, TDtMdObj* dtMdObj)
    : TFormBase(owner),
      DtBeg(QDate::currentDate()),
      DtEnd(DtBeg),
      FDtMdQry(std::make_unique<TDtMdQry>(nullptr, dtMdObj)),
      FAppProcObj(std::make_unique<TAppProcObj>(dtMdObj)) {
  setObjectName(QStringLiteral("frmRepPrm501"));
  setWindowTitle(QStringLiteral("Параметры отчета"));
  SetPosition(TFormPosition::poScreenCenter);
  DtMdObj = dtMdObj;
  auto* lay = new QVBoxLayout(this);
  frameDtBegDtEnd = new TframeDtBegDtEnd(this);
  lay->addWidget(frameDtBegDtEnd);
  auto* form = new QFormLayout;
  edUchCdSet = new QLineEdit;
  edUchCdSet->setObjectName(QStringLiteral("edUchCdSet"));
  edUchCdSet->setToolTip(QStringLiteral("Список участков"));
  spBtnUchCdSet = new QToolButton;
  spBtnUchCdSet->setObjectName(QStringLiteral("spBtnUchCdSet"));
  spBtnUchCdSet->setToolTip(QStringLiteral("Выбрать участки"));
  chBxUchUnion = new QCheckBox(QStringLiteral("Объединить участки"), this);
  chBxUchUnion->setObjectName(QStringLiteral("chBxUchUnion"));
  cmbBxDoctCd = new TDropDownComboBox(this);
  cmbBxDoctCd->setObjectName(QStringLiteral("cmbBxDoctCd"));
  edMedSpcCdSet = new QLineEdit;
  edMedSpcCdSet->setObjectName(QStringLiteral("edMedSpcCdSet"));
  edMedSpcCdSet->setToolTip(QStringLiteral("Список специализаций врачей"));
  spBtnMedSpcCdSet = new QToolButton;
  spBtnMedSpcCdSet->setObjectName(QStringLiteral("spBtnMedSpcCdSet"));
  spBtnMedSpcCdSet->setToolTip(QStringLiteral("Выбрать специализацию"));
  form->addRow(QStringLiteral("Участок:"), ListRow(this, edUchCdSet, spBtnUchCdSet));
  form->addRow(QString(), chBxUchUnion);
  form->addRow(QStringLiteral("Врач:"), cmbBxDoctCd);
  form->addRow(QStringLiteral("Специализ:"), ListRow(this, edMedSpcCdSet, spBtnMedSpcCdSet));
  lay->addLayout(form);
  lay->addStretch();
  const TWndButtons b = MakeWndButtons(this, QStringLiteral("Ok"), QStringLiteral("Отмена"), true, [this] { btnOkClick(); });
  lay->addWidget(b.Panel);
  chBxCloseAfterExecute = b.chBxCloseAfterExecute;
  btnOk = b.btnOk;
  btnCancel = b.btnCancel;
  btnHelp = b.btnHelp;
  connect(spBtnUchCdSet, &QToolButton::clicked, this, [this] { spBtnUchCdSetClick(); });
  connect(spBtnMedSpcCdSet, &QToolButton::clicked, this, [this] { spBtnMedSpcCdSetClick(); });
  resize(460, 230);
}

TfrmRepPrm501::~TfrmRepPrm501() { CmbBxFreeObjects(cmbBxDoctCd); }

void TfrmRepPrm501::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous()) return;
  frameDtBegDtEnd->setFocusPolicy(Qt::NoFocus);
  frameDtBegDtEnd->SetDtBeg(DtBeg);
  frameDtBegDtEnd->SetDtEnd(DtEnd);
  frameDtBegDtEnd->FrameEnter();
  edUchCdSet->setText(UchCdSet);
  edMedSpcCdSet->setText(MdSpcIdSet);
  chBxUchUnion->setChecked(IsUchUnion);
  chBxCloseAfterExecute->setChecked(CloseAfterExecute);
  CmbBxFreeObjects(cmbBxDoctCd);
  TStringList items;
  FAppProcObj->FillDoctLst(-1, QStringLiteral("-1"), QDate::currentDate(), QStringLiteral("-1"), true, items);
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(cmbBxDoctCd, items.Strings(i), items.Objects(i));
  SelectCmbBxItem(cmbBxDoctCd, DoctId);
}

void TfrmRepPrm501::hideEvent(QHideEvent* event) {
  TFormBase::hideEvent(event);
  CmbBxFreeObjects(cmbBxDoctCd);
}

void TfrmRepPrm501::spBtnUchCdSetClick() {
  QString ids = edUchCdSet->text();
  if (SelectLstObjParam(QStringLiteral("SELECT UCH_CD, UCH_CD || ', ' || UCH_NAME FROM UCH ORDER BY UCH_CD"),
                        FDtMdQry->IBqryRead1(), ids, QStringLiteral("Участок")))
    edUchCdSet->setText(ids);
}

void TfrmRepPrm501::spBtnMedSpcCdSetClick() {
  QString ids = edMedSpcCdSet->text();
  if (SelectLstObjParam(QStringLiteral("SELECT MDSPC_ID, MDSPC_CD_V021 || ', ' || MDSPC_NAME FROM MEDSPEC "
                                       "ORDER BY MDSPC_CD_V021"),
                        FDtMdQry->IBqryRead1(), ids, QStringLiteral("Специализация")))
    edMedSpcCdSet->setText(ids);
}

void TfrmRepPrm501::btnOkClick() {
  frameDtBegDtEnd->FrameExit();
  const QString uch = CheckedIdList(edUchCdSet, QStringLiteral("Список участков"), UchCdSetMaxLen);
  const QString spc = CheckedIdList(edMedSpcCdSet, QStringLiteral("Список специализаций врачей"), MdSpcIdSetMaxLen);
  DtBeg = frameDtBegDtEnd->DtBeg;
  DtEnd = frameDtBegDtEnd->DtEnd;
  UchCdSet = uch;
  MdSpcIdSet = spc;
  DoctId = GetCmbBxItemId(cmbBxDoctCd);
  IsUchUnion = chBxUchUnion->isChecked();
  CloseAfterExecute = chBxCloseAfterExecute->isChecked();
  SetModalResult(QDialog::Accepted);
}
