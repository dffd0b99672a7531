#pragma once
// The fixture of the patient edit form tests: the address fixture (the
// form's address pages need the classifier service) and one form, shown
// offscreen on the module's edit row in a mode.
#include "AddrFixture.h"
#include "PersEdt.h"

#include <memory>

class PersEdtTest : public AddrTest {
protected:
  void TearDown() override;

  // Opens the patient's edit row (in edit for mode 1, browsing for 4) and shows the form.
  void Open(int prsCd, quint8 mode);
  // An empty new row in insert, the form in mode 0.
  void OpenNew();
  // The head boxes as typed.
  void TypeHead(const QString& surname, const QString& name, const QString& patronymic, const QString& birth);
  // The box loses the focus as by the Tab key.
  static void Leave(QWidget* box);

  std::unique_ptr<TfrmPersEdt> Form;

private:
  void Show(quint8 mode);
};
