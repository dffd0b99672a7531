#include "VisUslOperEdt.h"

#include "AppHandlers.h"
#include "AppProcObj.h"
#include "ConvText.h"
#include "DTools2Msg.h"
#include "DTools2Text.h"
#include "DTools2Win.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "LookupEh.h"
#include "UnOperation.h"
#include "UnVisitUslOper.h"
#include "VarUtils.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {
QLineEdit* NewEdit(QWidget* owner, const char* name) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(QLatin1String(name));
  return e;
}
// An integer typed into a box, or the conversion error.
int IntOrRaise(const QString& text) {
  const std::optional<int> v = StrToInt(text);
  if (!v) throw Exception(NotIntMsg(text));
  return *v;
}
// The value of a box stored in a 16-bit column, refused outside its range.
qint16 SmallIntOrRaise(int v, const char* caption) {
  if (v < -32768 || v > 32767)
    throw Exception(QStringLiteral("Значение %1 поля '%2' вне допустимого диапазона от -32768 до 32767")
                        .arg(v)
                        .arg(QString::fromUtf8(caption)));
  return static_cast<qint16>(v);
}
}  // namespace

TfrmVisUslOperEdt::TfrmVisUslOperEdt(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmVisUslOperEdt"));
  setWindowTitle(QStringLiteral("Медицинская услуга"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  auto* g = new QGridLayout();
  dbEdEhOperCd = NewEdit(this, "dbEdEhOperCd");
  dbEdEhOperCd->setMaxLength(TOper::cCdMaxLen);
  dbEdEhOperCd->setToolTip(QStringLiteral("Код медицинской услуги"));
  KbdLayoutEngWhileFocused(dbEdEhOperCd);
  auto* lookup = new QToolButton(this);
  lookup->setObjectName(QStringLiteral("btnOperCdLookup"));
  lookup->setText(QStringLiteral("..."));
  lookup->setToolTip(QStringLiteral("Вызов справочника (Ctrl+Enter)"));
  lookup->setFocusPolicy(Qt::NoFocus);
  lookup->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
  connect(lookup, &QToolButton::clicked, this, [this] { RunClick([this] { OperCdLookup(); }); });
  lblOperName = new QLabel(this);
  lblOperName->setObjectName(QStringLiteral("lblOperName"));
  lblOperName->setWordWrap(true);
  edUETCnt = NewEdit(this, "edUETCnt");
  edUETQtty = NewEdit(this, "edUETQtty");
  edToothNmb = NewEdit(this, "edToothNmb");
  auto* code = new QHBoxLayout();
  code->addWidget(dbEdEhOperCd, 1);
  code->addWidget(lookup);
  g->addWidget(new QLabel(QStringLiteral("Код:"), this), 0, 0);
  g->addLayout(code, 0, 1);
  g->addWidget(lblOperName, 1, 0, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Кратн УЕТ:"), this), 2, 0);
  g->addWidget(edUETCnt, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Колич УЕТ:"), this), 3, 0);
  g->addWidget(edUETQtty, 3, 1);
  g->addWidget(new QLabel(QStringLiteral("№ зуба:"), this), 4, 0);
  g->addWidget(edToothNmb, 4, 1);
  lay->addLayout(g);
  lay->addStretch(1);
  QDialogButtonBox* box = OkCancelHelpButtons(this, [this] { RunClick([this] { btnOkClick(); }); }, [] {});
  btnOk = box->findChild<QPushButton*>(QStringLiteral("btnOk"));
  btnCancel = box->findChild<QPushButton*>(QStringLiteral("btnCancel"));
  btnHelp = box->findChild<QPushButton*>(QStringLiteral("btnHelp"));
  btnHelp->setEnabled(false);
  lay->addWidget(box);
  connect(dbEdEhOperCd, &QLineEdit::editingFinished, this, [this] { RunClick([this] { dbEdEhOperCdExit(); }); });
  connect(edUETCnt, &QLineEdit::editingFinished, this, [this] { RunClick([this] { edUETCntExit(); }); });
  connect(edUETQtty, &QLineEdit::editingFinished, this, [this] { RunClick([this] { edUETQttyExit(); }); });
  connect(edToothNmb, &QLineEdit::editingFinished, this, [this] { RunClick([this] { edToothNmbExit(); }); });
  resize(460, 220);
}

void TfrmVisUslOperEdt::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  FormShow();
}

void TfrmVisUslOperEdt::FormShow() {
  setWindowTitle(QStringLiteral("Медицинская услуга"));
  if (!FOper) return;
  dbEdEhOperCd->setText(FOper->Oper()->OperCd());
  lblOperName->setText(FOper->Oper()->Name());
  edUETCnt->setText(QString::number(FOper->UetCnt()));
  ShowUetQtty();
  edToothNmb->setText(FOper->ToothNmb() == -1 ? QString() : QString::number(FOper->ToothNmb()));
}

void TfrmVisUslOperEdt::ShowUetQtty() { edUETQtty->setText(QString::number(FOper->UetQtty(), 'f', 2)); }

void TfrmVisUslOperEdt::OperCdLookup() {
  if (!FLookup) return;
  QVariant value = OperCdNormalize(dbEdEhOperCd->text());
  dbEdEhOperCd->setFocus();
  if (!ShowLookupEh(FLookup, value, QStringLiteral("Медицинская услуга"), false, 0)) return;
  dbEdEhOperCd->setText(VarToStr(value));
  dbEdEhOperCdExit();
}

void TfrmVisUslOperEdt::dbEdEhOperCdExit() {
  if (!FOper) return;
  const QString code = OperCdNormalize(dbEdEhOperCd->text());
  if (code == FOper->Oper()->OperCd() && FOper->Oper()->Id() > 0) return;
  FOper->Oper()->SetOperCd(code);
  if (!FOper->Oper()->FindByCdOnDate(FOnDate)) {
    dbEdEhOperCd->setFocus();
    throw Exception(FOper->Oper()->LastError());
  }
  dbEdEhOperCd->setText(FOper->Oper()->OperCd());
  lblOperName->setText(FOper->Oper()->Name());
  if (FAppProcObj) FOper->SetUetQtty(FAppProcObj->GetOperUet(FOper->Oper()->Id(), FPrsAge));
  ShowUetQtty();
}

void TfrmVisUslOperEdt::edUETCntExit() {
  const QString t = edUETCnt->text().trimmed();
  const int cnt = t.isEmpty() ? 1 : IntOrRaise(t);
  FOper->SetUetCnt(SmallIntOrRaise(cnt, "Кратн УЕТ"));
}

void TfrmVisUslOperEdt::edUETQttyExit() {
  const QString t = edUETQtty->text().trimmed();
  if (t.isEmpty()) {
    FOper->SetUetQtty(0);
    return;
  }
  const std::optional<double> v = StrToFloat(t);
  if (!v) throw Exception(NotFloatMsg(t));
  FOper->SetUetQtty(*v);
}

void TfrmVisUslOperEdt::edToothNmbExit() {
  const QString t = edToothNmb->text().trimmed();
  const int nmb = t.isEmpty() ? -1 : IntOrRaise(t);
  FOper->SetToothNmb(SmallIntOrRaise(nmb, "№ зуба"));
}

void TfrmVisUslOperEdt::btnOkClick() {
  if (!FOper) return;
  dbEdEhOperCdExit();
  edUETCntExit();
  edUETQttyExit();
  edToothNmbExit();
  if (!FOper->SaveOnDate(FOnDate)) {
    ShowErrorMsg(FOper->LastError());
    return;
  }
  SetModalResult(QDialog::Accepted);
}
