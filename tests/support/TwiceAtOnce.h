#pragma once
// The machinery of an operation run twice at once, on two workstations: the
// figures of every table of a database, compared before and after a run,
// and the answers of a run's windows, the same every time.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>

class QWidget;
class TIBDatabase;

// Rows and a sum per column of every table of the database (from the
// catalogue), one text a table: numbers summed, dates as days, texts by
// their hashes. Times of day and identifiers made at random (octets) differ
// between two runs of the same data and are left out.
std::map<QString, QString> TableFigures(TIBDatabase* db);

// The tables whose figures differ, as "TABLE: before -> after".
QStringList ChangedTables(const std::map<QString, QString>& before, const std::map<QString, QString>& after);

// Answers the windows of one run of an operation the same way every time:
// its first dialog with OK (after AtDialog set its controls) and any later
// one closed, a box with Yes or OK, the input boxes with Inputs in turn
// (then "1"), an open dialog with OpenFile when it is set; calls AtFirst
// once, at the first window the run shows (the run then holds its lock).
class TRunAnswers {
public:
  explicit TRunAnswers(std::function<void()> atFirst = {}, QStringList inputs = {},
                       std::function<void(QWidget*)> atDialog = {});
  std::function<void()> AtFirst;
  std::function<void(QWidget*)> AtEvery;  // at each window shown, before its answer
  QStringList Inputs;
  std::function<void(QWidget*)> AtDialog;
  QString OpenFile;
  QPointer<QWidget> Ignore;  // a window of another run, left to its own answers
  QTimer Poll;
  QPointer<QWidget> Last;
  QStringList Shown, Stayed;
  bool Seen = false;
  int Dialogs = 0;
  int Waits = 0;
};
