// Sarnet: merges the registry block DBFs of one folder into one new file.
#include "DTools2Msg.h"
#include "MnMerge.h"
#include "ProgramStart.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  StartProgram(QStringLiteral("Sarnet"));  // Russian locale and Qt texts, icon theme, title
  TfrmMnMerge* form = TFormBase::Create<TfrmMnMerge>(nullptr);
  form->show();
  const int rc = app.exec();
  delete form;
  return rc;
}
