#pragma once
// A check-list box: items with a text, a check mark and an item object
// (TCdVar, TObjVar or TChLstBxItm, owned by whoever filled the list), and
// the routines that tick items by a value list and collect the ticked ones.
#include <QListWidget>

class TObject;

class TCheckListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TCheckListBox(QWidget* parent = nullptr) : QListWidget(parent) {}
  int AddItem(const QString& text, TObject* object = nullptr);
  int Count() const { return count(); }
  QString ItemText(int index) const;
  TObject* ItemObject(int index) const;
  bool Checked(int index) const;
  void SetChecked(int index, bool checked);
  void CheckAll(bool checked);
  int ItemIndex() const { return currentRow(); }
  void SetItemIndex(int index) { setCurrentRow(index); }
};

// Ticks the items whose values are in the comma list ids ("-1" ticks all):
// the trimmed text of a TCdVar's or TObjVar's value, a TChLstBxItm's id
// (an entry that is no integer raises EConvertError). Never unticks.
void CheckChLstBxItemsByCsv(TCheckListBox* box, const QString& ids);
// The values of the ticked items joined with ", " ("NULL" for a TCdVar
// without a value), or "-1" when every item is ticked unless forceList;
// empty for an empty box.
QString GetChLstBxCheckedIds(TCheckListBox* box, bool forceList);
