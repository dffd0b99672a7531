#pragma once
// TframePrsRec: what the list pages of the dated records share: a button
// bar ("Добавить", "Изменить", "Удалить"), a read-only grid over the copy
// clDSTmp of the kind's edit query with a pop-up menu of the same actions
// (edit its default, also on a double click), and the shortcuts Ins, F9
// and Ctrl+Del while the grid has the focus.
//
// Add puts the edit query into insert, edit puts the edit query's row that
// the copy's current row shows into edit, and each opens the
// kind's modal editor; delete asks, then deletes the row in the edit query
// (a cached delete, written with the patient). After each the copy is made
// again from the edit query and stands on the added or edited row, or
// where it stood. A patient never written is written first, on a question.
#include "DataSet.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>

class QAction;
class QMenu;
class QPushButton;
class TDBGridEh;
class TDtMdObj;
class TDtMdPers;
class TIBQuery;
class TfrmPersRecEdt;

class TframePrsRec : public QWidget {
  Q_OBJECT
public:
  TframePrsRec(const QString& name, QWidget* parent);

  void SetDtMdPers(TDtMdPers* dtMdPers) { FDtMdPers = dtMdPers; }
  void SetDtMdObj(TDtMdObj* dtMdObj) { FDtMdObj = dtMdObj; }
  void SetDataSet(TDataSet* ds);
  TDataSet* DataSet() const { return FSource.DataSet(); }
  // The owner's step once the add wrote a new patient (the edit form's change mode).
  std::function<void()> OnPrsSaved;

  virtual void InsRec();
  virtual void EdtRec();
  virtual void DelRec();
  // Edit and delete only on a list with rows.
  virtual void UpdateActions();

  QAction* actIns;
  QAction* actEdt;
  QAction* actDel;
  QPushButton* btnIns;
  QPushButton* btnEdt;
  QPushButton* btnDel;
  TDBGridEh* grid;
  QMenu* pmGrid;

protected:
  // The grid's columns: field and title, the others hidden.
  void SetColumns(std::initializer_list<std::pair<const char*, const char*>> columns);
  virtual TIBQuery* EditQuery() const = 0;
  // The delete question for the row to delete (the edit query's).
  virtual QString DelQuestion(TDataSet* row) const = 0;
  // False (after its message) when the row must stay.
  virtual bool MayDelete(TDataSet*) { return true; }
  // The row just put into edit, before its editor opens.
  virtual void BeforeEdit(TDataSet*) {}
  virtual TfrmPersRecEdt* NewEditor() = 0;
  // A new patient is written first, when the user agrees.
  bool PrsSaved();
  // The period kinds' begin-date handler of the data module, run on the row just put into edit.
  static void RunDtBegChange(TDataSet* row, const char* field);

  bool eventFilter(QObject* watched, QEvent* event) override;

  TDtMdPers* FDtMdPers = nullptr;
  TDtMdObj* FDtMdObj = nullptr;

private:
  // The copy made again from the edit query, standing on the row that shows row.
  void Rebuild(const TBookmark& row);
  bool RunEditor();
  void ShowColumns();
  void SetShortcuts(bool on);

  TDataSource FSource;
  QStringList FColumns;
};

// TframePrsPeriod: a list page of a period kind (social statuses,
// privileges, districts, disabilities, institution attachments): the
// delete question naming the begin date, and, for the kinds that propose
// the end of the previous period, the data module's begin-date handler run
// on a row before it is edited.
class TframePrsPeriod : public TframePrsRec {
  Q_OBJECT
public:
  using TQueryOf = TIBQuery* (*)(TDtMdPers*);
  using TEditorOf = TfrmPersRecEdt* (*)(QWidget* owner, TDtMdObj* dtMdObj);
  struct TKind {
    const char* Name;
    const char* GridName;
    const char* Prefix;
    bool ProposesPrior;
    TQueryOf Query;
    TEditorOf Editor;
  };
  TframePrsPeriod(const TKind& kind, QWidget* parent);

protected:
  TIBQuery* EditQuery() const override { return FKind.Query(FDtMdPers); }
  QString DelQuestion(TDataSet* row) const override;
  void BeforeEdit(TDataSet* row) override;
  TfrmPersRecEdt* NewEditor() override { return FKind.Editor(this, FDtMdObj); }

private:
  TKind FKind;
};
