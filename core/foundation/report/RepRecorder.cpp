/*
 * Keeps one process-wide recorder pointer without owning it; the setter hands back the previous
 * one so that a caller can restore it.
 */
#include "RepRecorder.h"

static TRepRecorder* gRepRecorder = nullptr;

TRepRecorder* RepRecorder() { return gRepRecorder; }

TRepRecorder* RepSetRecorder(TRepRecorder* recorder) {
  TRepRecorder* old = gRepRecorder;
  gRepRecorder = recorder;
  return old;
}

QVariant TRepRecorder::VariableAnswer(const QString& name) const {
  // Searched backwards, so the newest answer to a repeated name wins.
  for (auto it = Variables.rbegin(); it != Variables.rend(); ++it)
    if (it->first == name) return it->second;
  return QVariant();
}

const TRepRecordedLink* TRepRecorder::Link(const QString& userName) const {
  for (const auto& l : Links)
    if (l.UserName == userName) return &l;
  return nullptr;
}
