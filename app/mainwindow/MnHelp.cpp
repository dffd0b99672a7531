// Help topics of the main program.
#include "MnHelp.h"

#include "HelpViewer.h"

QString HelpTopic(const char* topicWithinFile) {
  // Only the first "%s" is the file; the rest of the topic is taken as it is.
  QString topic = QString::fromUtf8(topicWithinFile);
  const qsizetype at = topic.indexOf(QStringLiteral("%s"));
  if (at >= 0) topic.replace(at, 2, AppHelpFile());
  return topic;
}
