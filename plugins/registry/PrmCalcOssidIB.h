#pragma once
// TfrmPrmCalcOssidIB: the registry calculation dialog. The period (year and
// month) and its open header items, their exceptions, the preparation of the
// period's items and the calculation of the checked ones, followed in the
// log and on two progress bars. Closing is refused while a run is going.
#include "DMOssidIB.h"
#include "FormBase.h"

#include <QStringList>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class TDtMdObj;
class TOssidHdItmExcept;
class TframeChLstBox;
class TChLstBxItm;
class TLongWork;
struct TReestrPrm;

class TfrmPrmCalcOssidIB : public TFormBase, public TOssidProgress {
  Q_OBJECT
public:
  TfrmPrmCalcOssidIB(QWidget* owner, TReestrPrm* prm, TDtMdOssidIB* module, TDtMdObj* dtMdObj);
  ~TfrmPrmCalcOssidIB() override;

  // The period edit left: validates it and refills the header items.
  void mEdYrMnExit();
  // One month forward or back; the item choice is emptied.
  void UpDownClick(bool up);
  void actPrepareCalcTpLstExecute();
  void actCalcExecute();
  void actCancelExecute();
  void LoadExcepts();
  void actAddExecute();
  void actEditExecute();
  void actDelExecute();
  bool Running() const { return FRunning; }
  // The problems the last run collected.
  const QStringList& ErrLst() const { return FErrLst; }

  // Progress of the module.
  void AddLogLine(const QString& text) override;
  void CloseLogLine(const QString& elapsed) override;
  void SetItemLabel(const QString& text) override;
  void StepItem() override;
  void StepAll() override;

  QLineEdit* mEdYrMn;
  QToolButton* btnUp;
  QToolButton* btnDown;
  TframeChLstBox* frameChLstBx;
  QListWidget* lstBxExcept;
  QLabel* lblCalcTpDescr;
  QProgressBar* prBarStatMn;
  QProgressBar* prBarStatItm;
  QPlainTextEdit* memMsgLog;
  QPushButton *btnPrepare, *btnCalc, *btnCancel, *btnHelp, *btnClose, *btnAdd, *btnEdit, *btnDel;
  QTimer* Timer;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  void FillHdItms();
  void UpdateActions();
  int SelectedItemId() const;

  TReestrPrm* FPrm;
  TDtMdOssidIB* FModule;
  TDtMdObj* FDtMdObj;
  std::vector<std::unique_ptr<TChLstBxItm>> FItems;
  std::vector<std::unique_ptr<TOssidHdItmExcept>> FExcepts;
  QStringList FErrLst;
  bool FRunning = false;
  TLongWork* FWork = nullptr;  // the run's long work, while it runs
};
