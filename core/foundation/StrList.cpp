/*
 * Stores texts paired with raw object pointers, and routes every removal through FreeObject, where
 * the ownership flag decides whether the object is deleted. Indexed access goes through CheckIndex
 * first, as the vector's own operator checks nothing.
 */
#include "StrList.h"

#include "Exceptions.h"

TStringList::~TStringList() { Clear(); }

int TStringList::AddObject(const QString& text, TObject* object) {
  FItems.push_back(TItem{text, object});
  return Count() - 1;
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw Exception(QStringLiteral("Индекс списка вне допустимого диапазона (%1)").arg(index));
}

const QString& TStringList::Strings(int index) const {
  CheckIndex(index);
  return FItems[index].Text;
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return FItems[index].Object;
}

void TStringList::SetStrings(int index, const QString& text) {
  CheckIndex(index);
  FItems[index].Text = text;
}

int TStringList::IndexOf(const QString& text) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[i].Text.compare(text, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TStringList::SetObjects(int index, TObject* object) {
  CheckIndex(index);
  FItems[index].Object = object;
}

void TStringList::FreeObject(TItem& item) {
  if (FOwnsObjects) delete item.Object;
  item.Object = nullptr;
}

// The object must be freed before the erase, which drops the only pointer the list has to it.
// Later items move down by one index.
void TStringList::Delete(int index) {
  CheckIndex(index);
  FreeObject(FItems[index]);
  FItems.erase(FItems.begin() + index);
}

void TStringList::Clear() {
  for (TItem& item : FItems) FreeObject(item);
  FItems.clear();
}

void StringsFreeObjects(TStringList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    delete list.Objects(i);
    // Clearing the pointer keeps an owning list from deleting the same object again in Clear or
    // its destructor.
    list.SetObjects(i, nullptr);
  }
}
