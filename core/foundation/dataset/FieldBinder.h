#pragma once
// Ties one Qt editor widget to one field of a dataset, as the data-aware
// controls did: the editor shows the field of the current record and, when
// the user finishes editing, the text goes to the field (SetText, so the
// field's OnSetText and validation apply), putting the dataset in edit
// state first (data source AutoEdit). A refused text is reported through
// the application's exception handler and the editor shows the field again.
// A text field's editor takes no more than the column holds (a line edit's
// maximum length, a plain text edit cut), and a character the database has
// no form for is refused naming the editor's label (or the field).
// Supported editors: QLineEdit, QPlainTextEdit, QComboBox (its text),
// QCheckBox (1 / 0), QDateEdit (Null is its minimum date, shown blank: the
// binder gives it a blank special value text unless it has one; typing a digit
// into it starts a date).
#include <QObject>
#include <QPointer>

#include "DataSet.h"

class QWidget;

class QDateEdit;

class TFieldBinder : public QObject, public TDataSetObserver {
  Q_OBJECT
public:
  TFieldBinder(QWidget *editor, TDataSet *dataSet, const QString &fieldName,
               QObject *parent = nullptr);
  ~TFieldBinder() override;

  // The binder that ties the editor to its field, or null.
  static TFieldBinder *Of(const QWidget *editor);

  bool AutoEdit = true;
  TDataSet *DataSet() const { return FDataSet; }
  TField *Field() const;
  // Shows the field's value in the editor.
  void Refresh();
  // Writes the editor's content into the field.
  void Store();

  void DataEvent(TDataSet *dataSet, TDataEvent event, int info,
                 TField *field) override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void WatchCalendar(QDateEdit *d);
  QString EditorText() const;
  QPointer<QWidget> FEditor; // null once the editor is gone
  // Guarded: a dataset freed before the binder (both children of one
  // window) is not touched again when the binder goes.
  QPointer<TDataSet> FDataSet;
  QString FFieldName;
  bool FUpdating = false;
};
