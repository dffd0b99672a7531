#pragma once
// A reference data module on a fresh database with the lookup and
// validation modules it calls, the working date 01.01.2020, and helpers to
// count rows and to answer the delete dialog with replacement.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>

#include "AppDef.h"
#include "DMLookup.h"
#include "DMObj.h"
#include "DMRef.h"
#include "DMValidate.h"
#include "DbFixture.h"
#include "Exceptions.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "ModalDriver.h"
#include "MsgRecorder.h"
#include "PrmDelWithReplace.h"
#include "VarUtils.h"
#include "SqlRows.h"

class DMRefBooksTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    gDtMdLookup = new TDtMdLookup(nullptr, DtMdObj());
    gDtMdValidate = new TDtMdValidate(nullptr, DtMdObj());
    FKeptDate = gPrivVar->DtWork;
    gPrivVar->DtWork = QDate(2020, 1, 1);
    Dm = std::make_unique<TDtMdRef>(nullptr, DtMdObj());
  }
  void TearDown() override {
    Dm.reset();
    gPrivVar->DtWork = FKeptDate;
    delete gDtMdValidate;
    gDtMdValidate = nullptr;
    delete gDtMdLookup;
    gDtMdLookup = nullptr;
    DbTest::TearDown();
  }
  // The message an action raises: "(silent)" for a silent abort, empty when
  // it raises nothing.
  static QString Raised(const std::function<void()>& act) {
    try {
      act();
    } catch (const EAbort&) {
      return "(silent)";
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
  // The first column of the first row, committed data.
  QString Text(const QString& sql) { return VarToStr(ValueCommitted(sql)).trimmed(); }
  int Count(const QString& table, const QString& where = QString()) {
    return ValueCommitted(QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(table, where)).toInt();
  }
  // Answers the next delete dialog: OK with the replacement code (nullopt:
  // without replacement), or Cancel.
  static void AnswerDelete(std::optional<QString> replacement, bool ok = true) {
    OnModal<TfrmPrmDelWithReplace>([replacement, ok](TfrmPrmDelWithReplace* d) {
      if (!ok) return d->reject();
      if (replacement) {
        d->chBxDelWithReplace->setChecked(true);
        d->edObjCdReplace->setText(*replacement);
      }
      d->btnOk->click();
    });
  }
  // Holds the rows an update writes (LockRows: every row of a table) in
  // another connection's open transaction, so that a write to them fails (no
  // wait); released when the lock goes.
  struct Lock {
    std::unique_ptr<TIBDatabase> Db;
    std::unique_ptr<SqlRowLock> Rows;
  };
  std::unique_ptr<Lock> LockRowsBy(const QString& update) {
    auto l = std::make_unique<Lock>();
    l->Db = OpenConnection();
    l->Rows = std::make_unique<SqlRowLock>(l->Db.get(), update);
    return l;
  }
  std::unique_ptr<Lock> LockRows(const QString& table) { return LockRowsBy(QStringLiteral("DELETE FROM %1").arg(table)); }
  std::unique_ptr<TDtMdRef> Dm;
  // Every box no case answers itself is recorded here, never shown: a box
  // shown offscreen would wait for ever.
  MsgRecorder Unanswered;

private:
  QDate FKeptDate;
};
