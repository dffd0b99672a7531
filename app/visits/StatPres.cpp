/*
 * Supplies the base tree window with its module factory, names and grid columns, and adds one
 * bound check box.
 */
#include "StatPres.h"

#include "DMStatPres.h"
#include "FieldBinder.h"
#include "IBQuery.h"

#include <QCheckBox>
#include <QHBoxLayout>


TfrmStatPres::TfrmStatPres(QWidget* owner)
    : TfrmRefLevelTree(owner, [](TIBDatabase* db) { return new TDtMdStatPres(nullptr, db); }, QStringLiteral("frmStatPres"), QStringLiteral("Status Praesens"),
                       QStringLiteral("ОписаниеСостояния:"),
                       {{QStringLiteral("STPR_NAME"), QStringLiteral("Наименование")},
                        {QStringLiteral("STPR_ORDER_BY"), QStringLiteral("ПорядокОсм")}}) {
  dbChBxZ00 = new QCheckBox(QStringLiteral("Здоров"), DescrRow());
  dbChBxZ00->setObjectName(QStringLiteral("dbChBxZ00"));
  DescrRow()->layout()->addWidget(dbChBxZ00);
}

// Runs once the module exists, because DtMd() is null before that; the binder is parented to the
// window and freed with it.
void TfrmStatPres::ModuleCreated() { new TFieldBinder(dbChBxZ00, DtMd()->IBDSTree, QStringLiteral("STPR_Z00"), this); }
