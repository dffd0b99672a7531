#pragma once
// The rows a report prints: a small interface that every data link of a
// report reads through, so that any dataset (queries, memory tables) or a
// plain counted range can feed a band. Preparing a report moves the source
// but always puts it back where it was (bookmark / restore).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class TRepRowSource {
public:
  virtual ~TRepRowSource() = default;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  // 0-based number of the current row.
  virtual int RecNo() const = 0;
  virtual bool HasField(const QString& name) const = 0;
  // Value of a field of the current row; Null as VarNull().
  virtual QVariant FieldValue(const QString& name) const = 0;
  virtual QStringList FieldNames() const = 0;
  // An opaque position and its restore.
  virtual int Bookmark() const = 0;
  virtual void Restore(int bookmark) = 0;
};

// A range of Count rows without fields, as the message log uses: the report
// asks for the values of each row through its value callback and reads the
// row number from RecNo.
class TRepUserRows : public TRepRowSource {
public:
  explicit TRepUserRows(int count = 0) : FCount(count) {}
  void SetRangeEndCount(int count) { FCount = count < 0 ? 0 : count; FRecNo = 0; }
  int Count() const { return FCount; }
  void First() override { FRecNo = 0; }
  void Next() override { if (FRecNo < FCount) ++FRecNo; }
  bool Eof() const override { return FRecNo >= FCount; }
  int RecNo() const override { return FRecNo; }
  bool HasField(const QString&) const override { return false; }
  QVariant FieldValue(const QString&) const override { return QVariant(); }
  QStringList FieldNames() const override { return {}; }
  int Bookmark() const override { return FRecNo; }
  void Restore(int bookmark) override { FRecNo = bookmark; }

private:
  int FCount;
  int FRecNo = 0;
};
