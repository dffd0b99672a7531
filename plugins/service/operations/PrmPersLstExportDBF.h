#pragma once
// TfrmPrmPersLstExportDBF: "Параметры выгрузки" of the patient list DBF:
// the institution code, the earliest date of birth, the district (a blank
// item for all), the file name, the sort order and the close flag.
// "Выполнить" checks the code, the date, a file name and its extension.
#include "FormBase.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QButtonGroup;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QPushButton;
class QToolButton;
class TIBQuery;

class TfrmPrmPersLstExportDBF : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmPersLstExportDBF(QWidget* owner = nullptr);  // FormCreate
  ~TfrmPrmPersLstExportDBF() override;

  void SetLPUCd(const QString& value) { LPUCd = value; }
  void SetDtBeg(const QDate& value) { DtBeg = value; }
  void SetUchCd(int value) { UchCd = value; }
  void SetFileName(const QString& value) { FileName = value; }
  void SetSortMode(int value) { SortMode = value; }
  void SetCloseAfterExecute(bool value) { CloseAfterExecute = value; }
  void SetUchQuery(TIBQuery* value) { UchQuery = value; }

  QString LPUCd;
  QDate DtBeg;
  int UchCd = -1;
  QString FileName;
  int SortMode = 0;
  bool CloseAfterExecute = false;
  TIBQuery* UchQuery = nullptr;

  QLineEdit* edLPUCd;
  QLineEdit* mEdtDtBeg;
  QComboBox* cmbBxUchCd;
  QLineEdit* edFileNameDBF;
  QToolButton* spBtnFileNameDBF;
  QFileDialog* SaveDialog = nullptr;  // made on first use
  QButtonGroup* rdGrpPrsSortMode;
  QCheckBox* chBxCloseAfterExecute;
  QPushButton* btnExecute;
  QPushButton* btnClose;
  QPushButton* btnHelp;

  void btnExecuteClick();
  void spBtnFileNameDBFClick();

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  void hideEvent(QHideEvent* event) override;  // FormHide

private:
  void FreeUchItems();
};

extern TfrmPrmPersLstExportDBF* gfrmPrmPersLstExportDBF;
