#pragma once
// The reader of the fund's identification protocol (root SM_LIST): one
// TPrsIdentQryRec per SM with its TPrsIdentAnswRec per SMA. The whole file is
// read first (a missing or non-numeric CODEREM fails the read), then the rows
// are posted into the query and answer tables of TDtMdXML. Every text is cut
// to the size of its field; a date that does not read is stored as Null.
//
// Also the placeholder policy of a query row of a patient without a policy,
// which the query writer puts in and the identification window recognises.
#include "XMLDocument.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TDataSet;

// The placeholder policy: type 1, series and number "0000", insurer code
// the main region followed by "000" ("72000" for region 72).
struct TPrsIdentPolicy {
  int VPolis;
  QString SPolis;
  QString NPolis;
  QString Smo;
};
TPrsIdentPolicy PrsIdentNoPolicy(const QString& rgnCdMain);
// Whether an SMO of a query row is the placeholder insurer of the region.
bool PrsIdentIsNoPolicySmo(const QString& smo, const QString& rgnCdMain);

// How the dates of a protocol are written: index 0 "yyyy-mm-dd", 1 "dd.mm.yyyy".
struct TPrsIdentFormat {
  QString DateFormat = QStringLiteral("yyyy-MM-dd");
  // Null when the text is not a date of the format.
  QVariant ReadDate(const QString& text) const;
};

class TRecBase {
public:
  virtual ~TRecBase() = default;
  virtual void PostToDataSet() = 0;
  virtual void LoadFromXml(const TXmlNode* node) = 0;
};

class TDataSetBase {
public:
  virtual ~TDataSetBase() = default;
  // One AddItem for every child element, in document order.
  void LoadFromXml(const TXmlNode* node);
  // PostItem for every element; an escaping exception is shown and ends the loop.
  void PostAll();
  int Count() const { return int(FItems.size()); }

protected:
  virtual void AddItem(const TXmlNode* node) = 0;
  virtual void PostItem(int index) { FItems.at(size_t(index))->PostToDataSet(); }
  virtual void FreeItem(int index) { FItems.at(size_t(index)).reset(); }
  std::vector<std::unique_ptr<TRecBase>> FItems;
};

// What a row and its answers post into.
struct TPrsIdentTarget {
  TDataSet* Qry = nullptr;
  TDataSet* Answ = nullptr;
  QStringList* ErrLst = nullptr;
  TPrsIdentFormat Format;
};

class TPrsIdentAnswRec : public TRecBase {
public:
  TPrsIdentAnswRec(const TPrsIdentTarget& target, const QString& idPac) : ID_PAC(idPac), FTarget(target) {}
  void LoadFromXml(const TXmlNode* node) override;
  void PostToDataSet() override;

  QString ID_PAC;
  QVariant EXTNR, FAM, IM, OT, W, DR, DBEG, DEND, VPOLIS, SPOLIS, NPOLIS, SMO, SMO_OGRN, SMO_OK;
  int CODEREM = 0;
  QString REM;
  QString DateError;  // the error-list line of a DR that did not read

private:
  TPrsIdentTarget FTarget;
};

class TPrsIdentAnswSet : public TDataSetBase {
public:
  TPrsIdentAnswSet(const TPrsIdentTarget& target, const QString& idPac) : FTarget(target), FIdPac(idPac) {}
  TPrsIdentAnswRec* Item(int i) const { return static_cast<TPrsIdentAnswRec*>(FItems.at(size_t(i)).get()); }

protected:
  void AddItem(const TXmlNode* node) override;

private:
  TPrsIdentTarget FTarget;
  QString FIdPac;
};

class TPrsIdentQryRec : public TRecBase {
public:
  explicit TPrsIdentQryRec(const TPrsIdentTarget& target) : FTarget(target) {}
  void LoadFromXml(const TXmlNode* node) override;
  void PostToDataSet() override;
  const TPrsIdentAnswSet* Answers() const { return FAnsw.get(); }

  QString ID_PAC, FAM, IM;
  QVariant OT, DR, DATA_USL, VPOLIS;
  QString Sex;  // "М" or "Ж"
  QString SPOLIS, NPOLIS, SMO, SMO_OGRN, SMO_OK, DOCTYPE, DOCSER, DOCNUM, SNILS;

private:
  void Post();
  TPrsIdentTarget FTarget;
  std::unique_ptr<TPrsIdentAnswSet> FAnsw;
};

class TPrsIdentQrySet : public TDataSetBase {
public:
  void SetQryDataSet(TDataSet* ds) { FTarget.Qry = ds; }
  void SetAnswDataSet(TDataSet* ds) { FTarget.Answ = ds; }
  void SetErrLst(QStringList* list) { FTarget.ErrLst = list; }
  void SetFormatSettings(const TPrsIdentFormat& format) { FTarget.Format = format; }
  TPrsIdentQryRec* Item(int i) const { return static_cast<TPrsIdentQryRec*>(FItems.at(size_t(i)).get()); }

protected:
  void AddItem(const TXmlNode* node) override;

private:
  TPrsIdentTarget FTarget;
};
