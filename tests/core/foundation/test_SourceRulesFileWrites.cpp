// The one way bytes reach a file: through the whole-file helper
// (OutFileSet.cpp). The places are found by what every place has, the
// library entry point that writes: the undefined symbols (nm -uC) of every
// object the build made from core, app, plugins and tools, which no macro,
// alias, helper or spelling hides. A symbol is traced to the function that
// calls it by the object's relocations (objdump -dr), and the function to
// its source: a unity object's members are read from its generated .cxx,
// and of them the ones that define the function (every source that could
// is held to the rule, so a place never hides behind a neighbour). A source
// that imports a writing entry point fails unless it is the helper or has
// an entry below saying why it may; an entry no longer found fails too.
#include "SourceTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The libraries' entry points that put bytes into a file, or open one to
// write, by their demangled names.
const QRegularExpression& WritingSymbol() {
  static const QRegularExpression re(QStringLiteral(
      "^(?:QIODevice::write\\(|QIODevice::putChar\\(|QSaveFile::|QTemporaryFile::|QFile::copy\\(|"
      "QPdfWriter::QPdfWriter\\(QString|QImage::save\\(QString|QPixmap::save\\(QString|QImageWriter::QImageWriter\\(QString|"
      "QImageWriter::setFileName\\(|QTextDocumentWriter::|QPrinter::setOutputFileName\\(|"
      "std::basic_(?:o|io)?fstream<|std::basic_filebuf<[^>]*>::open\\(|std::filesystem::(?:__cxx11::)?copy|"
      "xmlSave|xmlNewTextWriterFilename$|xmlOutputBufferCreateFilename$|workbook_new|archive_write_open|"
      "QFile::open\\(|QSettings::|QProcess::setStandard(?:Output|Error)File\\(|"
      "(?:fopen|fopen64|fdopen|freopen|freopen64|open|open64|openat|openat64|creat|creat64|__open_2|__open64_2|"
      "__openat_2|__openat64_2|write|__write_chk|pwrite\\w*|writev|ftruncate|ftruncate64|truncate|truncate64|"
      "mkstemp\\w*|mkostemp\\w*|tmpfile|tmpfile64|gz\\w+)$)"));
  return re;
}

// A stream put on a device, and a stream's output: together in one object
// they write the device (a stream on a device alone reads it; a stream's
// output alone goes to memory).
const QRegularExpression& StreamOnDevice() {
  static const QRegularExpression re(QStringLiteral(
      "^(?:QTextStream::QTextStream\\(QIODevice\\*|QTextStream::setDevice\\(|QDataStream::QDataStream\\(QIODevice\\*|"
      "QDataStream::setDevice\\()"));
  return re;
}
const QRegularExpression& StreamOutput() {
  static const QRegularExpression re(QStringLiteral(
      "^(?:QTextStream::operator<<\\(|QDataStream::operator<<\\(|QDataStream::writeRawData\\(|QDataStream::writeBytes\\(|"
      "QDataStream::writeQSizeType\\()"));
  return re;
}

const char* const cHelper = "core/foundation/dbf/OutFileSet.cpp";

// A function that writes another way: its source, the function (a pattern
// over the demangled name WritePlaces gives), the entry points it may
// import, and why.
struct TAllowed {
  const char* Path;
  const char* Function;
  const char* Symbols;  // a pattern over the demangled names
  const char* Reason;
};
const TAllowed cAllowed[] = {
    {"core/foundation/settings/DTools2Err.cpp", "\\bWriteLog\\(", "^(?:QFile::open\\(|QIODevice::write\\()",
     "the error log: a line appended to the log per error, where a cut last line loses nothing written before"},
    {"app/mainwindow/MnCorvina.cpp", "\\bTfrmMnCorvina::FormCreate\\(", "^QFile::copy\\(",
     "the help file copied into the private folder once; a failed copy leaves the program on the shared help file"},
    {"plugins/small/fennick/CrmEmulator.cpp", "\\bTCrmEmulator::Save\\(", "^(?:QSaveFile::|QIODevice::write\\()",
     "a stand-in for a cash device: its state file, written the way the device's own driver writes it"},
    {"plugins/service/operations/PostEMailMessage.cpp", "\\bRunProcess\\(", "^QIODevice::write\\(",
     "the message handed to the mail program on its standard input (a pipe, no file)"},
    {"plugins/service/operations/PostEMailMessage.cpp", "\\bTfrmPostEMailMessage::SendNext\\(", "^QIODevice::write\\(",
     "the mass e-mail's running send hands each message to the mail program on its standard input (a pipe, no file)"},
    {"core/foundation/report/RepXlsxError.cpp", "\\bLxwNewBook\\(", "^workbook_new",
     "the workbook library writes its own path: the temporary of a whole file or a set's file, placed only when the "
     "book checks whole"},
    {"tools/admin/wolkan/DBUpdateRun.cpp", "\\bdbUpdCopy\\(", "^(?:open(?:64)?|write)$",
     "the copy of the database before an update: block by block under a stop request, removed when it did not end"},
    {"core/foundation/settings/TermSignal.cpp", "^OnTermSignal$", "^write$",
     "the byte a signal handler puts into its own pipe for the main loop: no file"},
};

QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(120000)) return QString();
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

struct TObject {
  QString Path;             // absolute
  QStringList Sources;      // relative to the source tree; a generated file by its build path
};

// The objects the build makes from the folders the pattern names (core,
// app, plugins and tools by default), each with the sources compiled into
// it, from the build's compile commands.
std::vector<TObject> BuiltObjects(const QString& build, const QString& source,
                                  const QString& folders = QStringLiteral("^(core|app|plugins|tools)/")) {
  std::vector<TObject> out;
  QFile f(QDir(build).filePath(QStringLiteral("compile_commands.json")));
  if (!f.open(QIODevice::ReadOnly)) return out;
  static const QRegularExpression output(QStringLiteral("\\s-o\\s+(\\S+)"));
  static const QRegularExpression include(QStringLiteral("^#include\\s+\"([^\"]+)\""), QRegularExpression::MultilineOption);
  const QString root = QDir(source).absolutePath() + QLatin1Char('/');
  for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) {
    const QJsonObject e = v.toObject();
    const auto m = output.match(e.value(QStringLiteral("command")).toString());
    if (!m.hasMatch()) continue;
    const QString obj = QDir(e.value(QStringLiteral("directory")).toString()).absoluteFilePath(m.captured(1));
    const QString rel = QDir(build).relativeFilePath(obj);
    if (!QRegularExpression(folders).match(rel).hasMatch()) continue;
    const QString file = e.value(QStringLiteral("file")).toString();
    TObject o{obj, {}};
    if (file.endsWith(QLatin1String(".cxx")) && file.contains(QLatin1String("/Unity/"))) {
      QFile unity(file);
      if (unity.open(QIODevice::ReadOnly))
        for (auto it = include.globalMatch(QString::fromUtf8(unity.readAll())); it.hasNext();) {
          const QString member = it.next().captured(1);
          o.Sources << (member.startsWith(root) ? member.mid(root.size()) : member);
        }
    } else {
      o.Sources << (file.startsWith(root) ? file.mid(root.size()) : file);
    }
    out.push_back(o);
  }
  return out;
}

// Object -> the writing entry points it imports.
std::map<QString, QStringList> WritingImports(const std::vector<TObject>& objects) {
  std::map<QString, QStringList> out;
  std::map<QString, QStringList> onDevice, output;
  for (size_t from = 0; from < objects.size(); from += 100) {
    QStringList args{QStringLiteral("-uC")};
    for (size_t i = from; i < std::min(objects.size(), from + 100); ++i)
      if (QFileInfo::exists(objects[i].Path)) args << objects[i].Path;
    if (args.size() == 1) continue;
    QString current = args.size() == 2 ? args[1] : QString();
    for (const QString& line : Run(QStringLiteral("nm"), args).split(QLatin1Char('\n'))) {
      if (line.endsWith(QLatin1Char(':')) && !line.startsWith(QLatin1Char(' '))) {
        current = line.chopped(1);
        continue;
      }
      const QString sym = line.trimmed().startsWith(QLatin1String("U ")) ? line.trimmed().mid(2) : QString();
      if (sym.isEmpty()) continue;
      if (WritingSymbol().match(sym).hasMatch()) out[current] << sym;
      if (StreamOnDevice().match(sym).hasMatch()) onDevice[current] << sym;
      if (StreamOutput().match(sym).hasMatch()) output[current] << sym;
    }
  }
  for (const auto& [obj, syms] : onDevice)
    if (output.count(obj)) out[obj] << syms << output[obj];
  return out;
}

// Of an object: (calling function, writing symbol) for every call, from its
// relocations; a symbol referred to outside any function has an empty one.
std::vector<std::pair<QString, QString>> Callers(const QString& object, const QStringList& symbols) {
  std::vector<std::pair<QString, QString>> out;
  static const QRegularExpression head(QStringLiteral("^[0-9a-f]+ <(.*)>:$"));
  static const QRegularExpression reloc(QStringLiteral("^\\s+[0-9a-f]+: R_\\S+\\s+(.*?)(?:[+-]0x[0-9a-f]+)?$"));
  QString fn;
  for (const QString& line : Run(QStringLiteral("objdump"), {QStringLiteral("-dr"), QStringLiteral("-C"),
                                                              QStringLiteral("--no-show-raw-insn"), object})
                                 .split(QLatin1Char('\n'))) {
    if (const auto h = head.match(line); h.hasMatch()) {
      fn = h.captured(1);
      continue;
    }
    if (const auto r = reloc.match(line); r.hasMatch() && symbols.contains(r.captured(1)))
      out.emplace_back(fn, r.captured(1));
  }
  return out;
}

// The (owner, name) pairs a demangled function may be defined as: the
// function itself, then those named in its template arguments (a lambda
// handed to a template is defined in the function that names it).
std::vector<std::pair<QString, QString>> DefinitionNames(QString fn) {
  fn.replace(QLatin1String("(anonymous namespace)"), QLatin1String("{anon}"));
  std::vector<std::pair<QString, QString>> out;
  static const QRegularExpression qualified(QStringLiteral("((?:[\\w{}~]+::)*)(~?\\w+|operator\\S+?)\\("));
  // The function itself: what stands before its parameters.
  int depth = 0;
  qsizetype paren = -1;
  for (qsizetype i = 0; i < fn.size(); ++i) {
    const QChar c = fn[i];
    if (fn.mid(i, 8) == QLatin1String("operator")) {
      i += 8;
      while (i < fn.size() && fn[i] != QLatin1Char('(')) ++i;
      if (fn.mid(i, 2) == QLatin1String("()")) ++i;
      continue;
    }
    if (c == QLatin1Char('<')) ++depth;
    else if (c == QLatin1Char('>')) --depth;
    else if (c == QLatin1Char('(') && depth == 0) {
      paren = i;
      break;
    }
  }
  QStringList texts;
  if (paren > 0) {
    QString headText = fn.left(paren);
    // Template arguments out, and a return type before the name.
    QString plain;
    int d = 0;
    for (const QChar c : headText) {
      if (c == QLatin1Char('<')) ++d;
      else if (c == QLatin1Char('>')) --d;
      else if (d == 0) plain += c;
    }
    if (headText.contains(QLatin1String("operator"))) plain = headText;
    plain = plain.mid(plain.lastIndexOf(QLatin1Char(' ')) + 1);
    texts << plain + QLatin1Char('(');
  }
  texts << fn;
  // A function of C linkage has its bare name.
  if (paren < 0 && !fn.contains(QLatin1Char(' '))) out.emplace_back(QString(), fn);
  for (const QString& t : texts)
    for (auto it = qualified.globalMatch(t); it.hasNext();) {
      const auto m = it.next();
      QStringList parts = m.captured(1).split(QLatin1String("::"), Qt::SkipEmptyParts);
      QString owner = parts.isEmpty() ? QString() : parts.last();
      if (owner == QLatin1String("{anon}")) owner.clear();
      out.emplace_back(owner, m.captured(2));
    }
  return out;
}

// The sources among candidates that may define owner::name.
QStringList Definers(const QString& owner, const QString& name, const QStringList& candidates,
                     const std::map<QString, const TSourceFile*>& byPath) {
  const QString n = QRegularExpression::escape(name);
  const QRegularExpression outOfClass(owner.isEmpty() ? QString()
                                                      : QStringLiteral("\\b%1\\s*::\\s*%2\\s*\\(").arg(QRegularExpression::escape(owner), n));
  const QRegularExpression inClass(owner.isEmpty() ? QString()
                                                   : QStringLiteral("\\b(?:class|struct)\\s+%1\\b").arg(QRegularExpression::escape(owner)));
  const QRegularExpression called(QStringLiteral("(?:^|[^\\w~])%1\\s*\\(").arg(n));
  // A definition begins at the start of a line (every unit's style); a call is indented.
  const QRegularExpression defined(QStringLiteral("^(?:[^\\s;{}][^;{}\\n]*[\\s*&:])?%1\\s*\\(").arg(n),
                                   QRegularExpression::MultilineOption);
  QStringList found;
  if (!owner.isEmpty())
    for (const QString& c : candidates)
      if (const auto it = byPath.find(c); it != byPath.end() && it->second->Text.contains(outOfClass)) found << c;
  if (!found.isEmpty()) return found;
  for (const QRegularExpression& how : {defined, called}) {
    for (const QString& c : candidates) {
      const auto it = byPath.find(c);
      if (it == byPath.end()) continue;
      if (it->second->Text.contains(how) && (owner.isEmpty() || it->second->Text.contains(inClass))) found << c;
    }
    if (!found.isEmpty()) break;
  }
  return found;
}

struct TPlace {
  QString Source, Symbol, Function;
};

// Every (source, writing symbol) of the built objects; unattributed: what
// could not be traced to a source.
std::vector<TPlace> WritePlaces(const std::vector<TObject>& objects, const std::map<QString, QStringList>& imports,
                                QStringList& unattributed, const std::vector<TSourceFile>& files = SourceFiles()) {
  std::map<QString, const TSourceFile*> byPath;
  QStringList headers;
  for (const TSourceFile& f : files) {
    byPath[f.Path] = &f;
    if (f.Path.endsWith(QLatin1String(".h"))) headers << f.Path;
  }
  std::vector<TPlace> out;
  for (const TObject& o : objects) {
    const auto imp = imports.find(o.Path);
    if (imp == imports.end()) continue;
    std::set<QString> traced;
    for (const auto& [fn, sym] : Callers(o.Path, imp->second)) {
      traced.insert(sym);
      QStringList sources;
      for (const auto& [owner, name] : DefinitionNames(fn)) {
        sources = Definers(owner, name, o.Sources, byPath);
        if (sources.isEmpty()) sources = Definers(owner, name, headers, byPath);
        if (!sources.isEmpty()) break;
      }
      if (sources.isEmpty()) unattributed << QStringLiteral("%1: %2 in %3").arg(QDir(o.Path).dirName(), sym, fn);
      for (const QString& s : sources) out.push_back({s, sym, fn});
    }
    for (const QString& sym : imp->second)
      if (!traced.count(sym)) unattributed << QStringLiteral("%1: %2 outside any function").arg(o.Path, sym);
  }
  return out;
}

QString Env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// The places no entry excuses ("source: symbol (in function)"); an entry
// excuses the symbols it names in the functions it names of its source
// alone. used: the entries that excused a place; helperFound: a place of
// the helper was seen.
template <size_t N>
std::set<QString> Unexcused(const std::vector<TPlace>& places, const TAllowed (&allowed)[N], std::set<size_t>& used,
                            bool& helperFound) {
  std::set<QString> wrong;
  for (const TPlace& p : places) {
    if (p.Source == QLatin1String(cHelper)) {
      helperFound = true;
      continue;
    }
    bool excused = false;
    for (size_t i = 0; i < N; ++i)
      if (p.Source == QLatin1String(allowed[i].Path) &&
          QRegularExpression(QLatin1String(allowed[i].Function)).match(p.Function).hasMatch() &&
          QRegularExpression(QLatin1String(allowed[i].Symbols)).match(p.Symbol).hasMatch()) {
        used.insert(i);
        excused = true;
      }
    if (!excused) wrong.insert(QStringLiteral("%1: %2 (in %3)").arg(p.Source, p.Symbol, p.Function));
  }
  return wrong;
}

// Bytes reach a file only through the helper, or where an entry says why.
TEST(FileWrites, EveryFileWriteGoesThroughTheHelper) {
  const QString build = Env("CORVINA_BINARY_DIR"), source = Env("CORVINA_SOURCE_DIR");
  ASSERT_GT(SourceFiles().size(), 500u) << "no source files: CORVINA_SOURCE_DIR";
  const std::vector<TObject> objects = BuiltObjects(build, source);
  ASSERT_GT(objects.size(), 200u) << "no objects in " << build.toStdString();
  // The objects must be those of the sources: a stale one would answer for older code.
  QStringList stale, missing;
  for (const TObject& o : objects) {
    const QFileInfo obj(o.Path);
    if (!obj.exists()) {
      missing << QDir(build).relativeFilePath(o.Path);
      continue;
    }
    for (const QString& s : o.Sources)
      if (QFileInfo(QDir(source).filePath(s)).lastModified() > obj.lastModified()) stale << s;
  }
  EXPECT_TRUE(missing.isEmpty() && stale.isEmpty())
      << "build corvina_dist first; not built: " << missing.join(", ").toStdString()
      << "; newer than their objects: " << stale.join(", ").toStdString();
  const std::map<QString, QStringList> imports = WritingImports(objects);
  ASSERT_FALSE(imports.empty()) << "no object imports a writing entry point: nm not run?";
  QStringList unattributed;
  const std::vector<TPlace> places = WritePlaces(objects, imports, unattributed);
  EXPECT_TRUE(unattributed.isEmpty()) << unattributed.join('\n').toStdString();

  std::set<size_t> used;
  bool helperFound = false;
  const std::set<QString> wrong = Unexcused(places, cAllowed, used, helperFound);
  EXPECT_TRUE(helperFound) << "the helper's own writes were not found: the scan sees nothing";
  EXPECT_TRUE(wrong.empty()) << "write a file through TWholeFile, WriteFileWhole or AppendFileWhole, read one "
                                "through OpenToRead (OutFileSet.h):\n"
                             << QStringList(wrong.begin(), wrong.end()).join('\n').toStdString();
  for (size_t i = 0; i < std::size(cAllowed); ++i)
    EXPECT_TRUE(used.count(i)) << "stale entry: " << cAllowed[i].Path << " " << cAllowed[i].Function << " "
                               << cAllowed[i].Symbols;
}

// Every way of writing a file the guard is to see, planted in an object of
// its own (tests/core/foundation/plants), is listed; an entry naming one
// function of that source excuses it and not its neighbour writing the same way.
TEST(FileWrites, EveryPlantedWriterIsFound) {
  const QString build = Env("CORVINA_BINARY_DIR"), source = Env("CORVINA_SOURCE_DIR");
  const char* const plants = "tests/core/foundation/plants/FileWritePlants.cpp";
  std::vector<TObject> objects;
  for (const TObject& o : BuiltObjects(build, source, QStringLiteral("^tests/core/foundation/CMakeFiles/file_write_plants\\.dir/")))
    if (o.Sources.contains(QLatin1String(plants))) objects.push_back(o);
  ASSERT_EQ(objects.size(), 1u) << "the planted object is not in the compile commands of " << build.toStdString();
  ASSERT_TRUE(QFileInfo::exists(objects[0].Path)) << "build file_write_plants first";
  QStringList unattributed;
  const std::vector<TPlace> places = WritePlaces(objects, WritingImports(objects), unattributed, TestSourceFiles());
  EXPECT_TRUE(unattributed.isEmpty()) << unattributed.join('\n').toStdString();
  const TAllowed entry[] = {{plants, "\\bPlantExcusedExport\\(", "^(?:QFile::open\\(|QIODevice::putChar\\()",
                             "the one planted function an entry names"}};
  std::set<size_t> used;
  bool helperFound = false;
  const std::set<QString> wrong = Unexcused(places, entry, used, helperFound);
  const QString listed = QStringList(wrong.begin(), wrong.end()).join('\n');
  for (const char* fn : {"PlantImageSave(", "PlantPdfWriter(", "PlantXmlStreamWriter(", "PlantHandleWrite(",
                         "PlantMkstemp(", "PlantGzip(", "PlantSettings(", "PlantProcessOutput(",
                         "PlantBesideTheExcused("})
    EXPECT_TRUE(listed.contains(QStringLiteral("(in %1").arg(QLatin1String(fn)))) << fn << " not listed:\n"
                                                                                  << listed.toStdString();
  EXPECT_FALSE(listed.contains(QStringLiteral("PlantExcusedExport"))) << listed.toStdString();
  EXPECT_TRUE(used.count(0)) << "the entry excused nothing";
  for (const TPlace& p : places) EXPECT_EQ(p.Source, QLatin1String(plants)) << p.Function.toStdString();
}

}  // namespace
