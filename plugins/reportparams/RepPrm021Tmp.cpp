/*
 * Edits the visit date, doctor and speciality of an outpatient form, checking each code against
 * the reference books. Leaving a code edit reaches RunExitCheck through eventFilter, and so do
 * showing the window and picking from the lookup, so descriptions are refreshed in one way. A
 * found doctor also fills in the speciality. The tag property of the code edits tells the lookup
 * action which book to open. Fields are loaded in showEvent and written back in btnOkClick.
 */
#include "RepPrm021Tmp.h"

#include "AppHandlers.h"
#include "DMLookup.h"
#include "DMValidate.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "RepPrmWnd.h"
#include "VarUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr int cVarSmallInt = 2;

// Makes a code edit whose tag, 1 for the doctor and 2 for the speciality, is read back by
// actLookupUpdate and actLookupExecute.
QLineEdit* NewCodeEdit(QWidget* parent, const char* name, int tag) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setProperty("tag", tag);
  e->setFixedWidth(70);
  KbdLayoutEngWhileFocused(e);
  return e;
}

QWidget* CodeRow(QWidget* parent, QLineEdit* edit, QLabel* descr) {
  auto* row = new QWidget(parent);
  auto* lay = new QHBoxLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  edit->setParent(row);
  descr->setParent(row);
  lay->addWidget(edit);
  // The stretch of 1 gives the description all the width left beside the fixed-width edit.
  lay->addWidget(descr, 1);
  return row;
}

// Turns a missing validation module into a readable error instead of a null dereference. The
// checks call it only for a non-empty code, so empty edits work without the module.
TDtMdValidate& Validate() {
  if (!gDtMdValidate) throw Exception(QStringLiteral("Библиотека параметров отчетов не создана"));
  return *gDtMdValidate;
}
}  // namespace

TfrmRepPrm021Tmp::TfrmRepPrm021Tmp(QWidget* owner)
    : TFormBase(owner), DtVis(QDate::currentDate()), MdSpcFilter(VarNull()) {
  setObjectName(QStringLiteral("frmRepPrm021Tmp"));
  setWindowTitle(QStringLiteral("Талон амбулаторного пациента"));
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  ToolBar = new QToolBar(this);
  actLookup = ToolBar->addAction(QStringLiteral("Справочник"));
  actLookup->setObjectName(QStringLiteral("actLookup"));
  // Stays off until actLookupUpdate sees the focus in one of the two code edits.
  actLookup->setEnabled(false);
  lay->addWidget(ToolBar);
  auto* form = new QFormLayout;
  dtTmPckDtVis = NewDatePicker(this, "dtTmPckDtVis");
  chBxUseCurrentDate = new QCheckBox(QStringLiteral("Использовать текущую дату"), this);
  chBxUseCurrentDate->setObjectName(QStringLiteral("chBxUseCurrentDate"));
  edDoctCdE = NewCodeEdit(this, "edDoctCdE", 1);
  edDoctCdE->setMaxLength(8);
  edMedSpcCd = NewCodeEdit(this, "edMedSpcCd", 2);
  lblDoctDescr = new QLabel(this);
  lblDoctDescr->setObjectName(QStringLiteral("lblDoctDescr"));
  lblMedSpcDescr = new QLabel(this);
  lblMedSpcDescr->setObjectName(QStringLiteral("lblMedSpcDescr"));
  form->addRow(QStringLiteral("Дата приема:"), dtTmPckDtVis);
  form->addRow(QString(), chBxUseCurrentDate);
  form->addRow(QStringLiteral("Врач:"), CodeRow(this, edDoctCdE, lblDoctDescr));
  form->addRow(QStringLiteral("Специализ:"), CodeRow(this, edMedSpcCd, lblMedSpcDescr));
  lay->addLayout(form);
  lay->addStretch();
  const TWndButtons b =
      MakeWndButtons(this, QStringLiteral("Ok"), QStringLiteral("Отмена"), false, [this] { btnOkClick(); });
  b.btnHelp->hide();
  lay->addWidget(b.Panel);
  btnOk = b.btnOk;
  btnCancel = b.btnCancel;
  // The filter lets this window see the edits' FocusOut events without subclassing QLineEdit.
  edDoctCdE->installEventFilter(this);
  edMedSpcCd->installEventFilter(this);
  connect(chBxUseCurrentDate, &QCheckBox::clicked, this, [this] { chBxUseCurrentDateClick(); });
  connect(actLookup, &QAction::triggered, this, [this] { RunClick([this] { actLookupExecute(); }); });
  // The signal belongs to the application, so it also fires for focus changes outside this window;
  // the connection is kept for the destructor to cut.
  FFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { actLookupUpdate(); });
  resize(460, 190);
}

// Focus moves while the children are destroyed: stop following it first.
TfrmRepPrm021Tmp::~TfrmRepPrm021Tmp() { disconnect(FFocusWatch); }

void TfrmRepPrm021Tmp::showEvent(QShowEvent* event) {
  TFormBase::showEvent(event);
  if (event->spontaneous()) return;
  chBxUseCurrentDate->setChecked(IsUseCurrentDate);
  dtTmPckDtVis->setDate(IsUseCurrentDate ? QDate::currentDate() : DtVis);
  edDoctCdE->setText(DoctCd);
  RunExitCheck(edDoctCdE);
  // This must follow the doctor's check, which overwrites the edit with the doctor's own
  // speciality. Setting the stored code afterwards lets it win: with MdSpcCd 76 the edit ends up
  // as 76 whatever the doctor has, and with -1 it ends up empty.
  edMedSpcCd->setText(MdSpcCd == -1 ? QString() : QString::number(MdSpcCd));
  RunExitCheck(edMedSpcCd);
}

void TfrmRepPrm021Tmp::chBxUseCurrentDateClick() {
  IsUseCurrentDate = chBxUseCurrentDate->isChecked();
  // DtVis is not touched here, so clearing the box brings back the stored date rather than leaving
  // today's in the picker.
  dtTmPckDtVis->setDate(IsUseCurrentDate ? QDate::currentDate() : DtVis);
}

// An empty code is valid and gives a default record. A rejected code throws with the text the
// validator put in LastErrMsg.
TPrmVar TfrmRepPrm021Tmp::CheckDoct() {
  TPrmVar rec;
  const QString cd = edDoctCdE->text().trimmed();
  if (cd.isEmpty()) return rec;
  if (!Validate().ValidateDoctCd(cd, false, 1, rec, LastErrMsg)) throw Exception(LastErrMsg);
  return rec;
}

TPrmVar TfrmRepPrm021Tmp::CheckMdSpc() {
  TPrmVar rec;
  const QString text = edMedSpcCd->text().trimmed();
  if (text.isEmpty()) return rec;
  // The text is converted to a number before the lookup, so a failure of the conversion also
  // reaches RunExitCheck as an exception.
  const qint16 cd = qint16(IntFromText(text, cVarSmallInt));
  if (!Validate().ValidateMdSpcCd(int(cd), false, rec, LastErrMsg)) throw Exception(LastErrMsg);
  return rec;
}

void TfrmRepPrm021Tmp::ShowDoct() {
  // The label is cleared before the check, so a rejected code is not left beside the previous
  // doctor's name.
  lblDoctDescr->clear();
  if (edDoctCdE->text().trimmed().isEmpty()) {
    lblMedSpcDescr->clear();
    return;
  }
  // CheckDoct throws before the assignment, so DoctRec keeps the last doctor that was found.
  DoctRec = CheckDoct();
  lblDoctDescr->setText(QStringLiteral("%1 %2 %3")
                            .arg(VarToStr(DoctRec.DoctSurname), VarToStr(DoctRec.DoctName),
                                 VarToStr(DoctRec.DoctPatronymic)));
  // Replaces whatever speciality was typed with that of the doctor. Setting the text moves no
  // focus and so starts no check; the description is therefore set directly on the next line.
  edMedSpcCd->setText(VarToStr(DoctRec.MdSpcCdV021));
  lblMedSpcDescr->setText(VarToStr(DoctRec.MdSpcName));
}

void TfrmRepPrm021Tmp::ShowMdSpc() {
  lblMedSpcDescr->clear();
  const TPrmVar rec = CheckMdSpc();
  lblMedSpcDescr->setText(VarToStr(rec.MdSpcName));
}

// Exceptions end here because the callers include Qt event handlers, through which they must not
// pass.
void TfrmRepPrm021Tmp::RunExitCheck(QLineEdit* edit) {
  try {
    if (edit == edDoctCdE) ShowDoct();
    else ShowMdSpc();
  } catch (const std::exception& e) {
    // The focus is still moving while FocusOut is handled, so the return to the edit is queued
    // until control is back in the event loop. With the edit as context object the call is dropped
    // if the edit is destroyed first.
    QMetaObject::invokeMethod(edit, [edit] { edit->setFocus(); }, Qt::QueuedConnection);
    AppHandleException(this, e);
  }
}

void TfrmRepPrm021Tmp::edDoctCdEExit() { RunExitCheck(edDoctCdE); }
void TfrmRepPrm021Tmp::edMedSpcCdExit() { RunExitCheck(edMedSpcCd); }

bool TfrmRepPrm021Tmp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == edDoctCdE || watched == edMedSpcCd)) {
    // Another window taking the focus (the error box itself) is no leaving of the edit.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      RunExitCheck(static_cast<QLineEdit*>(watched));
  }
  return TFormBase::eventFilter(watched, event);
}

void TfrmRepPrm021Tmp::actLookupUpdate() {
  const QWidget* f = focusWidget();
  // A widget without the property yields an invalid variant and so 0, which disables the action,
  // as does having no focus widget.
  const int tag = f ? f->property("tag").toInt() : 0;
  actLookup->setEnabled(tag == 1 || tag == 2);
}

void TfrmRepPrm021Tmp::actLookupExecute() {
  if (!gDtMdLookup) return;
  const QWidget* f = focusWidget();
  const int tag = f ? f->property("tag").toInt() : 0;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* query = nullptr;
  QVariant value;
  if (tag == 1) {
    query = gDtMdLookup->GetDoctLookupQry(QStringLiteral("1"), -1, keyIdx, caption);
    const QString cd = edDoctCdE->text().trimmed();
    // The doctor is located by a string key and the speciality, below, by an integer one; an empty
    // edit passes Null in both cases.
    value = cd.isEmpty() ? VarNull() : QVariant(cd);
  } else if (tag == 2) {
    const QString doctCd = edDoctCdE->text().trimmed();
    caption = doctCd.isEmpty() ? QStringLiteral("Медицинская специальность")
                               : QStringLiteral("Медицинская специальность для кода: %1").arg(doctCd);
    query = gDtMdLookup->GetMdSpcLookupQry(QString(), MdSpcFilter);
    const QString cd = edMedSpcCd->text().trimmed();
    value = cd.isEmpty() ? VarNull() : QVariant(cd.toInt());
  }
  // With any other tag the query is still null, so past this line the tag is 1 or 2. A cancelled
  // lookup leaves the edit unchanged.
  if (!query || !ShowLookupEh(query, value, caption, false, keyIdx)) return;
  QLineEdit* edit = tag == 1 ? edDoctCdE : edMedSpcCd;
  edit->setText(VarToStr(value));
  // Setting the text raises no FocusOut, so the check is run by hand to update the descriptions.
  RunExitCheck(edit);
}

void TfrmRepPrm021Tmp::btnOkClick() {
  // The codes were checked when their edits lost the focus; OK takes whatever the edits hold.
  const QString spc = edMedSpcCd->text().trimmed();
  DtVis = dtTmPckDtVis->date();
  IsUseCurrentDate = chBxUseCurrentDate->isChecked();
  DoctCd = edDoctCdE->text();
  // An empty edit is stored as -1, which showEvent turns back into an empty edit.
  MdSpcCd = spc.isEmpty() ? -1 : qint16(IntFromText(spc, cVarSmallInt));
  SetModalResult(QDialog::Accepted);
}
