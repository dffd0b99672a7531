#pragma once
// TfrmPrsSlOncPartEdt: what the small dialogs that edit one child row of an
// oncology case share: a grid of captioned controls, drop-down lists whose
// items carry their ids (freed with the dialog) and whose open list is as
// wide as the widest item, the "Ok", "Отмена", "Помощь" bar, the show step
// run once, the shown size kept as the minimum, and posting an entity in the
// write transaction. "Ok" runs btnOkClick through RunClick: a check that
// raises keeps the dialog open with its message shown.
#include "FormBase.h"

#include <QDate>
#include <QList>
#include <QVariant>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class TDtMdPrsSlOncEdt;
class TObjModel;
class TStringList;

// Before the list of the box opens: at least as wide as its widest item's
// text times the form scale plus 25 pixels.
void OncWidenDropDown(QComboBox* box);
// A drop-down list (named for tests) that widens its list when it opens.
QComboBox* NewOncList(QWidget* owner, const char* name);

class TfrmPrsSlOncPartEdt : public TFormBase {
  Q_OBJECT
public:
  TfrmPrsSlOncPartEdt(QWidget* owner, const char* name, const QString& title);
  ~TfrmPrsSlOncPartEdt() override;

  void SetDataModule(TDtMdPrsSlOncEdt* dm) { Dm = dm; }
  // Fills the controls from the buffer or entity; runs once, when first shown.
  virtual void FormShow() = 0;
  // Checks and stores the controls; raises with the message of a failed check.
  virtual void btnOkClick() = 0;

protected:
  void showEvent(QShowEvent* event) override;
  // A row of the grid: the caption's label (returned), the control and an
  // optional control beside it.
  QLabel* AddRow(const QString& caption, QWidget* control, QWidget* extra = nullptr);
  QComboBox* AddList(const char* name, const QString& caption, QLabel** label = nullptr,
                     const QString& hint = QString());
  // The button bar under the grid; keepMinSize: the shown size becomes the minimum.
  void FinishLayout(bool keepMinSize);

  // Refills the box from the list (the box takes its objects); the box's
  // earlier objects are freed.
  static void FillList(QComboBox* box, TStringList& list);
  // The id of the selected item; -1 for none or the first (empty) item.
  static int ListId(const QComboBox* box);
  // The same as a Variant, Null for none.
  static QVariant ListVar(const QComboBox* box);
  // Selects the item of the id, the first item when none has it.
  static void ListSelect(QComboBox* box, const QVariant& id);
  // A picker without a date: disabled and blank (it sits on its minimum date).
  static void SetDateShown(QDateEdit* picker, bool shown, const QDate& date);
  // Posts the entity in the state the editor set in the write transaction
  // and commits; a failed post, or a row of the same natural key, raises
  // the entity's text and writes nothing.
  void PostEntity(TObjModel* entity);

  TDtMdPrsSlOncEdt* Dm = nullptr;
  QGridLayout* Grid = nullptr;

private:
  QList<QComboBox*> FLists;
  int FRow = 0;
  bool FShown = false;
  bool FKeepMinSize = true;
};
