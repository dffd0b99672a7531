#pragma once
// The rows of LongWorkCancel.MidWayLeavesNothing: while one lives, "Отмена"
// of the armed long work's panel is pressed at the Nth statement the GUI
// thread runs under it (counted by TIBSQL's exec observer):
// - AtStatement: pressed just before that statement runs;
// - InEngine: that statement is first held 30 s in the engine (an EXECUTE
//   BLOCK loop on the work's own transaction), and "Отмена" is pressed
//   during it.
// MsSinceCancel() is the time since the press: a test asserts it under 1 s
// right after the operation returned.
#include "EngineRoute.h"
#include "IBSQL.h"
#include "LongWork.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>

enum class TCancelHow { AtStatement, InEngine };

inline const char* CancelHowName(TCancelHow how) { return how == TCancelHow::AtStatement ? "AtStatement" : "InEngine"; }

class TLongWorkCancel {
public:
  explicit TLongWorkCancel(TCancelHow how, int atStatement = 2) : FHow(how), FAt(atStatement) {
    TIBSQL::SetExecObserver([this](const TIBSQL& q) { Seen(q); });
  }
  ~TLongWorkCancel() { TIBSQL::SetExecObserver({}); }
  TLongWorkCancel(const TLongWorkCancel&) = delete;
  TLongWorkCancel& operator=(const TLongWorkCancel&) = delete;

  bool Pressed() const { return FSince.isValid(); }
  qint64 MsSinceCancel() const { return FSince.isValid() ? FSince.elapsed() : -1; }
  int Statements() const { return FCount; }

  // "Отмена" of the current long work's panel, clicked.
  static bool PressCancel() {
    TLongWork* w = TLongWork::Current();
    QWidget* panel = w ? w->Panel() : nullptr;
    if (!panel) return false;
    for (QPushButton* b : panel->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Отмена") && b->isVisible() && b->isEnabled()) {
        b->click();
        return true;
      }
    return false;
  }

private:
  void Seen(const TIBSQL& q) {
    if (FInside || FSince.isValid() || !TLongWork::Current() || !QApplication::instance() ||
        QThread::currentThread() != QApplication::instance()->thread())
      return;
    if (++FCount != FAt) return;
    if (FHow == TCancelHow::AtStatement) {
      FSince.start();
      if (!PressCancel()) ADD_FAILURE() << "no \"Отмена\" on the panel at the statement " << q.SQL().toStdString();
      return;
    }
    FInside = true;
    QTimer::singleShot(200, [this, sql = q.SQL()] {
      FSince.start();
      if (!PressCancel()) ADD_FAILURE() << "no \"Отмена\" on the panel during " << sql.toStdString();
    });
    TIBSQL hold;
    hold.SetDatabase(q.Database());
    hold.SetTransaction(q.Transaction());
    hold.SetSQL(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I BIGINT = 0; DECLARE T TIMESTAMP; BEGIN T = CAST('NOW' AS TIMESTAMP); "
        "WHILE (DATEDIFF(MILLISECOND FROM T TO CAST('NOW' AS TIMESTAMP)) < 30000) DO I = I + 1; END"));
    struct TOut {
      bool& Flag;
      ~TOut() { Flag = false; }
    } out{FInside};
    hold.ExecQuery();
  }

  TCancelHow FHow;
  int FAt;
  int FCount = 0;
  bool FInside = false;
  QElapsedTimer FSince;
};
