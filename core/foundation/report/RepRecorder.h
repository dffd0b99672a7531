#pragma once
// Records what reports do, so that report tests assert on data rather than
// on pictures: the template loaded, the data links with a copy of their
// rows, each variable asked and its answer, the preparations and the bands
// bound to links. Installed for the whole process; null switches it off.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct TRepRecordedLink {
  QString UserName;
  QStringList Fields;
  std::vector<QVariantList> Rows;
};

struct TRepRecordedBand {
  QString PageName, BandName, LinkName;
};

struct TRepRecorder {
  QString TemplatePath;
  std::vector<TRepRecordedLink> Links;
  std::vector<std::pair<QString, QVariant>> Variables;
  std::vector<TRepRecordedBand> Bands;
  int Preparations = 0;
  int Shows = 0;

  // The last answer given for a variable; unassigned when never asked.
  QVariant VariableAnswer(const QString& name) const;
  const TRepRecordedLink* Link(const QString& userName) const;
  void Clear() { *this = TRepRecorder(); }
};

TRepRecorder* RepRecorder();
TRepRecorder* RepSetRecorder(TRepRecorder* recorder);
