#pragma once
// TDtMdMerge: merges the block DBFs of one folder into one new block DBF.
// With several files every case gets a number unique over all of them (in
// order of first appearance), every patient of a Z row one code, and the
// other rows no code; one file alone is copied into the layout. Every
// output row gets the account number and date, the year and the month. The
// output is written under a temporary name and appears only when the whole
// merge succeeds.
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

struct TPrmMerge {
  QString Folder;
  QStringList Files;
  QString FileNameOut;   // without extension
  QString AccNmb;
  QDate AccDate;
  double Period = 0;     // YYYY.MM
  QString DbfVersion;    // "1.0.0": the 168-field layout, else the 187-field one
};

class TDtMdMerge : public QObject {
  Q_OBJECT
public:
  explicit TDtMdMerge(QObject* owner = nullptr) : QObject(owner) {}

  // True when the output was written; errors are shown in an error box.
  bool Merge(const TPrmMerge& prm);
  // The output file in the folder; raises "Недопустимое имя файла: %s" for a
  // name that is empty or leaves the folder.
  static QString OutputPath(const TPrmMerge& prm);

signals:
  void Progress(const QString& text);

private:
  void Run(const TPrmMerge& prm);
  void Step(const QString& format, int pos, int total, const QString& file = QString());
};
