#pragma once
// TfrmPersEdt: the modal window in which a registrar creates (mode 0),
// changes (1) or views (4) one patient. The head holds the name, sex, birth
// date, SNILS and the anonymous flag; the page buttons of "Вид данных"
// choose what the right-hand panel shows: the summary text, the document,
// the two addresses, the lists of the dated records, the additional data
// and the name history, one page at a time.
//
// The form writes nothing itself: it edits the patient data module's edit
// row and its cached dated records, and "Применить" and "Ok" hand them to
// TDtMdPers::SavePrs, which writes the whole card in one transaction. The
// caller loads the patient, opens the edit row (insert, edit, or browse for
// viewing), sets the module and the mode, shows the form modally and frees
// it; the result is Accepted after a successful "Ok".
//
// The head check (CheckHead) runs before "Ok", "Применить" and every list
// page: the head boxes go to the name record and the patient, the name
// record checks itself, and the birth date and SNILS go into the edit row.
// A refused value is shown, its box focused, and nothing happens.
#include "FormBase.h"

#include <QString>
#include <map>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class TDtMdPers;
class TDtMdQry;
class TframeAddr;
class TframePrsAdd;
class TframePrsCrd;
class TframePrsIns;
class TframePrsHist;
class TframePrsInv;
class TframePrsLPU;
class TframePrsPrvlg;
class TframePrsScSt;
class TframePrsUch;
class TframePrsDoc;
class TframePrsInfo;

class TfrmPersEdt : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersEdt(QWidget* owner);
  ~TfrmPersEdt() override;

  void SetDtMdPers(TDtMdPers* dtMdPers) { FDtMdPers = dtMdPers; }
  void SetEdtMode(quint8 mode) { FEdtMode = mode; }
  quint8 EdtMode() const { return FEdtMode; }
  // The page shown: its button's number, -1 for none.
  int CurPage() const { return FCurPage; }

  // The page of the button's number (10 summary, 1 document, 2 and 3 the
  // addresses, 4 to 8 and 11 to 13 the lists, 9 additional).
  void ShowPage(int pageNo);
  QPushButton* PageButton(int pageNo) const { return FPageButtons.at(pageNo); }
  QWidget* PageFrame(int pageNo) const { return FPageFrames.at(pageNo); }
  bool CheckHead();
  // Anything of the card not yet written.
  bool IsModified() const;
  // The enabled state of the actions, as the idle update sets it.
  void UpdateActions();
  // "Отмена" (its button): the pending edits and cached updates are
  // cancelled, then the form closes.
  void CancelClick();
  // The patient was written inside the form: change mode, its status, the title "Код: %d".
  void PrsSaved();
  // A close with unwritten changes asks first; Yes cancels them as "Отмена" does.
  void done(int result) override;

  // Head.
  QLineEdit* dbEdEhPrsSurname;
  QLineEdit* edPrsName;
  QLineEdit* edPrsPatronymic;
  QComboBox* cmbBxPrsSex;
  QLineEdit* mEdPrsDtBith;
  QLineEdit* mEdPrsSNILS;
  QCheckBox* dbChBxPrsAnonim;
  QLabel* lblPrsDtUpdate;
  QLabel* lblDSStatus;
  QGroupBox* grBxData;

  // Pages.
  TframePrsInfo* framePrsInfo;
  TframeAddr* frameAddrReg;
  TframeAddr* frameAddrPlc;
  TframePrsDoc* framePrsDoc;
  TframePrsCrd* framePrsCrd;
  TframePrsIns* framePrsIns;
  TframePrsScSt* framePrsScSt;
  TframePrsPrvlg* framePrsPrvlg;
  TframePrsUch* framePrsUch;
  TframePrsInv* framePrsInv;
  TframePrsAdd* framePrsAdd;
  TframePrsHist* framePrsHist;
  TframePrsLPU* framePrsLPU;

  // Actions and buttons.
  QAction* actOk;
  QAction* actApply;
  QAction* actPrint;
  QAction* actLookup;
  QAction* actGetAnonimNmb;
  QAction* actPersUch;
  QAction* actCtrlTab;
  QPushButton* btnOk;
  QPushButton* btnApply;
  QPushButton* btnPrint;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildHead(QVBoxLayout* lay);
  void BuildPages(QWidget* panel);
  void BuildBottom(QVBoxLayout* lay);
  void ConnectActions();
  void FormShow();
  void ShowHead();
  void BindFrames();
  void InitAddresses();
  void SetStatus(const QString& text, Qt::GlobalColor color);
  // In the order attachments, disabilities, districts, privileges, policies,
  // cards, social statuses, patient.
  void CancelUpdates();

  // The head fields; each raises its message with its box focused.
  void SurnameExit();
  void NameExit();
  void ApplyPatronymic(bool selectSex);
  void SexExit();
  void DtBithExit();
  void SnilsExit();
  void ApplyHeadFields();
  QWidget* NameFaultBox(bool anonim) const;
  // Visible address frames whose address is edited write it back.
  void StoreVisibleAddrs();
  // The list page of the number shows the snapshot of its edit query.
  void ShowListPage(int pageNo);

  void OkClick();
  void ApplyClick();
  void PrintClick();
  void LookupClick();
  void AnonimNmbClick();
  void HelpClick();
  void CtrlTabClick();
  QWidget* LookupBox() const;

  TDtMdPers* FDtMdPers = nullptr;
  TDtMdQry* FQry = nullptr;
  quint8 FEdtMode = 0;
  int FCurPage = -1;
  std::map<int, QPushButton*> FPageButtons;
  std::map<int, QWidget*> FPageFrames;
  QTimer* FIdle;
};
