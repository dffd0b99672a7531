/*
 * Edits one medicine of a drug-therapy service, where the scheme code decides which drugs can be
 * chosen. The code arrives by typing, from the entity at first show or from the lookup, and each
 * way ends in edMdThrSchCdExit, which finds the scheme, shows its name and refills the drug list.
 * The event filter calls that step when the edit loses focus and starts the lookup on Ctrl+Enter.
 * Ok stores the code, the drug and a description of the drug read from the database, then posts
 * the entity.
 */
#include "PrsSlOncUslMedEdt.h"

#include "AppProcObj.h"
#include "DMLookup.h"
#include "DMPrsSlOncEdt.h"
#include "DMQry.h"
#include "DTools2Msg.h"
#include "DTools2Win.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "LookupEh.h"
#include "StrList.h"
#include "UnPersSlOncUslMed.h"
#include "UnPersSlOncUslMedInj.h"
#include "VarUtils.h"

#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QToolButton>

TfrmPrsSlOncUslMedEdt::TfrmPrsSlOncUslMedEdt(QWidget* owner)
    : TfrmPrsSlOncPartEdt(owner, "frmPrsSlOncUslMedEdt", QStringLiteral("Лекарственный препарат")) {
  edMdThrSchCd = new QLineEdit(this);
  edMdThrSchCd->setObjectName(QStringLiteral("edMdThrSchCd"));
  edMdThrSchCd->setMaxLength(10);
  edMdThrSchCd->installEventFilter(this);
  KbdLayoutEngWhileFocused(edMdThrSchCd);
  spBtnMdThrSchLookup = new QToolButton(this);
  spBtnMdThrSchLookup->setObjectName(QStringLiteral("spBtnMdThrSchLookup"));
  spBtnMdThrSchLookup->setText(QStringLiteral("..."));
  // Without a focus policy a click on the button leaves the focus in the edit, so a half-typed
  // code is not checked before the lookup opens.
  spBtnMdThrSchLookup->setFocusPolicy(Qt::NoFocus);
  lblMdThrSchName = new QLabel(this);
  lblMdThrSchName->setObjectName(QStringLiteral("lblMdThrSchName"));
  auto* sch = new QWidget(this);
  auto* schLay = new QHBoxLayout(sch);
  schLay->setContentsMargins(0, 0, 0, 0);
  schLay->addWidget(edMdThrSchCd);
  schLay->addWidget(spBtnMdThrSchLookup);
  schLay->addWidget(lblMdThrSchName, 1);
  AddRow(QStringLiteral("Схема лечения (V024):"), sch);
  cmbBxMdPrep = AddList("cmbBxMdPrep", QStringLiteral("Препарат (N020):"));
  FinishLayout(true);
  connect(spBtnMdThrSchLookup, &QToolButton::clicked, this, [this] { RunClick([this] { spBtnMdThrSchLookupClick(); }); });
  resize(640, 150);
}

bool TfrmPrsSlOncUslMedEdt::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edMdThrSchCd) {
    if (event->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(event);
      // Ctrl+Enter runs the lookup; the key goes no further.
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
        RunClick([this] { spBtnMdThrSchLookupClick(); });
        return true;
      }
    }
    // Another window taking the focus (the lookup, a message) is not leaving the edit.
    if (event->type() == QEvent::FocusOut && isVisible() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
      edMdThrSchCdExit();
  }
  return TfrmPrsSlOncPartEdt::eventFilter(watched, event);
}

void TfrmPrsSlOncUslMedEdt::FormShow() {
  edMdThrSchCd->setText(Dm->PrsSlOncUslMed->MdThrSchCd());
  edMdThrSchCdExit();
}

bool TfrmPrsSlOncUslMedEdt::edMdThrSchCdExit() {
  TPrsSlOncUslMed* m = Dm->PrsSlOncUslMed;
  // The code goes into the entity first, because FindScheme takes no argument and works on the
  // entity.
  m->SetMdThrSchCd(edMdThrSchCd->text().trimmed());
  if (m->MdThrSchCd().isEmpty()) {
    lblMdThrSchName->clear();
    return true;
  }
  if (!m->FindScheme()) {
    ShowErrorMsg(m->LastError());
    lblMdThrSchName->clear();
    // The focus is still moving while FocusOut is handled, so the return to the edit is queued
    // until that has finished. The edit is also the context object: if it is destroyed first, Qt
    // drops the call.
    QMetaObject::invokeMethod(edMdThrSchCd, [e = edMdThrSchCd] { e->setFocus(); }, Qt::QueuedConnection);
    return false;
  }
  lblMdThrSchName->setText(m->MdThrSchName());
  // The drugs depend on the scheme and the case date, so the list is rebuilt for each scheme
  // found, and the entity's drug is then selected again.
  TStringList list;
  TAppProcObj(DtMdObj).FillMdThrSchPrepLst(m->MdThrSchCd(), true, m->PrsSlOncDt(), list);
  FillList(cmbBxMdPrep, list);
  ListSelect(cmbBxMdPrep, m->MdPrepId());
  return true;
}

void TfrmPrsSlOncUslMedEdt::spBtnMdThrSchLookupClick() {
  TPrsSlOncUslMed* m = Dm->PrsSlOncUslMed;
  Word keyIdx = 0;
  QString caption;
  TIBQuery* q = gDtMdLookup->GetMdThrSchLookupQry(m->PrsSlOncDt(), keyIdx, caption);
  if (!q) return;
  const QString code = edMdThrSchCd->text().trimmed();
  // An empty edit is passed to the lookup as Null and not as an empty code.
  QVariant value = code.isEmpty() ? VarNull() : QVariant(code);
  if (!ShowLookupEh(q, value, caption, false, keyIdx)) return;
  edMdThrSchCd->setText(VarToStr(value));
  // Setting the text in code causes no focus event, so the scheme has to be resolved explicitly.
  edMdThrSchCdExit();
}

void TfrmPrsSlOncUslMedEdt::btnOkClick() {
  TPrsSlOncUslMed* m = Dm->PrsSlOncUslMed;
  m->SetMdThrSchCd(edMdThrSchCd->text().trimmed());
  const int prep = ListId(cmbBxMdPrep);
  m->SetMdPrepId(prep);
  // Cleared first, so the description of an earlier drug does not remain when none is selected or
  // the query finds no row.
  m->SetMdPrepDescr(QString());
  if (prep != -1) {
    TDtMdQry qry(nullptr, DtMdObj);
    TIBQuery* q = OncOpenQuery(qry.IBqryRead1(),
                               QStringLiteral("SELECT MDPREP_CD, MDPREP_NAME FROM MEDPREP WHERE MDPREP_ID = :ID"),
                               {{QStringLiteral("ID"), prep}});
    if (!q->IsEmpty())
      m->SetMdPrepDescr(QStringLiteral("%1, %2").arg(q->Field(0)->AsString(), q->Field(1)->AsString()));
    q->Close();
  }
  if (m->MdThrSchCd().isEmpty()) throw Exception(QStringLiteral("Значение \"Схема лечения\" не указано!"));
  if (m->MdPrepId() == -1) throw Exception(QStringLiteral("Значение \"Препарат\" не указано!"));
  PostEntity(m);
  SetModalResult(QDialog::Accepted);
}
