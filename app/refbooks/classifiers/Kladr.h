#pragma once
// TfrmKladr: the browser of the loaded address classifier: the regions and,
// as switched on, the districts, towns, settlements and streets of the
// current choice side by side, each with the code and status of its row;
// the street list report; search by pattern in the focused list.
#include "FormBase.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenuBar;
class QSplitter;
class TDataSource;
class TDBGridEh;
class TDBNavigatorExt;
class TDtMdKladr;
class TFindDialog;
class TStatusBar;

class TfrmKladr : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmKladr(QWidget* owner = nullptr);
  ~TfrmKladr() override;

  void actShowLevelExecute(int level);
  void actStrtLstExecute();
  void actFindExecute();
  void FindDialogFind();
  // The list whose frame holds the focus (the regions by default).
  int FocusedLevel() const;

  TDtMdKladr* DtMdKladr;
  QMenuBar* MainMenu;
  QSplitter* Splitter;
  QAction* actExit;
  QAction* actShow[5];  // [1..4]: "Район", "Город", "Нас. пункт", "Улица"
  QAction* actStrtLst;
  QAction* actFind;
  QGroupBox* grBx[5];
  TDBGridEh* dbgEh[5];
  TDataSource* dSrc[5];
  QLabel* lblCode[5];
  QLabel* lblStatus[5];  // the street list: its settlement, town and district names
  TDBNavigatorExt* DBNavigator;
  TDataSource* dSrcActive;
  TStatusBar* StatusBar;
  TFindDialog* FindDialog;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Guarded(const std::function<void()>& work);
  void UpdateLabels();
  void FocusChanged(QWidget* now);
  QWidget* FFindControl = nullptr;
  int FFindLevel = 0;
};
