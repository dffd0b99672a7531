#pragma once
// The questionnaire windows of an examination case, both modal on a case
// editing data module the opener made for the run (not owned) with the case
// and its answers or results open.
//
// TfrmPersSluchAnswBase: what both share: the record navigator over
// dSrcActive with its hints, the patient line, the status bar with the
// state of the dataset in panel 1, the prints of the case and "Отмена",
// which drops the pending changes and closes.
//
// TfrmPersSluchAnsw "Анкета": one answer per question, given with single
// keys in the answer column (Y "Да", N "Нет", U "Не знаю", Space no answer,
// in either keyboard layout) or by a double click stepping to the next
// value, with a diagnosis (typed or looked up among the question's
// diagnoses) and a note; "Очистить" resets every answer, "Применить"
// writes them, OK writes them and closes, naming the questions still
// without an answer.
#include "FormBase.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QDateEdit;
class QHBoxLayout;
class QKeyEvent;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TDBGridEh;
class TDBNavigatorExt;
class TDataSet;
class TDataSource;
class TDtMdPersSluchEdt;
class TField;
class TIBQuery;
class TStatusBar;

class TfrmPersSluchAnswBase : public TFormBase {
  Q_OBJECT
public:
  explicit TfrmPersSluchAnswBase(QWidget* owner = nullptr);
  ~TfrmPersSluchAnswBase() override;

  // The module with the case open (not owned); called right after creation.
  void SetDtMdPersSluchEdt(TDtMdPersSluchEdt* dtMd) { FDtMd = dtMd; }
  TDtMdPersSluchEdt* DtMd() const { return FDtMd; }
  int ShowModal() { return exec(); }
  void actCancelExecute();
  // Enables the actions (the Update handlers).
  virtual void UpdateActions() = 0;

  QLabel* lblPrsDescr;
  TDBNavigatorExt* dbNav;
  QToolBar* tlBar;
  TStatusBar* stBar;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QAction* actOk;
  QAction* actCancel;
  TDataSource* dSrcActive;

protected:
  // The edited query of the window (answers or results).
  virtual TIBQuery* Edited() const = 0;
  // The tool bar with the navigator and the patient line at the top of lay;
  // the window adds its tool buttons and controls below.
  void BuildFrame(QVBoxLayout* lay);
  // The row (its own labels first) with OK and "Отмена", then the status
  // bar with its text in panel 0, at the end of lay.
  void AddOkCancel(QVBoxLayout* lay, QHBoxLayout* row, const QString& statusText);
  // An action of the window run through RunClick.
  QAction* NewAction(const QString& caption, const char* name, const QKeySequence& key, void (TfrmPersSluchAnswBase::*run)());
  QAction* NewAction(const QString& caption, const char* name, const QKeySequence& key, std::function<void()> run);
  // The case id goes into the report parameters and the user report runs.
  void PrintReport(int report);
  // A tool button of the action on the tool bar.
  QToolButton* AddToolButton(QAction* action);
  // The texts a code field of the edited query shows and takes while the
  // window lives; its own handlers come back when the window goes.
  void SetFieldTexts(TField* field, std::function<void(TField*, QString&, bool)> getText,
                     std::function<void(TField*, const QString&)> setText);
  // Binds dSrcActive (and the grid) to the edited query.
  void BindActive(TDBGridEh* grid, const std::vector<std::pair<QString, QString>>& columns);
  bool HasPending() const;
  int CaseId() const;

  TDtMdPersSluchEdt* FDtMd = nullptr;

private:
  TField* FTextField = nullptr;
  std::function<void(TField*, QString&, bool)> FPrevGetText;
  std::function<void(TField*, const QString&)> FPrevSetText;
};

class TfrmPersSluchAnsw : public TfrmPersSluchAnswBase {
  Q_OBJECT
public:
  explicit TfrmPersSluchAnsw(QWidget* owner = nullptr);
  ~TfrmPersSluchAnsw() override;

  void actOkExecute();
  void actPrsSlAnswApplyExecute();
  void actPrintAnswExecute();
  void actPrintAnswEmptyExecute();
  void actLookupExecute();
  void actAnswClearExecute();
  // A double click on the answer column steps to its next value.
  void dbgEhPrsSlAnswDblClick();
  void UpdateActions() override;

  QDateEdit* dtTmPck;
  QLineEdit* edDoctCdNrs;
  QLabel* lblDoctDescrNrs;
  QLineEdit* edMdSpcCdNrs;
  QLabel* lblMdSpcNameNrs;
  QLineEdit* edUslCdNom;
  TDBGridEh* dbgEhPrsSlAnsw;
  QLabel* lblDsName;
  QLabel* lblDsSet;
  QToolButton* btnPrint;
  QMenu* pmPrint;
  QAction* actPrsSlAnswApply = nullptr;
  QAction* actPrintAnsw = nullptr;
  QAction* actPrintAnswEmpty = nullptr;
  QAction* actLookup = nullptr;
  QAction* actAnswClear = nullptr;

protected:
  void showEvent(QShowEvent* event) override;  // FormShow
  bool eventFilter(QObject* watched, QEvent* event) override;
  TIBQuery* Edited() const override;

private:
  void BuildControls();
  // The answer of a key in the answer column; false for other keys.
  static bool AnswerOfKey(const QKeyEvent* key, int& answer);
  // Puts the current row into edit and writes the answer; a refusal is shown.
  void SetAnswer(int answer);
  bool InAnswerColumn() const;
  void ColumnEntered();
  void RowChanged();

  bool FShown = false;
  QString FLastColumn;
};
