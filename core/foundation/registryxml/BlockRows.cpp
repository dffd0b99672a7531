/*
 * Sorts the rows of a block dataset into parent-to-child lists in one pass and then answers
 * lookups by letter and link text. The constructor resolves the link columns, files each row
 * number under its letter and orders the services last. The lists hold row numbers of the
 * dataset's view, so that view must keep its order while the object is in use.
 */
#include "BlockRows.h"

#include "DataSet.h"
#include "VarUtils.h"

#include <QSet>
#include <algorithm>
#include <cstring>

namespace {

const char Letters[] = "ZSUDNIOLJ";

// strchr also matches the closing zero, hence the extra test of letter. 'Z' gives 0, 'U' 2 and 'J'
// 8.
int LetterSlot(char letter) {
  const char* p = std::strchr(Letters, letter);
  return p && letter ? int(p - Letters) : -1;
}

}  // namespace

QString TBlockRows::LinkText(const QVariant& v) {
  if (VarIsFloat(v)) {
    const double d = v.toDouble();
    // 12.0 becomes "12", so a link held in a float column matches the same link held as an
    // integer.
    if (d == double(qint64(d))) return QString::number(qint64(d));
  }
  return VarToStr(v).trimmed();
}

TBlockRows::TBlockRows(TDataSet* ds) : FDs(ds) {
  for (int i = 0; i < ds->FieldCount(); ++i) FFields[ds->Field(i)->FieldName().toUpper().toStdString()] = i;
  const int block = FieldIndex("BLOCK_CD"), idcase = FieldIndex("IDCASE"), slId = FieldIndex("SL_ID");
  const int idserv = FieldIndex("IDSERV"), onkusl = FieldIndex("ONKUSL_ID"), regnum = FieldIndex("REGNUM");
  // Called only to raise early when the column is missing.
  FieldIndex("REC_NMB");
  QSet<QString> seen;
  const int rows = ds->RecordCount();
  for (int r = 0; r < rows; ++r) {
    const QString cd = VarToStr(ds->RowValue(r, block)).trimmed().toUpper();
    const char letter = cd.size() == 1 ? char(cd[0].toLatin1()) : 0;
    auto link = [&](int f) { return LinkText(ds->RowValue(r, f)); };
    switch (letter) {
      case 'Z': {
        const QString id = link(idcase);
        if (!seen.contains(id)) {
          seen.insert(id);
          FCaseIds.push_back(id);
        }
        Add('Z', id, r);
        break;
      }
      case 'S': ++FCountS; Add('S', link(idcase), r); break;
      case 'U': case 'D': case 'N': case 'O': Add(letter, link(slId), r); break;
      case 'I': Add('I', Key(link(slId), link(idserv)), r); break;
      case 'L': Add('L', Key(link(slId), link(onkusl)), r); break;
      case 'J': Add('J', Key(link(slId), link(onkusl), link(regnum)), r); break;
      default: break;
    }
  }
  SortServices();
}

int TBlockRows::Find(const char* field) const {
  const auto known = FByText.find(field);
  if (known != FByText.end()) return known->second;
  const auto it = FFields.find(field);
  // A miss is remembered as -1 too.
  return FByText.emplace(field, it == FFields.end() ? -1 : it->second).first->second;
}

int TBlockRows::FieldIndex(const char* field) const {
  const int i = Find(field);
  if (i < 0) FDs->FieldByName(QString::fromLatin1(field));  // raises naming the field
  return i;
}

QVariant TBlockRows::Value(int row, const char* field) const { return FDs->RowValue(row, FieldIndex(field)); }

void TBlockRows::Add(char letter, const QString& key, int row) { FChildren[LetterSlot(letter)][key].push_back(row); }

void TBlockRows::SortServices() {
  const int recNmb = FieldIndex("REC_NMB");
  for (auto it = FChildren[LetterSlot('U')].begin(); it != FChildren[LetterSlot('U')].end(); ++it)
    std::stable_sort(it->begin(), it->end(), [&](int a, int b) {
      // A REC_NMB that is no number counts as 0; equal numbers keep source order.
      return VarToIntDef(FDs->RowValue(a, recNmb), 0) < VarToIntDef(FDs->RowValue(b, recNmb), 0);
    });
}

const std::vector<int>& TBlockRows::Children(char letter, const QString& key) const {
  const auto& map = FChildren[LetterSlot(letter)];
  const auto it = map.constFind(key);
  // The shared empty list lets callers loop without a test.
  return it == map.constEnd() ? FNone : *it;
}
