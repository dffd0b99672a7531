#pragma once
// TfrmPrmLoadXMLToFDB ("Параметры загрузки файла XML"): the personal-data
// XML file (the L file) of a registry XML pair to load. It only chooses
// and returns the name; it opens no file.
#include "RepPrmBase.h"

class QLabel;
class QLineEdit;
class QToolButton;

class TfrmPrmLoadXMLToFDB : public TfrmRepPrmBase {
  Q_OBJECT
public:
  explicit TfrmPrmLoadXMLToFDB(QWidget* owner = nullptr);

  // Also puts the name into its edit.
  void SetXMLFileNameL(const QString& value);

  QString XMLFileNameL;

  QLabel* lblFileCaption;
  QLineEdit* edXMLFileNameL;
  QToolButton* spBtnXMLFileName;
  QLabel* lblComment;

  void spBtnXMLFileNameClick();

protected:
  void FormShow() override;
  void btnOkClick() override;  // raises "Имя файла XML не задано!" for a name of blanks
};
