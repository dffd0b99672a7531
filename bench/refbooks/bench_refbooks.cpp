// A reference window over 20,000 rows (offscreen): showing it, a refresh
// that returns to a row in the middle, five keystrokes of incremental
// search and a find that ends on the last row, against a plain query open
// of the same rows. Medians of alternating rounds (5 by default, or the
// number given as the second argument); prints the ratios and the targets
// (show within 1.5 times the plain open, each keystroke under 30 ms).
#include "BenchDb.h"
#include "BenchStat.h"
#include "DBGridEh.h"
#include "DMObj.h"
#include "IBQuery.h"
#include "IBSQL.h"
#include "IBTransaction.h"
#include "RefPattern.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cstdio>

namespace {

constexpr int kRows = 20000;
const QString kSql = QStringLiteral("SELECT HSPGL_CD, HSPGL_NAME FROM HOSPGOAL ORDER BY HSPGL_CD");

double Ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Names spread over the alphabet; the last row's name is unique.
void Fill(TDtMdObj& obj) {
  static const QStringList words = {"Альфа", "Бета", "Вега", "Гамма", "Дельта", "Ель", "Жук", "Заря", "Ива", "Кедр"};
  TIBTransaction* tr = obj.IBTrWrite();
  tr->StartTransaction();
  TIBSQL q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(tr);
  q.SetSQL("INSERT INTO HOSPGOAL (HSPGL_CD, HSPGL_NAME) VALUES (:CD, :NAME)");
  for (int i = 1; i <= kRows; ++i) {
    q.ParamByName("CD").SetAsInteger(i);
    q.ParamByName("NAME").SetAsString(i == kRows ? QStringLiteral("Последняя запись")
                                                  : QStringLiteral("%1 %2").arg(words[i % words.size()]).arg(i));
    q.ExecQuery();
  }
  tr->Commit();
}

class TfrmBenchBook : public TfrmRefPattern {
public:
  TfrmBenchBook(TDtMdObj* obj) : TfrmRefPattern(nullptr) {
    Qry = new TIBQuery(this);
    Qry->SetDatabase(obj->Database());
    Qry->SetTransaction(obj->IBTrRead());
    Qry->SetSQL(kSql);
    Qry->SetCachedUpdates(true);
    UseGridOver(Qry, QStringLiteral("HSPGL_CD"));
  }
  TIBQuery* Qry;
};

void Key(QWidget* w, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
}

struct TRound {
  double Plain, Show, Refresh, KeyMax, Find;
};

double PlainOpen(TDtMdObj& obj) {
  TIBQuery q;
  q.SetDatabase(obj.Database());
  q.SetTransaction(obj.IBTrRead());
  q.SetSQL(kSql);
  QElapsedTimer t;
  t.start();
  q.Open();
  q.Last();
  return Ms(t);
}

TRound WindowRound(TDtMdObj& obj) {
  TRound r{};
  QElapsedTimer t;
  t.start();
  auto* w = new TfrmBenchBook(&obj);
  w->resize(800, 600);
  w->show();
  QApplication::processEvents();
  r.Show = Ms(t);

  w->Qry->Locate("HSPGL_CD", kRows / 2);
  t.restart();
  w->actRefreshDS->trigger();
  QApplication::processEvents();
  r.Refresh = Ms(t);

  w->actAutoEdit->trigger();  // edit mode off, so that search may go on
  w->actIncLocate->trigger();
  w->GridEh->SetSelectedField("HSPGL_NAME");
  w->GridEh->setFocus();
  for (const char* ch : {"П", "о", "с", "л", "е"}) {
    t.restart();
    Key(w->GridEh, QString::fromUtf8(ch));
    QApplication::processEvents();
    r.KeyMax = std::max(r.KeyMax, Ms(t));
  }
  w->actIncLocate->trigger();
  w->Qry->First();
  w->actFindPict->trigger();
  w->FindDialog->SetFindText(QStringLiteral("Последняя"));
  t.restart();
  Q_EMIT w->FindDialog->FindNext();
  QApplication::processEvents();
  r.Find = Ms(t);
  if (w->Qry->RecNo() != kRows) std::printf("find ended on row %d\n", w->Qry->RecNo());
  w->MainDataSet = nullptr;
  delete w;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchDatabase bench;
  if (!bench.Open(argc, argv)) return 1;
  TIBDatabase& db = bench.Db;
  TDtMdObj obj(nullptr, &db);
  Fill(obj);
  const int rounds = BenchRounds(argc, argv);
  std::vector<double> plain, show, refresh, keys, find;
  for (int i = 0; i < rounds; ++i) {
    plain.push_back(PlainOpen(obj));
    const TRound r = WindowRound(obj);
    show.push_back(r.Show);
    refresh.push_back(r.Refresh);
    keys.push_back(r.KeyMax);
    find.push_back(r.Find);
  }
  const double p = Median(plain);
  std::printf("%d rows, median of %d rounds\n", kRows, rounds);
  std::printf("plain query open          %8.1f ms\n", p);
  std::printf("window show               %8.1f ms  (show / open = %.2f, target <= 1.5)\n", Median(show), Median(show) / p);
  std::printf("refresh and relocate      %8.1f ms  (refresh / open = %.2f)\n", Median(refresh), Median(refresh) / p);
  std::printf("slowest of 5 keystrokes   %8.1f ms  (target < 30)\n", Median(keys));
  std::printf("find to the last row      %8.1f ms  (find / open = %.2f)\n", Median(find), Median(find) / p);
  return 0;
}
