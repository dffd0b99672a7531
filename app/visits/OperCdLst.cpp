/*
 * Fills a check list with texts and their value objects and, after the dialog closes, turns the
 * ticked rows back into strings by reading the object of each row.
 */
#include "OperCdLst.h"

#include "AppProcList.h"
#include "CheckListBox.h"
#include "DTools2Err.h"
#include "DTools2Win.h"
#include "StrList.h"
#include "UframeChLstBox.h"
#include "VarUtils.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOperCdLst::TfrmOperCdLst(QWidget* owner) : TFormBase(owner) {
  setObjectName(QStringLiteral("frmOperCdLst"));
  setWindowTitle(QString());
  SetPosition(TFormPosition::poScreenCenter);
  auto* lay = new QVBoxLayout(this);
  grBxOper = new QGroupBox(QStringLiteral("Медицинская услуга"), this);
  grBxOper->setObjectName(QStringLiteral("grBxOper"));
  auto* g = new QVBoxLayout(grBxOper);
  frameChLstBoxOper = new TframeChLstBox(grBxOper);
  frameChLstBoxOper->setObjectName(QStringLiteral("frameChLstBoxOper"));
  g->addWidget(frameChLstBoxOper);
  lay->addWidget(grBxOper, 1);
  // The member pointers are found by object name, so they depend on the names the helper gives its
  // buttons.
  QDialogButtonBox* box = OkCancelHelpButtons(this, [this] { accept(); }, [this] { ShowHelpTopic(HelpContext(), QString()); });
  btnOk = box->findChild<QPushButton*>(QStringLiteral("btnOk"));
  btnCancel = box->findChild<QPushButton*>(QStringLiteral("btnCancel"));
  btnHelp = box->findChild<QPushButton*>(QStringLiteral("btnHelp"));
  lay->addWidget(box);
  resize(520, 440);
}

// The old rows go first, so a second call replaces the list. Text and object are taken at the same
// index, which is what lets CheckedValues find a row's value.
void TfrmOperCdLst::SetItems(const TStringList& items, const QString& heading) {
  TCheckListBox* lst = frameChLstBoxOper->chLstBox;
  lst->clear();
  for (int i = 0; i < items.Count(); ++i) lst->AddItem(items.Strings(i), items.Objects(i));
  frameChLstBoxOper->lblHead->setText(heading);
}

// With rows 0 and 2 of three ticked, the result holds the values of 0 and 2 in that order; with
// none ticked it is empty.
QStringList TfrmOperCdLst::CheckedValues() const {
  QStringList values;
  const TCheckListBox* lst = frameChLstBoxOper->chLstBox;
  for (int i = 0; i < lst->Count(); ++i)
    if (lst->Checked(i)) values << VarToStr(ObjectValue(lst->ItemObject(i)));
  return values;
}
