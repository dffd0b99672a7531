#pragma once
// TfrmEPMRTpItmEdt: the modal dialog "Элемент шаблона ЭПМЗ" of one template
// item: its own name, or the indicator it shows, and the service and
// operation it stands for. "Ok" checks the codes and the name rule and
// writes the item in one committed transaction.
#include "FormBase.h"

#include "PrmVar.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TEPMRTpItm;
struct TEPMCPrm;

class TfrmEPMRTpItmEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmEPMRTpItmEdt(QWidget* owner = nullptr);
  // The item edited (not owned) and the call block.
  void SetItem(TEPMRTpItm* item, TEPMCPrm* prm);

  // The lookups of the three codes (the focused one, or the one named).
  void IndLookupClick();
  void IndClearClick();
  void UslLookupClick();
  void OperLookupClick();
  // Leaving the editors: the code checked, the part and its label set;
  // a failure raises with the focus back in the editor.
  void IndExit();
  void UslCdExit();
  void OperCdExit();
  void OkClick();

  QLineEdit* edName;
  QLineEdit* edInd;
  QToolButton* btnIndLookup;
  QToolButton* btnIndClear;
  QLineEdit* edUslCd;
  QToolButton* btnUslLookup;
  QLabel* lblUslName;
  QLineEdit* edOperCd;
  QToolButton* btnOperLookup;
  QLabel* lblOperName;
  QLabel* lblState;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

  // Closing: a code editor left on the way out is not checked.
  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TEPMRTpItm* FItem = nullptr;
  TEPMCPrm* FPrm = nullptr;
  TPrmVar FPrmVar;
  bool FClosing = false;
};

// Edits the block's item (EPMRPrmId, -1 for a new one under EPMRVar at
// level EPMRPrmNmb of template EPMRTpId) in the dialog; the item's key comes
// back in EPMRPrmId. A failed load is shown and gives 0 without the dialog.
int ExecEPMRTpItmEdt(TEPMCPrm* prm, int mode, TDtMdObj* dtMdObj);
