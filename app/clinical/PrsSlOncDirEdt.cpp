/*
 * Edits one referral held in Dm->PrsSlOncDir, from loading the buffer into the controls to writing
 * them back on OK. FormShow fills the lists for the referral date, selects the stored ids and
 * turns the stored service id back into its code. While the user works, the service code is
 * checked when its edit loses the focus, and a change of kind goes to the buffer first because
 * ApplyKindRule reads it there. btnOkClick copies the controls into the buffer, runs the
 * required-value checks and accepts the dialog last; posting the buffer to the dataset is left to
 * the caller.
 */
#include "PrsSlOncDirEdt.h"

#include "AppProcObj.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMPrsSlOncEdt.h"
#include "DMQry.h"
#include "DMValidate.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "EdtControls.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "PrmVar.h"
#include "StrList.h"
#include "UnPersSlOncUslMedInj.h"
#include "VarUtils.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
// The service code mask: a letter or digit, then five groups of digits.
const QString cPrsSlOncDirOperMask = QStringLiteral("n00.000.000.000.000;_");
}  // namespace

TfrmPrsSlOncDirEdt::TfrmPrsSlOncDirEdt(QWidget* owner)
    : TfrmPrsSlOncPartEdt(owner, "frmPrsSlOncDirEdt", QStringLiteral("Направление")) {
  cmbBxLpu = AddList("cmbBxLpu", QStringLiteral("Куда (F003):"));
  dtTmPckPrsDirDt = NewDateEdit(this, "dtTmPckPrsDirDt");
  AddRow(QStringLiteral("Дата:"), dtTmPckPrsDirDt, new QWidget(this));
  cmbBxDirKnd = AddList("cmbBxDirKnd", QStringLiteral("Вид направления (V028):"));
  cmbBxMthDgnStd = AddList("cmbBxMthDgnStd", QStringLiteral("Метод исследования (V029):"), &lblMthDgnStd);
  mEdOperCd = new QLineEdit(this);
  mEdOperCd->setObjectName(QStringLiteral("mEdOperCd"));
  mEdOperCd->setInputMask(cPrsSlOncDirOperMask);
  mEdOperCd->installEventFilter(this);
  KbdLayoutEngWhileFocused(mEdOperCd);
  spBtnLookupOperCd = new QToolButton(this);
  spBtnLookupOperCd->setObjectName(QStringLiteral("spBtnLookupOperCd"));
  spBtnLookupOperCd->setText(QStringLiteral("..."));
  // Taking no focus on a click keeps the caret in the code edit, so pressing the button does not
  // fire FocusOut and validate a half-typed code.
  spBtnLookupOperCd->setFocusPolicy(Qt::NoFocus);
  lblOperName = new QLabel(this);
  lblOperName->setObjectName(QStringLiteral("lblOperName"));
  auto* oper = new QWidget(this);
  auto* operLay = new QHBoxLayout(oper);
  operLay->setContentsMargins(0, 0, 0, 0);
  operLay->addWidget(mEdOperCd);
  operLay->addWidget(spBtnLookupOperCd);
  operLay->addWidget(lblOperName, 1);
  lblOperCd = AddRow(QStringLiteral("Медицинская услуга (V001):"), oper);
  FinishLayout(true);
  actLookup = NewWindowAction(this, QStringLiteral("Справочник"), "actLookup", QKeySequence(Qt::CTRL | Qt::Key_Return));
  actLookup->setToolTip(QStringLiteral("Вызов справочника"));
  // The action starts disabled and eventFilter enables it while the code edit has the focus, so
  // Ctrl+Enter does not open the lookup from the other controls.
  actLookup->setEnabled(false);
  connect(actLookup, &QAction::triggered, this, [this] {
    if (mEdOperCd->hasFocus()) RunClick([this] { actLookupExecute(); });
  });
  connect(spBtnLookupOperCd, &QToolButton::clicked, this, [this] { RunClick([this] { spBtnLookupOperCdClick(); }); });
  connect(cmbBxDirKnd, &QComboBox::activated, this, [this] { RunClick([this] { cmbBxDirKndClick(); }); });
  resize(640, 240);
}

bool TfrmPrsSlOncDirEdt::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mEdOperCd) {
    if (event->type() == QEvent::FocusIn) actLookup->setEnabled(true);
    if (event->type() == QEvent::FocusOut) {
      // The visibility test below also keeps a dialog that is already hidden from raising a
      // validation message as it loses the focus.
      actLookup->setEnabled(false);
      // Another window taking the focus (the lookup, a message) is not leaving the edit.
      if (isVisible() && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) mEdOperCdExit();
    }
  }
  return TfrmPrsSlOncPartEdt::eventFilter(watched, event);
}

void TfrmPrsSlOncDirEdt::FormShow() {
  const TPrsSlOncDir& b = Dm->PrsSlOncDir;
  // The date goes in before the lists because the three fills take it as their reference date.
  dtTmPckPrsDirDt->setDate(b.Dt);
  const QDate dt = dtTmPckPrsDirDt->date();
  TAppProcObj procs(DtMdObj);
  TStringList lpu, knd, mth;
  procs.FillLpuLst(true, false, dt, lpu);
  FillList(cmbBxLpu, lpu);
  ListSelect(cmbBxLpu, b.LpuIdTo);
  procs.FillDirKndLst(true, dt, knd);
  FillList(cmbBxDirKnd, knd);
  ListSelect(cmbBxDirKnd, b.DirKndId);
  procs.FillMthDgnStdLst(true, dt, mth);
  FillList(cmbBxMthDgnStd, mth);
  ListSelect(cmbBxMthDgnStd, b.MthDgnStdId);
  lblOperName->clear();
  mEdOperCd->clear();
  if (b.OperId != -1) {
    TDtMdQry qry(nullptr, DtMdObj);
    TIBQuery* q = OncOpenQuery(qry.IBqryRead1(), QStringLiteral("SELECT OPER_CD FROM OPERATION WHERE OPER_ID = :ID"),
                               {{QStringLiteral("ID"), b.OperId}});
    // The buffer keeps the service id, not its code, so the code is read back for display; an id
    // with no row leaves the edit empty.
    mEdOperCd->setText(q->IsEmpty() ? QString() : q->Field(0)->AsString());
    q->Close();
    // The same check as on leaving the edit fills in the service name, and shows the validator's
    // message if the stored code is refused.
    mEdOperCdExit();
  }
  // This comes last because a kind other than 3 clears the method and service just loaded.
  ApplyKindRule();
}

QString TfrmPrsSlOncDirEdt::OperCdText() const {
  // The mask lets groups stay unfilled, which leaves their dots behind: "A12.05.001.." becomes
  // "A12.05.001", and an untouched edit becomes an empty string.
  QString code = mEdOperCd->text().remove(QLatin1Char('_')).remove(QLatin1Char(' '));
  while (code.endsWith(QLatin1Char('.'))) code.chop(1);
  return code;
}

bool TfrmPrsSlOncDirEdt::CheckOperCd(QString& error) {
  const QString code = OperCdText();
  TPrmVar prm;
  // An empty code goes to the validator as Null. On refusal neither the buffer nor the shown name
  // is touched.
  if (!gDtMdValidate->ValidateOperCd(code.isEmpty() ? VarNull() : QVariant(code), false, dtTmPckPrsDirDt->date(), prm,
                                     error))
    return false;
  Dm->PrsSlOncDir.OperId = int(VarToIntDef(prm.OperId, -1));
  lblOperName->setText(VarToStr(prm.OperName));
  return true;
}

bool TfrmPrsSlOncDirEdt::mEdOperCdExit() {
  QString error;
  if (CheckOperCd(error)) return true;
  ShowErrorMsg(error);
  return false;
}

void TfrmPrsSlOncDirEdt::ApplyKindRule() {
  const bool study = Dm->PrsSlOncDir.DirKndId == 3;
  for (QWidget* w : {static_cast<QWidget*>(lblMthDgnStd), static_cast<QWidget*>(cmbBxMthDgnStd),
                     static_cast<QWidget*>(lblOperCd), static_cast<QWidget*>(mEdOperCd),
                     static_cast<QWidget*>(spBtnLookupOperCd)})
    w->setEnabled(study);
  if (study) return;
  // Clearing the controls is enough to drop the values, since btnOkClick reads the method and the
  // code from them again.
  cmbBxMthDgnStd->setCurrentIndex(-1);
  mEdOperCd->clear();
  lblOperName->clear();
}

void TfrmPrsSlOncDirEdt::cmbBxDirKndClick() {
  Dm->PrsSlOncDir.DirKndId = qint16(ListId(cmbBxDirKnd));
  ApplyKindRule();
}

void TfrmPrsSlOncDirEdt::actLookupExecute() {
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetOperLookupQry(-1, -1, -1, dtTmPckPrsDirDt->date(), keyIdx, caption);
  if (!q) return;
  const QString code = OperCdText();
  QVariant value = code.isEmpty() ? VarNull() : QVariant(code);
  // The chosen code is only put into the edit here; it is validated when the edit is left or on
  // OK.
  if (ShowLookupEh(q, value, caption, false, keyIdx)) mEdOperCd->setText(VarToStr(value));
}

void TfrmPrsSlOncDirEdt::spBtnLookupOperCdClick() {
  mEdOperCd->setFocus();
  actLookupExecute();
}

void TfrmPrsSlOncDirEdt::btnOkClick() {
  TPrsSlOncDir& b = Dm->PrsSlOncDir;
  b.Dt = dtTmPckPrsDirDt->date();
  b.LpuIdTo = ListId(cmbBxLpu);
  b.DirKndId = qint16(ListId(cmbBxDirKnd));
  b.MthDgnStdId = qint16(ListId(cmbBxMthDgnStd));
  // An empty code is stored as -1 without asking the validator; the kind decides further down
  // whether that is allowed.
  if (OperCdText().isEmpty()) {
    b.OperId = -1;
  } else {
    // A refused code keeps the dialog open with the validator's message.
    QString error;
    // The code is checked again because OK can come with the edit still focused, and the date it
    // is checked against may have changed since the last check.
    if (!CheckOperCd(error)) throw Exception(error);
  }
  if (b.LpuIdTo == -1) throw Exception(QStringLiteral("Не указано значение 'Куда'!"));
  if (b.DirKndId == -1) throw Exception(QStringLiteral("Не указано значение 'Вид направления'!"));
  if (b.DirKndId == 3 && b.MthDgnStdId == -1) throw Exception(QStringLiteral("Не указано значение 'Метод исследования'!"));
  if (b.DirKndId == 3 && b.OperId == -1) throw Exception(QStringLiteral("Не указано значение 'Медицинская услуга'!"));
  SetModalResult(QDialog::Accepted);
}
