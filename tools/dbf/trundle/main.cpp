// Trundle: writes the registry XML pair from a block DBF, after checking its
// structure and data, and prints the cases and the account items.
#include "DTools2Msg.h"
#include "FmMnTrundle.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SetAppTitle(QStringLiteral("DBF-XML Tolvix"));
  TfrmMnTrundle* form = TFormBase::Create<TfrmMnTrundle>(nullptr);
  form->show();
  const int rc = app.exec();
  delete form;
  return rc;
}
