#pragma once
// Block rows built in the tests, the writing of a pair into a temporary
// folder, and the reading of what was written: libxml2 documents parsed by
// their declared encoding, validated against the XSDs, queried by XPath.
#include "ClientDataSet.h"
#include "DMXML.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>
#include <vector>

struct _xmlDoc;

using TRows = std::vector<QVariantMap>;

// One closed case with every kind of child row: Z, S, two U (in reverse
// REC_NMB order), I, two D (one without REGNUM), N, O, L, J.
TRows FullCase();
// A small closed case: Z, S and one U; idcase and the person's surname given.
TRows SmallCase(int idcase, const QString& fam, const QString& idPac);

class TDbfTable;
// Appends the rows to an open block DBF, values by field name (fields the
// file lacks are skipped, date-times written as dates); without KOL_UET when
// asked, because the file keeps it to two decimals.
void AppendBlockRows(TDbfTable& t, const TRows& rows, bool dropKolUet = false);

// The rows in a dataset of the writer's input layout.
void FillRecDataSet(TDtMdXML& xml, TClientDataSet& ds, const TRows& rows);

struct TXmlDoc {
  explicit TXmlDoc(const QString& path);
  ~TXmlDoc();
  TXmlDoc(const TXmlDoc&) = delete;
  TXmlDoc& operator=(const TXmlDoc&) = delete;
  // Texts of the nodes an XPath selects.
  QStringList Texts(const char* xpath) const;
  int Count(const char* xpath) const;
  // Validation errors against an XSD of the writer (empty when valid).
  QString Validate(const char* xsdName) const;
  _xmlDoc* Doc = nullptr;
};

// A written pair in a temporary folder.
struct TWrittenPair {
  QTemporaryDir Dir;
  QString FileH, FileL;
  bool Ok = false;
  QString Error;
  QByteArray BytesH, BytesL;
  std::unique_ptr<TXmlDoc> H, L;
};

struct TWriteOptions {
  int Kind = 0;
  bool GenGuids = false;
  bool ZeroAsEmpty = false;
  double Total = 25000.5;
  QDate AccDate = QDate(2024, 4, 1);
};

std::unique_ptr<TWrittenPair> WritePair(const TRows& rows, const TWriteOptions& options);
std::unique_ptr<TWrittenPair> WritePair(TDtMdXML& xml, const TRows& rows, const TWriteOptions& options);

// The XSD of the H file of a registry kind.
const char* HXsd(int kind);
// The folders of the XSDs and of the expected files.
QString XsdDir();
QString GoldenDir();
// Every COMENT* text of a document parses as JSON; the texts that do not.
QStringList BadJson(const TXmlDoc& doc);
