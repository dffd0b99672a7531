/*
 * Builds the page in code and ties it to one edit row through FSource. SetDataSet binds the boxes
 * to their fields; from then on each data change notice runs RefreshNames, which copies the two
 * descriptive names from that same row into the labels. The page itself looks no name up.
 */
#include "UframePrsDoc.h"

#include "DataSet.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TframePrsDoc::TframePrsDoc(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("framePrsDoc"));
  auto* grid = new QGridLayout(this);
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  auto label = [this, grid](const QString& text, int row) { grid->addWidget(new QLabel(text, this), row, 0); };
  dbEdRccwCd = edit("dbEdRccwCd");
  // OnLookup is still empty here: the button is given the member's address, not a handler.
  btnRccwCd = NewLookupButton(dbEdRccwCd, &OnLookup);
  lblRccwName = new QLabel(this);
  dbEdDcmPrsId = edit("dbEdDcmPrsId");
  btnDcmPrsId = NewLookupButton(dbEdDcmPrsId, &OnLookup);
  lblDcmPrsName = new QLabel(this);
  dbEdPaspSer = edit("dbEdPaspSer");
  dbEdPaspNmb = edit("dbEdPaspNmb");
  dbEdPaspDescr = edit("dbEdPaspDescr");
  dbEdPaspDt = edit("dbEdPaspDt");

  label(QStringLiteral("Гражданство:"), 0);
  grid->addWidget(dbEdRccwCd, 0, 1);
  grid->addWidget(btnRccwCd, 0, 2);
  grid->addWidget(lblRccwName, 0, 3, 1, 3);
  label(QStringLiteral("Документ:"), 1);
  grid->addWidget(dbEdDcmPrsId, 1, 1);
  grid->addWidget(btnDcmPrsId, 1, 2);
  grid->addWidget(lblDcmPrsName, 1, 3, 1, 3);
  label(QStringLiteral("Серия:"), 2);
  grid->addWidget(dbEdPaspSer, 2, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("№:"), this), 2, 3);
  grid->addWidget(dbEdPaspNmb, 2, 4, 1, 2);
  label(QStringLiteral("Кем выдан документ:"), 3);
  grid->addWidget(dbEdPaspDescr, 3, 1, 1, 5);
  label(QStringLiteral("Дата выдачи:"), 4);
  grid->addWidget(dbEdPaspDt, 4, 1, 1, 2);
  // Column 5 and the otherwise empty row 5 take the spare space, which keeps the boxes packed
  // towards the top left.
  grid->setColumnStretch(5, 1);
  grid->setRowStretch(5, 1);
  FSource.OnDataChange = [this](TDataSource*, TField*) { RefreshNames(); };
}

void TframePrsDoc::SetDataSet(TDataSet* ds) {
  // FSource must point to ds before the last call below, because RefreshNames reads the names
  // through FSource.
  FSource.SetDataSet(ds);
  BindBox(dbEdRccwCd, ds, "RCCW_CD");
  BindBox(dbEdDcmPrsId, ds, "DCMPRS_ID");
  BindBox(dbEdPaspSer, ds, "PRS_PASP_SER");
  BindBox(dbEdPaspNmb, ds, "PRS_PASP_NMB");
  BindBox(dbEdPaspDescr, ds, "PRS_PASP_DESCR");
  BindBox(dbEdPaspDt, ds, "PRS_PASP_DT");
  // Called directly so that the labels match the new row without waiting for a change notice.
  RefreshNames();
}

void TframePrsDoc::RefreshNames() {
  lblRccwName->setText(FieldText(FSource.DataSet(), "RCCW_NAME_SH"));
  lblDcmPrsName->setText(FieldText(FSource.DataSet(), "DCMPRS_NAME"));
}

void TframePrsDoc::SetColors() {
  SetReqColors(dbEdRccwCd);
  SetReqColors(dbEdDcmPrsId);
  SetNameColor(lblRccwName);
  SetNameColor(lblDcmPrsName);
}
