#pragma once
// TframeAddr: the panel of the patient card on which one address of the
// patient (registration or residence) is entered, from the address
// classifier or as free text, with house, building, structure and flat. It
// edits the TAddr of the patient data module that the owner binds and, when
// it is left, writes the address into the patient's edit row; it opens no
// transaction and saves nothing itself.
//
// Calling order of the owner: SetDtMdPers once; each time the address's page
// is shown SetAddr, SetAddrKind, SetDtMdObj, SetDtMdQry, ShowAddr; FrameExit
// when the user leaves the frame (the frame calls it itself) and before a
// page switch or a save while the frame is shown and its address edited.
#include "AddrEntry.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TAddr;
class TDtMdObj;
class TDtMdPers;
class TDtMdQry;

class TframeAddr : public QWidget {
  Q_OBJECT
public:
  explicit TframeAddr(QWidget* parent = nullptr);

  void SetAddr(TAddr* addr) { FAddr = addr; }
  void SetAddrKind(int kind) { FAddrKind = kind; }  // 1 registration "_REG", 2 residence "_PLC"
  void SetDtMdObj(TDtMdObj* dtMdObj) { FDtMdObj = dtMdObj; }
  void SetDtMdPers(TDtMdPers* dtMdPers) { FDtMdPers = dtMdPers; }
  void SetDtMdQry(TDtMdQry* qry) { FPick.SetDtMdQry(qry); }

  // The bound address in the controls (no change event meanwhile).
  void ShowAddr();
  // Takes the controls into the address and writes it into the patient's
  // edit row under the kind's columns; AddrValid of the patient module
  // tells whether that worked (true with no address bound).
  void FrameExit();
  // The controls into the address, with its description and display text;
  // false (the address unchanged, the focus back in the edit) when a house,
  // building or structure text is refused.
  bool StoreEdits();
  void UpdateKladrState();
  // Any of the fourteen edits changed: the address is edited; in free-text
  // mode its ids are dropped.
  void EditChange();

  // Controls.
  QCheckBox* chBxUseKladr;
  QPushButton* btnAddrDefault;
  QPushButton* btnClear;
  TAddrControls Ctl;
  QLineEdit *edRgn, *edDistr, *edTown, *edNasPn, *edStrt;
  QLineEdit *edRgnSocr, *edDistrSocr, *edTownSocr, *edNasPnSocr, *edStrtSocr;
  QPushButton *btnRgn, *btnDistr, *btnTown, *btnNasPn, *btnStrt;
  QLineEdit *edHs, *edCrps, *edStrn, *edKv;
  QCheckBox* chBxUpdAddrPlc;
  QLineEdit* edStrtPict;
  QAction* actStrtExt;
  QCheckBox* chBxFirstPos;
  QLabel* lblAddrHint;

  // The statement of the last pick list.
  const QString& PickSql() const { return FPick.SqlText; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void ConnectControls();
  void PickClick(TAddrLevel level);
  void StrtExtClick();
  void ClearClick();
  void DefaultClick();
  // The parts shown again after a pick, the address edited.
  void ShowPicked(bool regionToo, bool withStrtSocr);
  void HouseExit(QLineEdit* ed);

  TAddr* FAddr = nullptr;
  int FAddrKind = 1;
  TDtMdObj* FDtMdObj = nullptr;
  TDtMdPers* FDtMdPers = nullptr;
  TAddrPickLst FPick;
  bool FShowing = false;
  // The edit the focus is being sent back to after a refused text.
  QPointer<QLineEdit> FRefocus;
};
