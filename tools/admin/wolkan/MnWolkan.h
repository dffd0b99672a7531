#pragma once
// TfrmMnWolkan: the administration program's main window: a column of
// commands, a data area that brings one page at a time to the front with
// its caption, the main menu and a status bar.
#include <QMainWindow>

#include <memory>

class QGroupBox;
class QStackedWidget;
class QStatusBar;
class TDBManager;
class TDtMdAdm;
class TframeConnectionLst;
class TframeEmpty;
class TframeParams;
class TframeDBInit;
class TframeDBArchCopy;
class TframeDBUpdate;
class TframeMetaData;

class TfrmMnWolkan : public QMainWindow {
  Q_OBJECT
public:
  // privDir: the program's private folder (AdmVars.ini), created when missing.
  explicit TfrmMnWolkan(const QString& privDir, QWidget* owner = nullptr);
  ~TfrmMnWolkan() override;

  // The commands (menu items and buttons share them).
  void actParamsExecute();
  void actArchCopyExecute();
  void actDBUpdateExecute();
  void actConnectionLstExecute();
  void actMetaDataExecute();
  // "Обновить значения генераторов": the empty page, the password, the
  // generators raised (UPD_GENERATOR), the success told.
  void actUpdGeneratorExecute();
  // "Инициализировать базу данных": the initialisation page, its log emptied.
  void actDBInitExecute();
  // "Создать базу данных": asked, the password, the database file of the
  // settings made from the highest reference script; the page stays.
  void actCreateDBExecute();
  // "Проверить обновление": the program update; the window closes once its
  // installer has started.
  void actProgramUpdateExecute();
  void actHelpExecute();
  // The empty page in front, the caption emptied.
  void ShowEmpty();
  // The private folder of the command line: the one argument, else the default.
  static QString PrivDirOf(const QStringList& args);
  QString IniFileName() const;
  // The one manager of the window's operations.
  TDBManager* DBManager() const { return FDBManager.get(); }

  QGroupBox* grpBxData;
  QStackedWidget* Pages;
  TframeEmpty* frameEmpty;
  TframeConnectionLst* frameConnectionLst;
  TframeParams* frameParams;
  TframeMetaData* frameMetaData;
  TframeDBInit* frameDBInit;
  TframeDBArchCopy* frameDBArchCopy;
  TframeDBUpdate* frameDBUpdate;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  // Leaves the page in front (the settings' leave check and apply); false
  // when the user stays.
  bool LeavePage();
  // The update wizard in front: it is left (its countdown stopped, its
  // operation ended) and the empty page shown.
  void LeaveWizard();
  void Bring(QWidget* page, const QString& caption);
  QString FPrivDir;
  std::unique_ptr<TDtMdAdm> FDtMdAdm;
  std::unique_ptr<TDBManager> FDBManager;
};
