/*
 * Stores an object pointer beside each list entry and turns ticks into comma lists of values and
 * back. Both list routines fetch the pointer through ItemObject and choose the text to compare or
 * collect by the object's dynamic type, so an object of another type, or none, neither matches an
 * entry nor yields a value.
 */
#include "CheckListBox.h"

#include "AppType.h"
#include "ConvText.h"
#include "Exceptions.h"
#include "VarUtils.h"

namespace {

constexpr int cObjectRole = Qt::UserRole + 1;

// The value text of an item's object for the comparisons; nullopt for an
// object of no value kind.
std::optional<QString> ValueText(const TObject* o) {
  if (auto* cd = dynamic_cast<const TCdVar*>(o))
    return VarIsNull(cd->Value) ? QStringLiteral("NULL") : VarToStr(cd->Value);
  if (auto* ov = dynamic_cast<const TObjVar*>(o)) return VarToStr(ov->Value);
  if (auto* it = dynamic_cast<const TChLstBxItm*>(o)) return QString::number(it->Id);
  return std::nullopt;
}

bool EntryMatches(const TObject* o, const QString& entry) {
  if (auto* it = dynamic_cast<const TChLstBxItm*>(o)) {
    const std::optional<int> id = StrToInt(entry);
    if (!id) throw EConvertError(NotIntMsg(entry));
    return *id == it->Id;
  }
  if (auto* cd = dynamic_cast<const TCdVar*>(o)) return VarToStr(cd->Value).trimmed() == entry;
  if (auto* ov = dynamic_cast<const TObjVar*>(o)) return VarToStr(ov->Value).trimmed() == entry;
  return false;
}

}  // namespace

int TCheckListBox::AddItem(const QString& text, TObject* object) {
  auto* it = new QListWidgetItem(text, this);
  it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
  it->setCheckState(Qt::Unchecked);
  // The pointer is kept as a plain integer, so the list does not delete the object; it must stay
  // alive while ItemObject's result is used.
  it->setData(cObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  return count() - 1;
}

QString TCheckListBox::ItemText(int index) const {
  // item() gives null for an index out of range, so the accessors here return an empty result and
  // SetChecked does nothing.
  const QListWidgetItem* it = item(index);
  return it ? it->text() : QString();
}

TObject* TCheckListBox::ItemObject(int index) const {
  const QListWidgetItem* it = item(index);
  return it ? reinterpret_cast<TObject*>(it->data(cObjectRole).value<quintptr>()) : nullptr;
}

bool TCheckListBox::Checked(int index) const {
  const QListWidgetItem* it = item(index);
  return it && it->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool checked) {
  if (QListWidgetItem* it = item(index)) it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TCheckListBox::CheckAll(bool checked) {
  for (int i = 0; i < count(); ++i) SetChecked(i, checked);
}

void CheckChLstBxItemsByCsv(TCheckListBox* box, const QString& ids) {
  if (!box || ids.isEmpty()) return;
  if (ids.trimmed() == QLatin1String("-1")) {
    box->CheckAll(true);
    return;
  }
  QStringList entries = ids.split(QLatin1Char(','));
  for (QString& e : entries) e = e.trimmed();
  // A non-integer entry throws as soon as a TChLstBxItm is compared with it; items ticked before
  // that stay ticked.
  for (int i = 0; i < box->Count(); ++i)
    for (const QString& e : entries)
      if (!e.isEmpty() && EntryMatches(box->ItemObject(i), e)) box->SetChecked(i, true);
}

QString GetChLstBxCheckedIds(TCheckListBox* box, bool forceList) {
  if (!box || box->Count() == 0) return QString();
  QStringList values;
  for (int i = 0; i < box->Count(); ++i)
    if (box->Checked(i))
      if (const std::optional<QString> v = ValueText(box->ItemObject(i))) values << *v;
  // With three items ticked and one of them without a value text, two values are fewer than three,
  // so the list is returned and not "-1".
  if (values.size() < box->Count() || forceList) return values.join(QStringLiteral(", "));
  return QStringLiteral("-1");
}
