#pragma once
// TfrmPrmExportPrsLstLink: "Параметры экспорта" of the attached-population
// exports: the selection (by period or all), the receiver (an insurer or
// the territorial fund), the period, the insurer, the file format (DBF, XML,
// CSV) and the file name. The insurer list is the caller's (TCdVar values,
// "Все" with -1 first); OK checks the period, a file name and its
// extension for the format.
#include "RepPrm0.h"

#include <QString>

class QButtonGroup;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLineEdit;
class QToolButton;
class TDtMdObj;
class TframeCmbBx;
class TStringList;

class TfrmPrmExportPrsLstLink : public TfrmRepPrm0 {
  Q_OBJECT
public:
  explicit TfrmPrmExportPrsLstLink(QWidget* owner = nullptr);  // Create: caption, InsCmpId -1

  void SetSelectMode(int value) { SelectMode = value; }
  void SetReceiverMode(int value) { ReceiverMode = value; }
  void SetInsCmpId(int value) { InsCmpId = value; }
  void SetFileName(const QString& value) { FileName = value; }
  void SetFileFormat(int value) { FileFormat = value; }
  void SetInsCmpItems(TStringList* items);

  int SelectMode = 0;
  int ReceiverMode = 0;
  int InsCmpId = -1;
  QString FileName;
  int FileFormat = 0;

  QGroupBox* rdGrpSelectMode;
  QButtonGroup* rdGrpSelectModeBtns;
  QGroupBox* rdGrpReceiver;
  QButtonGroup* rdGrpReceiverBtns;
  TframeCmbBx* frameCmbBx;
  QComboBox* cmbBxFileFormatShar;
  QLineEdit* edFileName;
  QToolButton* spBtnFileNameDBF;
  QFileDialog* SaveDialog = nullptr;  // made on first use

  void rdGrpSelectModeClick();
  void rdGrpReceiverClick();
  void cmbBxFileFormatSharClick();
  void spBtnFileNameDBFClick();

protected:
  void FormShow() override;
  void btnOkClick() override;

private:
  void ApplyVisibility();
  // The save dialog of the chosen format: default extension, "Test.<ext>"
  // in the private folder, the format's filter and "Все".
  void PrepareSaveDialog();
};

extern TfrmPrmExportPrsLstLink* gfrmPrmExportPrsLstLink;
