#pragma once
// A small string list whose items may carry an object: the pick lists,
// combo-box items and fixed lists of the system. Items keep their order;
// an owning list frees its objects when they are deleted or cleared.
#include <QString>
#include <vector>

// Base of every object hung on a list item or a tree node.
class TObject {
public:
  virtual ~TObject() = default;
};

class TStringList {
public:
  explicit TStringList(bool ownsObjects = false) : FOwnsObjects(ownsObjects) {}
  ~TStringList();
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;

  // When set, Delete, Clear and the destructor free the items' objects.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }

  // Both return the index of the new item.
  int Add(const QString& text) { return AddObject(text, nullptr); }
  int AddObject(const QString& text, TObject* object);

  int Count() const { return static_cast<int>(FItems.size()); }
  // Item access; an index outside the list raises Exception
  // "List index out of bounds (%d)".
  const QString& Strings(int index) const;
  TObject* Objects(int index) const;
  void SetStrings(int index, const QString& text);
  // Puts another object on the item; the old one is not freed.
  void SetObjects(int index, TObject* object);

  // First item with this text (compared without regard to case), or -1.
  int IndexOf(const QString& text) const;
  // First item whose object satisfies pred (called with a TObject*, which
  // may be null), or -1.
  template <class Pred>
  int IndexOfObject(Pred pred) const {
    for (int i = 0; i < Count(); ++i)
      if (pred(FItems[i].Object)) return i;
    return -1;
  }

  void Delete(int index);
  void Clear();

private:
  struct TItem {
    QString Text;
    TObject* Object;
  };
  void CheckIndex(int index) const;
  void FreeObject(TItem& item);

  std::vector<TItem> FItems;
  bool FOwnsObjects;
};

// Frees the objects of the list's items and leaves the items without one
// (the list's own objects, whatever OwnsObjects says).
void StringsFreeObjects(TStringList& list);
