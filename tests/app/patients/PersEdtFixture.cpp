/*
 * Puts the patient edit form on screen for a test. The row is opened on the data module first and
 * switched to edit or insert when the mode asks for it, and only then is the form built, bound to
 * that module and shown.
 */
#include "PersEdtFixture.h"

#include "DMPers.h"
#include "DataSet.h"
#include "IBQuery.h"
#include "UnPerson.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

void PersEdtTest::TearDown() {
  // The form works on a raw pointer to the module, so it goes before the base class tears the
  // module down.
  Form.reset();
  AddrTest::TearDown();
}

void PersEdtTest::Open(int prsCd, quint8 mode) {
  ASSERT_NE(Dm->OpenPrsEdt(prsCd), nullptr);
  if (mode == 1) Dm->IBqryPersEdt->Edit();
  Show(mode);
}

void PersEdtTest::OpenNew() {
  Dm->Person->SetId(-1);
  ASSERT_NE(Dm->OpenPrsEdt(-1), nullptr);
  Dm->IBqryPersEdt->Insert();
  // The dataset and the person object each keep a state of their own, so both are put into insert
  // before the form reads them.
  Dm->Person->SetDataSetState(dssInsert);
  Show(0);
}

void PersEdtTest::Show(quint8 mode) {
  Form.reset(TFormBase::CreateObj<TfrmPersEdt>(nullptr, DtMdObj()));
  Form->SetDtMdPers(Dm.get());
  Form->SetEdtMode(mode);
  Form->show();
}

void PersEdtTest::TypeHead(const QString& surname, const QString& name, const QString& patronymic,
                           const QString& birth) {
  Form->dbEdEhPrsSurname->setText(surname);
  Form->edPrsName->setText(name);
  Form->edPrsPatronymic->setText(patronymic);
  Form->mEdPrsDtBith->setText(birth);
}

void PersEdtTest::Leave(QWidget* box) {
  // Sent straight to the box, so its focus handler has run by the time Leave returns, whether or
  // not the box really had the focus.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(box, &out);
}
