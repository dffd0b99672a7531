// Planted file writers for the file-write guard: one function per way of
// writing a file that the guard must find, compiled into an object of their
// own that nothing links. FileWrites.EveryPlantedWriterIsFound reads this
// object as it reads the program's and expects every function here listed
// but the one its own entry names.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSettings>
#include <QXmlStreamWriter>
#include <cstdlib>
#include <unistd.h>
#include <zlib.h>

bool OpenToRead(QFile& file);  // the helper's reading open, as the program calls it

void PlantImageSave(const QString& path) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) QImage(4, 4, QImage::Format_RGB32).save(&f, "PNG");
}

void PlantPdfWriter(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return;
  QPdfWriter w(&f);
  QPainter p(&w);
  p.drawText(10, 10, QStringLiteral("лист"));
}

void PlantXmlStreamWriter(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) return;
  QXmlStreamWriter w(&f);
  w.writeStartDocument();
  w.writeEmptyElement(QStringLiteral("ZL_LIST"));
  w.writeEndDocument();
}

void PlantHandleWrite(const QString& path) {
  QFile f(path);
  if (OpenToRead(f)) [[maybe_unused]] const ssize_t n = ::write(f.handle(), "x", 1);
}

void PlantMkstemp() {
  char name[] = "/tmp/plantXXXXXX";
  const int fd = ::mkstemp(name);
  if (fd >= 0) ::close(fd);
}

void PlantGzip(const char* path) {
  if (gzFile gz = gzopen(path, "wb")) {
    gzputs(gz, "x");
    gzclose(gz);
  }
}

void PlantSettings(const QString& path) {
  QSettings s(path, QSettings::IniFormat);
  s.setValue(QStringLiteral("Main/Key"), 1);
}

void PlantProcessOutput(const QString& path) {
  QProcess p;
  p.setStandardOutputFile(path);
  p.setStandardErrorFile(path, QIODevice::Append);
  p.start(QStringLiteral("true"), {});
}

// The two below share one source and one entry point: the guard's own entry
// names the first, which must not excuse the second.
void PlantExcusedExport(const QString& path) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.putChar('x');
}

void PlantBesideTheExcused(const QString& path) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.putChar('y');
}
