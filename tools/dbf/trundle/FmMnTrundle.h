#pragma once
// TfrmMnTrundle: the main window of the DBF-to-XML converter. The block DBF,
// the parts of the output name, the registry type and the writer's options;
// the run (load, structure check, optional data check, writing the H and L
// files beside the DBF) with step and record progress; the prints of the
// cases and of the account items. Settings live in Trundle.ini.
#include "FormBase.h"
#include "StrList.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class TClientDataSet;
class TDataSet;
class TDtMdXML;

class TfrmMnTrundle : public TFormBase {
  Q_OBJECT
public:
  // iniFileName and reportDir: empty for Trundle.ini beside the program and
  // the Report folder beside the program's folder.
  explicit TfrmMnTrundle(QWidget* owner = nullptr, const QString& iniFileName = QString(),
                         const QString& reportDir = QString());
  ~TfrmMnTrundle() override;

  // The settings of Trundle.ini.
  struct TSettings {
    QString FileNameDBF, LPUCd, CustCd, Year, Month, OssidTypeCd, PackNmb, UslCdExtStom;
    int CustTpIndex = 0;
    QString XMLFileVersion = QStringLiteral("3.2.0");
  };
  const TSettings& Settings() const { return FSettings; }
  const QString& FilePrefix() const { return FFilePrefix; }
  QDate AccDate() const;
  TDtMdXML* Xml() const { return FXml; }

  // Rule A: the output name from the settings (the month made two digits).
  QString MakeFileNameBaseOut();
  // Rule B: a DBF chosen with the open button; rule C: the DBF name edit left.
  void SetDbfFromOpen(const QString& fileName);
  void FileNameDBFExit();
  void FileNameMasterClick();
  void OssidTypeClick();
  void NullRowHeightExit();
  void RunClick();
  void CancelClick();
  void PrintRegistryClick();
  void PrintAccItemsClick();
  void HelpClick();
  void TimerTick();
  // The output paths of a run: H (prefix) and L beside the DBF.
  QString FileH() const;
  QString FileL() const;
  bool ErrorPaneShown() const;

  QToolButton* btnPrint;
  QLineEdit* edNullRowHeight;
  QLineEdit* edFileNameDBF;
  QPushButton* btnOpenDBF;
  QLineEdit* edFileNameBaseOut;
  QPushButton* btnFileNameMaster;
  QComboBox* cmbBxXMLFileVersion;
  QDateEdit* dtTmPckOssidAccDt;
  QCheckBox* chBxGenUUID;
  QCheckBox* chBxNullAsBlank;
  QComboBox* cmbBxNullValueDOS;
  QCheckBox* chBxValidateXML;
  QCheckBox* chBxNativeToAnsi;
  QComboBox* cmbBxOssidType;
  QCheckBox* chBxDispObserv;
  QGroupBox* grBxErrLst;
  QPlainTextEdit* memErrLst;
  QLabel* lbStep;
  QProgressBar* pgBrStep;
  QLabel* lbRecord;
  QProgressBar* pgBrRecord;
  QPushButton* btnRun;
  QPushButton* btnCancel;
  QMenuBar* mnMain;
  QTimer* tmProgress;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildControls();
  void ReadIni();
  void WriteIni();
  void ApplyOssidType();
  void SetRunning(bool running);
  void ShowErrorPane(bool show);
  void Run();
  void ShowReport(const QString& templateName, TDataSet* ds);
  QString ReportFile(const QString& name) const;

  TDtMdXML* FXml;
  TStringList FOssidTypes;
  TSettings FSettings;
  QString FIniFileName;
  QString FReportDir;
  QString FFilePrefix;
  int FErrPaneHeight = 0;
  bool FShown = false;
};
