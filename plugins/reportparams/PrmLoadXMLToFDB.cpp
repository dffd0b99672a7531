/*
 * Builds a dialog that asks for the name of one XML file and returns it in XMLFileNameL. The file
 * row and the open-file dialog come from the helpers declared in PrmLoadDBFToFDB.h, so a change to
 * those affects this dialog too. The name goes from SetXMLFileNameL into the edit, may be replaced
 * by typing or by the button, and reaches the field again only through btnOkClick.
 */
#include "PrmLoadXMLToFDB.h"

#include "Exceptions.h"
#include "PlugInPrm.h"
#include "PrmLoadDBFToFDB.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

TfrmPrmLoadXMLToFDB::TfrmPrmLoadXMLToFDB(QWidget* owner) : TfrmRepPrmBase(owner) {
  setObjectName(QStringLiteral("frmPrmLoadXMLToFDB"));
  // The label, edit and button start without a parent; NewFileRow makes them children of the row
  // it returns.
  lblFileCaption = new QLabel(QStringLiteral("Файл L в формате XML:"));
  lblFileCaption->setObjectName(QStringLiteral("lblFileCaption"));
  edXMLFileNameL = new QLineEdit;
  edXMLFileNameL->setObjectName(QStringLiteral("edXMLFileNameL"));
  edXMLFileNameL->setToolTip(QStringLiteral("Имя XML-файла с исходными данными (файл L)"));
  spBtnXMLFileName = new QToolButton;
  spBtnXMLFileName->setObjectName(QStringLiteral("spBtnXMLFileName"));
  pnlData->layout()->addWidget(NewFileRow(pnlData, lblFileCaption, edXMLFileNameL, spBtnXMLFileName));
  lblComment = new QLabel(QStringLiteral("Внимание! Процедура загрузки находится в режиме тестирования, поэтому пока "
                                         "попробуйте загружать небольшие файлы! "),
                          pnlData);
  lblComment->setObjectName(QStringLiteral("lblComment"));
  lblComment->setWordWrap(true);
  lblComment->setFixedHeight(34);
  lblComment->setContentsMargins(6, 0, 6, 0);
  pnlData->layout()->addWidget(lblComment);
  connect(spBtnXMLFileName, &QToolButton::clicked, this, [this] { spBtnXMLFileNameClick(); });
}

void TfrmPrmLoadXMLToFDB::SetXMLFileNameL(const QString& value) {
  XMLFileNameL = value;
  edXMLFileNameL->setText(value);
}

void TfrmPrmLoadXMLToFDB::FormShow() {
  TfrmRepPrmBase::FormShow();
  // Set after the base FormShow, so this title stands whatever the base does with the caption.
  setWindowTitle(QStringLiteral("Параметры загрузки файла XML"));
}

void TfrmPrmLoadXMLToFDB::spBtnXMLFileNameClick() {
  ChooseLoadFile(edXMLFileNameL, QStringLiteral("Файлы XML (*.xml *.XML);;Все (*)"));
}

void TfrmPrmLoadXMLToFDB::btnOkClick() {
  TfrmRepPrmBase::btnOkClick();
  // The name is examined only when the base handler has accepted the dialog.
  if (ModalResult() != QDialog::Accepted) return;
  const QString name = edXMLFileNameL->text();
  // A name of blanks counts as missing, but a name with blanks around it is measured and stored as
  // typed.
  if (name.trimmed().isEmpty()) throw Exception(QStringLiteral("Имя файла XML не задано!"));
  // A name is never cut into its field of the parameter block.
  if (!PrmTextFits(name, decltype(TReportPrm::XMLFileNameL)::Capacity))
    throw Exception(QStringLiteral("Имя файла XML длиннее %1 символов!").arg(decltype(TReportPrm::XMLFileNameL)::Capacity));
  // Reached only when both checks pass; otherwise the field keeps its earlier value.
  XMLFileNameL = name;
}
