#pragma once
// TRegXmlReader: one pass over a registry XML file that holds in memory only
// the child of the document element being worked on. libxml2's text reader
// expands each child of the root into a node tree for the node helpers of
// XMLDocument.h; the tree is freed when the next child is asked for. As the
// XML document component does, it refuses a document type declaration, opens
// nothing over the network and the node helpers read no text over 1 MB.
// Failures (missing file, XML that is not well formed) raise Exception with
// the XML layer's message in the frame "Ошибка чтения XML-файла %1: %2".
#include "XMLDocument.h"

#include <QString>

#include <memory>

struct _xmlTextReader;

// Frees a libxml2 text reader, its input and the file descriptor it holds.
struct TXmlReaderFree {
  void operator()(_xmlTextReader* reader) const;
};

class TRegXmlReader {
public:
  explicit TRegXmlReader(const QString& fileName);
  ~TRegXmlReader();  // the reader freed by FReader
  TRegXmlReader(const TRegXmlReader&) = delete;
  TRegXmlReader& operator=(const TRegXmlReader&) = delete;

  // The name of the document element.
  const QString& RootName() const { return FRootName; }
  // The next element child of the document element with its subtree (valid
  // until the next call), or null after the last one.
  TXmlNode* Next();
  // Bytes of the file read so far and the file's size, for the progress.
  qint64 BytesRead() const;
  qint64 FileSize() const { return FFileSize; }
  const QString& FileName() const { return FFileName; }

  // Recorded by the reader's error handler (the first message of the file).
  QString FirstError;

private:
  int Read();         // one step of the reader; raises on a failure
  [[noreturn]] void FailRead() const;  // the first error recorded, framed
  void ReadToRoot();

  // Owned from its creation on: a constructor that throws after it (a DTD,
  // no root element) frees it too.
  std::unique_ptr<_xmlTextReader, TXmlReaderFree> FReader;
  QString FFileName;
  QString FRootName;
  qint64 FFileSize = 0;
  bool FExpanded = false;  // the current node was handed out expanded
  bool FAtEnd = false;
};
