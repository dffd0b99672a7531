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
  // Service 40000 (code "40"), an id beyond 16 bits.
  void AddServiceBeyondSixteenBits() {
    ExecCommitted({"INSERT INTO USL (USL_CD, USL_LEV, USL_CDE, USL_NAME, USLTP_ID, SELR_CD, USL_DT_BEG) VALUES (40000, 0, "
                   "'40', 'Услуга 40000', 1, 1, '01.01.2000')",
                   "EXECUTE PROCEDURE UPD_USL_DESCR(40000, '.')"});
  }
  // A row of `rows` given the service code "40" takes service 40000, is
  // stored with it (`table` rows matching `where` and the service: one) and
  // is read back with its code.
  void ExpectServiceBeyondSixteenBitsKept(TDataSet* rows, const QString& table, const QString& where) {
    rows->Append();
    rows->FieldByName("USL_CD_JOIN")->SetText("40");
    EXPECT_EQ(rows->FieldByName("USL_ID")->AsInteger(), 40000);
    rows->Post();
    EXPECT_EQ(Count(table, QStringLiteral("WHERE %1 AND USL_ID = 40000").arg(where)), 1);
    rows->Close();
    rows->Open();
    ASSERT_TRUE(rows->Locate("USL_ID", 40000));
    EXPECT_EQ(rows->FieldByName("USL_CD_JOIN")->AsString(), "40");
  }
  std::unique_ptr<TDtMdRef> Dm;
  // Every box no case answers itself is recorded here, never shown: a box
  // shown offscreen would wait for ever.
  MsgRecorder Unanswered;

private:
  QDate FKeptDate;
};
