// Trundle: writes the registry XML pair from a block DBF, after checking its
// structure and data, and prints the cases and the account items.
#include "DTools2Msg.h"
#include "FmMnTrundle.h"
#include "ProgramStart.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  StartProgram(QStringLiteral("DBF-XML Tolvix"));  // Russian locale and Qt texts, icon theme, title
  TfrmMnTrundle* form = TFormBase::Create<TfrmMnTrundle>(nullptr);
  form->show();
  const int rc = app.exec();
  delete form;
  return rc;
}
