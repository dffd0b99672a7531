#pragma once
// The helpers the output module's runs share: the progress form of a run
// and a statement on the module's read transaction with its id lists bound.
#include "DMObj.h"
#include "IBDatabase.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "Indic.h"
#include "VarUtils.h"

#include <QApplication>
#include <QStringList>
#include <memory>

namespace ossid {
// The progress form of a run (none without a window system).
class TRunIndic {
public:
  TRunIndic(const QString& caption, int max) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    FForm = std::make_unique<TfrmIndic>();
    FForm->Start(max, caption);
  }
  void Step() {
    if (FForm) FForm->StepIt();
  }

private:
  std::unique_ptr<TfrmIndic> FForm;
};

// A statement on the module's read transaction.
class TReadSql : public TIBSQL {
public:
  TReadSql(TDtMdObj* obj, const QString& sql) {
    SetDatabase(obj->Database());
    SetTransaction(obj->IBTrRead());
    SetSQL(sql);
  }
  // ":<prefix>0, :<prefix>1, ..." bound to the ids.
  static QString Params(const char* prefix, int count) {
    QStringList l;
    for (int i = 0; i < count; ++i) l << QStringLiteral(":%1%2").arg(QLatin1String(prefix)).arg(i);
    return l.join(QStringLiteral(", "));
  }
  void Bind(const char* prefix, const QList<int>& ids) {
    for (int i = 0; i < ids.size(); ++i)
      ParamByName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i)).SetAsInteger(ids[i]);
  }
  QVariant V(const char* name) { return FieldByName(QLatin1String(name)).AsVariant(); }
  QString S(const char* name) { return FieldByName(QLatin1String(name)).AsString(); }
  QDate D(const char* name) { return FieldByName(QLatin1String(name)).AsDate(); }
  int I(const char* name, int def = -1) { return int(VarToIntDef(V(name), def)); }
};
}  // namespace ossid
using ossid::TReadSql;
using ossid::TRunIndic;
