#pragma once
// TfrmPrsDSChar ("Анализ характера заболевания"): the patients with visit
// diagnoses of a period and, below them, the current patient's diagnoses
// with the recorded character and the proposed one ("Код хар заб *"), which
// the user edits; the proposal fills it from earlier visits (such rows money
// green), "Применить изменения" writes the changed characters back,
// "Отменить изменения" discards them. Closing with changes not written asks.
#include "FormBase.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QToolBar;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSource;
class TDtMdPrsDSChar;
class TStatusBar;

class TfrmPrsDSChar : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrsDSChar(QWidget* owner);
  ~TfrmPrsDSChar() override;

  TDtMdPrsDSChar* DtMdPrsDSChar();

  void actRefreshExecute();
  void actCalcDsChExecute();
  void actApplyDsChExecute();
  void actCancelDsChExecute();
  // The group box whose list the navigator and the state display follow.
  void SetActiveList(QGroupBox* box);

  QMenuBar* MainMenu;
  QToolBar* ToolBar;
  TDBNavigatorExt* DBNavigator;
  QGroupBox *grBxPrs, *grBxDS;
  TDBGridEh *dbgEhPrs, *dbgEhDS;
  QLabel* lblDSName;
  QPlainTextEdit* memDSSmlr;
  TStatusBar* StatusBar;
  TDataSource *dSrcPrs, *dSrcDS, *dSrcActive;
  QAction *actRefresh, *actApplyDsCh, *actCancelDsCh, *actCalcDsCh, *actExit;

protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

private:
  void BuildControls();
  void BindGrids();
  void UpdateActions();
  void ShowDiagnosis();

  TDtMdPrsDSChar* FDm = nullptr;
  QGroupBox* FActiveBox = nullptr;
};
