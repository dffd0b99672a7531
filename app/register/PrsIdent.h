#pragma once
// TfrmPrsIdent ("Идентификация пациента"): loads the fund's answer protocol
// to an identification query, shows each queried patient beside the fund's
// answers (the answer's values that differ beyond letter case in red),
// filters by answer code, finds a patient in the register window, and
// substitutes the fund's data for one patient or for all (TDtMdPrsIdent).
// The window frees itself when closed.
#include "FormBase.h"

#include <QStringList>

class QAction;
class QButtonGroup;
class QComboBox;
class QFileDialog;
class QMenu;
class QPlainTextEdit;
class QTableWidget;
class QToolBar;
class TDBGridEh;
class TDataSource;
class TDtMdPrsIdent;
class TIBDatabase;
class TDtMdXML;
class TStatusBar;

class TfrmPrsIdent : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPrsIdent(QWidget* owner);
  ~TfrmPrsIdent() override;

  // Asks for a protocol file and loads it.
  void actLoadDataExecute();
  // Loads the protocol; a file whose name does not start with "SM" and
  // contain "_PROT" is refused before reading.
  bool LoadFile(const QString& fileName);
  void actRefreshExecute();
  void actPrsLocateExecute();
  void actPrsUpdateExecute();
  void actPrsSetUpdateExecute();
  void cmbBxErrChange();
  // Whether the current query row may be substituted (codes 202 or 206).
  bool RowSubstitutable() const;
  void UpdateActions();

  TDtMdXML* DtMdXML = nullptr;
  TDtMdPrsIdent* DtMdPrsIdent = nullptr;
  TDataSource* dSrcPrsIdentQry = nullptr;
  TDataSource* dSrcPrsIdentAnsw = nullptr;
  QStringList ErrLst;  // "000, Все" and the answer codes of the load

  QToolBar* ToolBar = nullptr;
  QAction *actLoadData, *actRefresh, *actPrsSetUpdate, *actPrsLocate, *actPrsUpdate;
  QButtonGroup* rdGrpDateFormat = nullptr;
  QComboBox* cmbBxErr = nullptr;
  TDBGridEh* dbgEhPrsIdentQry = nullptr;
  QMenu* pmnQry = nullptr;
  QTableWidget* valLstEdtQry = nullptr;
  QTableWidget* valLstEdtAnsw = nullptr;
  QPlainTextEdit* memLog = nullptr;
  TStatusBar* StatusBar = nullptr;

protected:
  bool event(QEvent* event) override;

private:
  TDtMdPrsIdent* Ident();
  // The connection whose lock the window's writes take.
  TIBDatabase* PrsIdentDb() const;
  void SubstituteRow();
  void AddLog(QStringList& lines);
  void ShowQryValues();
  void ShowAnswValues();
  void SetControlsEnabled(bool enabled);
  QFileDialog* OpenDialog();

  bool FAnswViewOn = true;
  QFileDialog* FOpenDialog = nullptr;
};
