#pragma once
// TfrmAddr: the modal dialog "Адрес" in which one address is chosen from the
// address classifier or typed as free text outside the patient card (the
// default address of the personal settings, a district's houses, the target
// of an address replacement). It keeps the address in its own fields, which
// the caller sets before showing and reads after OK; the classifier id is
// resolved only on OK. Callers hide the controls they do not need.
//
// After OK in classifier mode the ids are those of the classifier row of
// the entered code (and the picked street), and the description is that
// row's full ten-part description, names and abbreviations.
#include "AddrEntry.h"
#include "FormBase.h"

#include <QVariant>

class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class TDtMdQry;

class TfrmAddr : public TFormBase {
  Q_OBJECT
public:
  TfrmAddr(QWidget* owner, TDtMdObj* dtMdObj);
  ~TfrmAddr() override;
  // The dialog with its creation step done.
  static TfrmAddr* Create(QWidget* owner, TDtMdObj* dtMdObj);

  void SetAddrDescr(const QString& text) { AddrDescr = text; }
  void SetUseKladrDefault(bool on) { UseKladrDefault = on; }

  // The address: ids, code parts with the ten texts, house, building and
  // structure (nullable numbers and letters), flat, description.
  QVariant AddrId, StrtId;
  TAddrParts Parts;
  QVariant HsNmb, HsLit, CrpsNmb, CrpsLit, StrnNmb, StrnLit;
  QString Kv;
  QString AddrDescr;
  short AddrKind = 1;  // 1 registration, 2 residence
  bool UpdAddrPlc = true;
  bool UseKladrDefault = true;  // classifier mode on opening even without an id
  bool KladrActive = false;     // KLADR_ACTIVE of the row after OK in classifier mode
  bool StrtActive = false;

  // Controls.
  QCheckBox* chBxUseKladr;
  TAddrControls Ctl;
  QLineEdit *edRgn, *edDistr, *edTown, *edNasPn, *edStrt;
  QPushButton *btnRgn, *btnDistr, *btnTown, *btnNasPn, *btnStrt;
  QLineEdit *edHs, *edCrps, *edStrn, *edKv;
  QCheckBox* chBxUpdAddrPlc;
  QLineEdit* edStrtPict;
  QAction* actStrtExt;
  QCheckBox* chBxFirstPos;
  QPushButton* btnAddrDefault;
  QPushButton* btnClear;
  QPushButton* btnHelp;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QAction* actOk;

  // Hides (or shows) the house, building, structure and flat rows.
  void SetHouseVisible(bool visible) { Ctl.SetHouseVisible(visible); }

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void ConnectControls();
  // The check box, the ten edits, the house line and the edit state from the fields.
  void ShowFields();
  void UpdateEditState();
  void PickClick(TAddrLevel level);
  void StrtExtClick();
  void UseKladrClick(bool on);
  void ClearClick();
  void DefaultClick();
  void OkClick();
  void NameExit(QLineEdit* ed);
  void HouseExit(QLineEdit* ed);
  // False (shown, the focus back in the edit) when the text is refused.
  bool ParseHouse(QLineEdit* ed, QVariant& nmb, QVariant& lit);
  // The code's classifier row: ids and flag, or the error with both ids Null.
  void TakeKladrRow();

  TDtMdQry* FQry;
  TAddrPickLst FPick;
};

// The dialog while it exists.
extern TfrmAddr* frmAddr;

// The dialog at street level for an address: the house rows hidden, the
// given ids shown; True with the chosen ids on OK, False otherwise.
bool SelectAddrStreet(TDtMdObj* dtMdObj, QVariant& addrId, QVariant& strtId);
