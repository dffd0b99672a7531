#pragma once
// The check list of parameter objects: a modal dialog that lists the rows
// of any query (key in column 0, text in column 1) and hands the choice back
// as an id-set text: the keys joined by ", " (read with or without the
// blank), "-1" when every row of a list of more than one is checked, empty
// when none is.
#include <QDialog>
#include <QString>

#include "StrList.h"

class QPushButton;
class TCheckListBox;
class TDataSet;
class TIBQuery;

// The object of a list entry: the row's key and text.
class TObjParam : public TObject {
public:
  QString Key;
  QString Descr;
};

class TdlgLstObjParam : public QDialog {
  Q_OBJECT
public:
  explicit TdlgLstObjParam(QWidget* parent = nullptr);
  ~TdlgLstObjParam() override;

  QString IdSet;
  TDataSet* DataSet = nullptr;

  void OkClick();  // the checked keys into IdSet, then OK
  void FreeEntries();

  TCheckListBox* chLstBxObjDescrLst;
  QPushButton* spBtnCheckAll;
  QPushButton* spBtnUnCheckAll;
  QPushButton* btnOk;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void FillEntries();
  void CheckByIdSet();
};

// Reopens the query with the SQL text, shows the dialog over its rows with
// the id-set text checked; on OK the dialog's id-set text goes into idSet
// and the result is true, otherwise idSet is left as it was. The query is
// closed and unprepared in every case. A query of fewer than two columns is
// refused with a message.
bool SelectLstObjParam(const QString& sql, TIBQuery* query, QString& idSet, const QString& caption);
