#pragma once
// TframePrsDoc: the document page of the patient card. It edits the
// citizenship and the identity document of the patient's edit row: country
// code (its short name beside it), document kind (its name beside it),
// series, number, issuer and date of issue. The country and document-kind
// boxes carry a lookup: their edit buttons focus the box and run the
// owner's lookup handler.
#include "DataSet.h"
#include "PrsPageCtl.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

class TframePrsDoc : public QWidget {
  Q_OBJECT
public:
  explicit TframePrsDoc(QWidget* parent = nullptr);

  // The edit row the boxes show and edit.
  void SetDataSet(TDataSet* ds);
  // The code boxes in the required colours, the names in the name colour.
  void SetColors();
  TLookupHandler OnLookup;

  QLineEdit* dbEdRccwCd;
  QToolButton* btnRccwCd;
  QLabel* lblRccwName;
  QLineEdit* dbEdDcmPrsId;
  QToolButton* btnDcmPrsId;
  QLabel* lblDcmPrsName;
  QLineEdit* dbEdPaspSer;
  QLineEdit* dbEdPaspNmb;
  QLineEdit* dbEdPaspDescr;
  QLineEdit* dbEdPaspDt;

private:
  void RefreshNames();
  TDataSource FSource;
};
