#pragma once
// The pieces the pick-list operations of TAppProcObj share: how a filler
// turns a row into an item, its leading item, and the texts of the
// conditions its statements write (dates as "dd.MM.yyyy" between quotes,
// texts only as quoted literals, id lists only as checked integer lists).
#include "AppProcObj.h"

#include <QDate>
#include <QStringList>
#include <functional>

class TDataSet;

struct TAppProcObj::TFillSpec {
  enum TKind { kObjVar, kCdVar };
  bool FreeOld = false;      // free the objects of the old items (else only clear)
  TKind Kind = kCdVar;       // the object of an item and of the leading item
  QString Key;               // its value: this field as an integer
  QStringList TextFields;    // the item text: these fields joined by ", "
  std::function<QString(TDataSet&)> Text;     // or this text
  std::function<TObject*(TDataSet&)> Object;  // or this object
  QString LeadText;                            // the leading item's text
  QVariant LeadValue = -1;                     // and its object's value
  std::function<TObject*()> LeadObject;        // or this object
  bool ShowMsg = false;      // errors through ShowExceptionMsg, not the handler

  // A spec of the usual form: the key and the fields of the text.
  static TFillSpec Of(TKind kind, const QString& key, const QStringList& textFields, bool freeOld);
  TObject* MakeLead() const;
  TObject* MakeItem(TDataSet& ds) const;
  QString MakeText(TDataSet& ds) const;
};

namespace AppProcFill {
// "(('d' BETWEEN P_DT_BEG AND P_DT_END) OR ((P_DT_BEG <= 'd') AND (P_DT_END IS NULL)))"
// for the column prefix P (with its table alias, e.g. "DrgGrp.DRGGRP").
QString ValidOn(const QString& prefix, const QDate& date);
// The date as the statements write it.
QString SqlDate(const QDate& date);
// An id list of the caller as an SQL list: empty or blank (and, with
// minusOneIsAll, "-1") asks for no filter and gives an empty text; anything
// else must be integers (EConvertError otherwise).
QString IdListOrEmpty(const QString& idSet, bool minusOneIsAll = false);
// The field's text, or "" when the field is Null.
QString FieldText(TDataSet& ds, const QString& field);
}  // namespace AppProcFill
