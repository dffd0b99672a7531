// Lumbra: copies a DBF file into a new one marked CP866, optionally in the
// block DBF layout, and checks a DBF header against the file size.
#include "DTools2Msg.h"
#include "FmMnLumbra.h"
#include "ProgramStart.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  StartProgram(QStringLiteral("Lumbra"));  // Russian locale and Qt texts, icon theme, title
  TfrmMnLumbra* form = TFormBase::Create<TfrmMnLumbra>(nullptr);
  form->show();
  const int rc = app.exec();
  delete form;
  return rc;
}
