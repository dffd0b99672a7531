#pragma once
// TframeEPMR: the editing surface of one record, shared by the record
// editor and the template test window: the fixed part with the edits the
// template chooses, the item list with the selected item's value, the
// diagnoses as codes and as text, the template's option value and the
// child development dialogs.
#include <QWidget>

#include <functional>
#include <vector>

#include "StrList.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDtMdObj;
class TEPMR;
class TEPMRMap;
class TEPMRTpItm;

class TframeEPMR : public QWidget {
  Q_OBJECT
public:
  explicit TframeEPMR(QWidget* parent = nullptr);
  ~TframeEPMR() override;

  void SetDtMdObj(TDtMdObj* value) { FDtMdObj = value; }
  void SetEPMR(TEPMR* value) { FEPMR = value; }
  void SetEPMRMap(TEPMRMap* value) { FEPMRMap = value; }

  void ShowEPMR();
  // Every fixed edit and the diagnosis text into the record; a number that
  // cannot be read raises the conversion error.
  void CollectFixFields();
  void FillFromEPMR();
  void SetFixVisible(bool value);
  void ReleaseLists();
  bool ChangedByDialog() const { return FChangedByDialog; }

  // The fixed edit of a catalogue number (1..15), nullptr when not built.
  QLineEdit* FixEdit(int no) const;
  // The shown item list row's item.
  TEPMRTpItm* RowItem(int row) const;
  void SelectRow(int row);

  // Action handlers.
  void actPhysDevelExecute();
  void actNPRExecute();
  void actSetValueDefaultExecute();
  void actSetValueFromPriorExecute();
  void actAddDgnsExecute();
  void actEdtDgnsExecute();
  void actDelDgnsExecute();
  void actSetDgnsExecute();
  void actClearDgnsTxtExecute();
  void actLookupExecute();
  void actEPMRTpItmFieldClearExecute();
  void actEPMRTpItmHistoryExecute();
  void actEPMRTpItmTxtLoadFileExecute();
  void spBtnExtLoadFromClipBoardClick();
  void edEPMRIndVNumExit();
  void memEPMRIndVTxtExit();
  void cmbBxEPMRTpOptValClick();
  void FrameResize();
  // The hints the frame gives over its controls.
  QString PhysDevelHint() const;
  QString NPRHint() const;

  // Replaceable openers (tests answer them): the text file to load, and the
  // development dialogs (the default shows them modally and gives their result).
  std::function<QString()> ChooseTextFile;
  std::function<int(QDialog*)> ExecDialog;

  QGroupBox* grBxEPMRFix;
  QScrollArea* scrlBxFixFields;
  QWidget* pnlFixButtons;
  QGroupBox* grBxEPMRItm;
  QComboBox* cmbBxEPMRTpOptVal;
  QTabWidget* PageControl;
  QWidget* tbShDgnsCd;
  QWidget* tbShDgnsTxt;
  QListWidget* lstBxDgns;
  QPlainTextEdit* memEPMRDgns;
  QTreeWidget* lstVwEPMRTpItm;
  QGroupBox* grBxEPMRIndVal;
  QLabel* lblNoInd;
  QWidget* pnlEPMRIndNum;
  QLineEdit* edEPMRIndVNum;
  QLabel* lblSizeNameSh;
  QWidget* pnlEPMRIndTxt;
  QPlainTextEdit* memEPMRIndVTxt;
  QLabel* lblSymbCnt;
  QLabel* lblSymbCntMsg;
  QWidget* pnlValButtons;
  QToolButton* spBtnExtLoadFromClipBoard;
  // The file buttons; their actions belong to the editor window.
  QToolButton* btnFileAttach;
  QToolButton* btnFileDelete;
  QToolButton* btnFileShow;

  QAction* actPhysDevel;
  QAction* actNPR;
  QAction* actSetValueDefault;
  QAction* actSetValueFromPrior;
  QAction* actAddDgns;
  QAction* actEdtDgns;
  QAction* actDelDgns;
  QAction* actSetDgns;
  QAction* actClearDgnsTxt;
  QAction* actLookup;
  QAction* actEPMRTpItmFieldClear;
  QAction* actEPMRTpItmHistory;
  QAction* actEPMRTpItmTxtLoadFile;

  static constexpr int cMaxTextLen = 4096;

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct TFixEdit {
    int No;
    QLineEdit* Edit;
    QLabel* Label;
  };
  void BuildFixEdits();
  void ClearFixEdits();
  void StoreFixEdit(int no);
  void ShowFixEdit(int no, bool afterChange);
  void RebuildItemList();
  void RebuildDgnsList();
  void ShowItemValue(TEPMRTpItm* itm);
  void UpdateActions();
  void ShowBMI();
  void SetModified();

  TDtMdObj* FDtMdObj = nullptr;
  TEPMR* FEPMR = nullptr;
  TEPMRMap* FEPMRMap = nullptr;
  bool FChangedByDialog = false;
  bool FFilling = false;
  std::vector<TFixEdit> FFixEdits;
  QWidget* FFixHost = nullptr;
  TStringList FOptValLst{true};
};
