#pragma once
// TframeDBUpdate ("Модификация базы данных"): the database update wizard in
// nine pages — log on; the close request to every main program, the marker
// that blocks their starts, hung connections removed; exclusive access; the
// update scripts loaded, checked and run; the metadata compared; normal
// access again; the outcome. "Далее >" runs the check of its page.
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class TDBManager;

class TframeDBUpdate : public QWidget {
  Q_OBJECT
public:
  // markerFile: the Common folder's AppStartDisabled.txt; saveDir: where the
  // save dialogs start.
  TframeDBUpdate(TDBManager* dbManager, const QString& markerFile, const QString& saveDir, QWidget* owner = nullptr);
  ~TframeDBUpdate() override;
  // Opening: page 1, the outcome "Обновление не устанавливалось!", the
  // marker deleted, the password emptied, the description hidden.
  void Reset();
  void NextClick();
  void BackClick();
  // Page 1..9.
  int Page() const;
  void SetPage(int page);
  // Leaving by "Отмена" or by any command of the window: the countdown
  // stopped, the operation ended (disconnected, the password wiped).
  void LeaveWizard();

  // Page 2.
  void RefreshUsers();
  void PostCloseClick();
  void CountdownTick();
  void KillClick();
  void SetStartBlocked(bool blocked);
  // Page 3 and 8.
  void ShutdownClick();
  void OnlineClick();
  // Page 4.
  void LoadClick();
  void SelectAll(bool on);
  // Page 5, 6, 7.
  void ValidateClick();
  void RunClick();
  void CompareClick();
  void CompareIBEClick();
  void RunCompareClick();

  QLabel* lblCaption;
  QLabel* lblHint;
  QWidget* pnlDescription;
  QLabel* lblDBFile;
  QLabel* lblState;
  QLabel* lblVersion;
  QStackedWidget* Pages;
  QPushButton* btnBack;
  QPushButton* btnNext;
  QPushButton* btnCancel;
  QLineEdit* edPassword;
  QListWidget* lstUsers;
  QPushButton* btnRefresh;
  QPushButton* btnPostClose;
  QPushButton* btnKill;
  QLabel* lblCountdown;
  QCheckBox* chkBlockStart;
  QTimer* Countdown;
  QPushButton* btnShutdown;
  QPushButton* btnLoad;
  QListWidget* lstScripts;
  QPushButton* btnSelectAll;
  QPushButton* btnUnselectAll;
  QPushButton* btnValidate;
  QPlainTextEdit* memValidate;
  QPushButton* btnRun;
  QPlainTextEdit* memUpdate;
  QPushButton* btnCompare;
  QPushButton* btnCompareIBE;
  QPushButton* btnRunCompare;
  QPlainTextEdit* memCompare;
  QPushButton* btnOnline;
  QLabel* lblOutcome;
  // "Отмена" / "Готово": the window shows its empty page.
  std::function<void()> OnLeave;
  // The outcome of the last run.
  QString Outcome;
  int Remaining = 0;
  // The access mode last read (0, 1 or -1).
  int AccessMode = -1;

private:
  // Page 1, the outcome reset, the password emptied, the description hidden.
  void ResetView();
  bool CheckPage();
  void ShowAccessMode();
  void FillScripts();
  void SaveMemo(QPlainTextEdit* memo, const QString& doneFormat);
  TDBManager* FDBManager;
  QString FMarker;
  QString FSaveDir;
  QString FLastCompareError;
  bool FOnlyOwn = false;
  int FNext = 0;
  int FBack = 0;
};
