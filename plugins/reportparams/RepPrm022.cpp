/*
 * Adds a set of service codes to the period dialog, typed as text or picked from a list. The
 * picker offers only services used in the period currently shown, using a query built by UslSql.
 * The edit holds the working text; UslIdSet is loaded from it on OK, after the base has accepted
 * and the text has passed its checks.
 */
#include "RepPrm022.h"

#include "DLstObjParam.h"
#include "DTools2Sql.h"
#include "Exceptions.h"
#include "PlugInPrm.h"
#include "RepPrm03.h"
#include "UframeDtBegDtEnd.h"
#include "VarUtils.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString cUsl = QStringLiteral("Услуга");

// The services rendered in visits of the period or as the service of a
// case ending in it. The dates come from the pickers, never from typed text.
QString UslSql(const QDate& beg, const QDate& end) {
  const QString b = QLatin1Char('\'') + DateToStr(beg) + QLatin1Char('\'');
  const QString e = QLatin1Char('\'') + DateToStr(end) + QLatin1Char('\'');
  // UNION drops duplicates across its halves, so a service found both in a visit and in a case is
  // listed once. ORDER BY 2 applies to the whole union and sorts by USL_DESCR.
  return QStringLiteral(
             "SELECT DISTINCT U.USL_CD, U.USL_CD_JOIN || ', ' || U.USL_NAME_JOIN AS USL_DESCR FROM VISITMED V "
             "JOIN VISITUSL VU ON (VU.VISMD_CD = V.VISMD_CD) JOIN USL U ON (U.USL_CD = VU.USL_CD) "
             "WHERE %3 "
             "UNION SELECT DISTINCT U.USL_CD, U.USL_CD_JOIN || ', ' || U.USL_NAME_JOIN AS USL_DESCR FROM PERSSLUCH P "
             "JOIN USL U ON (U.USL_CD = P.USL_CD) WHERE (P.PRSSL_DT_END BETWEEN %1 AND %2) ORDER BY 2")
      .arg(b, e, SqlDayPeriodCond(QStringLiteral("V.VIS_DT"), beg, end));
}
}  // namespace

TfrmRepPrm022::TfrmRepPrm022(QWidget* owner) : TfrmRepPrm0(owner) {
  setObjectName("frmRepPrm022");
  auto* pnl = new QWidget(pnlData);
  pnl->setFixedHeight(30);
  auto* lay = new QHBoxLayout(pnl);
  lay->setContentsMargins(4, 2, 4, 2);
  Label10 = new QLabel(QStringLiteral("Услуга АПП:"), pnl);
  edUslCdSet = new QLineEdit(pnl);
  edUslCdSet->setObjectName("edUslCdSet");
  btnEditUslCdLst = new QPushButton(QStringLiteral("..."), pnl);
  btnEditUslCdLst->setObjectName("btnEditUslCdLst");
  btnEditUslCdLst->setFixedWidth(22);
  lay->addWidget(Label10);
  lay->addWidget(edUslCdSet, 1);
  lay->addWidget(btnEditUslCdLst);
  pnlData->layout()->addWidget(pnl);
  connect(btnEditUslCdLst, &QPushButton::clicked, this, [this] { btnEditUslCdLstClick(); });
}

void TfrmRepPrm022::FormShow() {
  TfrmRepPrm0::FormShow();
  edUslCdSet->setText(UslIdSet);
}

void TfrmRepPrm022::btnEditUslCdLstClick() {
  // Without a query there is nothing to list, and the button does nothing.
  if (!Query) return;
  QString idSet = edUslCdSet->text();
  // The dates are taken straight from the pickers, so the list follows a period the user has
  // changed but not yet confirmed.
  const QString sql = UslSql(frameDtBegDtEnd->dtTmPckDtBeg->date(), frameDtBegDtEnd->dtTmPckDtEnd->date());
  // idSet goes in as the current selection and comes back changed; the edit takes it only when the
  // selection returns true. UslIdSet waits for OK.
  if (SelectLstObjParam(sql, Query, idSet, cUsl)) edUslCdSet->setText(idSet);
}

void TfrmRepPrm022::btnOkClick() {
  TfrmRepPrm0::btnOkClick();
  // The base handler may leave the dialog open, in which case the services are neither checked nor
  // stored.
  if (ModalResult() != QDialog::Accepted) return;
  const QString text = edUslCdSet->text().trimmed();
  // The list only receives the parsed codes for the check; what is kept is the trimmed text. Empty
  // text skips the parsing and is stored as an empty set.
  QList<qint64> ids;
  if (!text.isEmpty() && !PrmIdSetToList(text, ids))
    throw Exception(QStringLiteral("Список услуг должен быть списком кодов через запятую: %1").arg(text));
  // The limit comes from the capacity of the text type. UslIdSet is assigned last, so a throw from
  // either check leaves its previous value.
  CheckIdSetLen(text, TZText<4096>::Capacity, cUsl);
  UslIdSet = text;
}
