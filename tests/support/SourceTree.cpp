#include "SourceTree.h"

#include <QDirIterator>
#include <QFile>

const std::vector<TSourceFile>& SourceFiles() {
  static const std::vector<TSourceFile> files = [] {
    std::vector<TSourceFile> out;
    const QString root = qEnvironmentVariable("CORVINA_SOURCE_DIR");
    for (const char* dir : {"core", "app", "plugins", "tools"}) {
      QDirIterator it(root + "/" + dir, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        out.push_back({f.fileName().mid(root.size() + 1), QString::fromUtf8(f.readAll())});
      }
    }
    return out;
  }();
  return files;
}

int LineOf(const QString& text, qsizetype pos) { return int(text.left(pos).count('\n')) + 1; }

QString CallArguments(const QString& s, qsizetype from) {
  int depth = 1;
  qsizetype j = from;
  while (j < s.size() && depth > 0) {
    const QChar c = s[j];
    if (c == '"' || c == '\'') {
      for (++j; j < s.size() && s[j] != c; ++j)
        if (s[j] == '\\') ++j;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    }
    ++j;
  }
  return s.mid(from, j - from);
}
