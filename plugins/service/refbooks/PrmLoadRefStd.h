#pragma once
// TfrmPrmLoadRefStd: the dialog "Загрузка регламентированных справочников".
// It lists the catalogue's books found in the XML folder (with the edition
// dates of their files), and loads the ticked ones in list order through
// the load module it is handed, one book after another, with a journal.
#include <QDate>

#include "FormBase.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TDtMdInitDB;
class TframeChLstBox;

class TfrmPrmLoadRefStd : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrmLoadRefStd(QWidget* owner = nullptr);
  ~TfrmPrmLoadRefStd() override;

  void SetDtMdInitDB(TDtMdInitDB* value) { DtMdInitDB = value; }
  // Builds the list from the catalogue and the files of XmlFolder.
  void FillRefList();
  void btnExecuteClick();

  TDtMdInitDB* DtMdInitDB = nullptr;  // not owned
  QString XmlFolder;
  QDate RefDtBeg;

  QWidget* pnlParams;
  QLabel* lblDtBeg;
  QDateEdit* dtTmPckDtBeg;
  QWidget* pnlFrame;
  TframeChLstBox* frameChLstBoxRefStd;
  QGroupBox* grBxMsgLog;
  QPlainTextEdit* memMsgLog;
  QWidget* pnlProgressBar;
  QLabel* lblMsgProcess;
  QProgressBar* ProgressBar;
  QPushButton* btnExecute;
  QPushButton* btnClose;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FreeItemObjects();
  void AddLog(const QString& line);
};

