/*
 * Fills combo boxes, check lists and string lists from SQL queries or open datasets, selects and
 * reads back their values, builds description texts for dataset fields and runs several lookups. A
 * list item is a text plus, as a rule, a heap object carrying its value; a combo box keeps that
 * pointer as item data, so boxes and string lists pass the same objects around and ObjectValue
 * reads the value out. The fillers choose SQL, columns and leading item, while FillByQuery and
 * FillByDataSet do the reading. A caller's query is closed before its SQL is replaced and again
 * after reading. Functions that catch an exception report it and return false or an empty result.
 */
#include "AppProcList.h"

#include "AppHandlers.h"
#include "AppType.h"
#include "CheckListBox.h"
#include "DTools2Err.h"
#include "DTools2Sql.h"
#include "DTools2Text.h"
#include "DataSet.h"
#include "Exceptions.h"
#include "IBQuery.h"
#include "StrList.h"
#include "UnDrugGrp.h"
#include "UnVisGl.h"
#include "VarUtils.h"

#include <QComboBox>
#include <initializer_list>

// ---- combo-box items ---------------------------------------------------------

void CmbBxAddItem(QComboBox* box, const QString& text, TObject* object) {
  // The pointer is stored as a plain number, so the box knows nothing of the object and does not
  // delete it when the item is removed. A null object is stored as 0 and comes back as null.
  box->addItem(text, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
}

// An index outside the box, or an item added without data, gives an invalid variant, which
// converts to 0 and so to a null pointer. Callers must be ready for null.
TObject* CmbBxItemObject(const QComboBox* box, int index) {
  return reinterpret_cast<TObject*>(box->itemData(index).value<quintptr>());
}

// The objects have to go before clear, because the item data holds the pointers through which they
// are reached here. Deleting null is harmless, so items without an object need no test. Pointers
// to these objects kept elsewhere are dangling afterwards.
void CmbBxFreeObjects(QComboBox* box) {
  for (int i = 0; i < box->count(); ++i) delete CmbBxItemObject(box, i);
  box->clear();
}

namespace {

// The leading item of a filler.
enum class TEmpty {
  None,
  BlankNull,      // " ", Null
  BlankMinus1,    // " ", -1
  EmptyNull,      // "", Null
  BlankEmptyStr,  // " ", empty text
  EmptyNoObject   // "", no object
};

// The kind of leading item decides what a caller reads back when the user leaves the choice blank:
// Null, -1, empty text or no object at all. The text is a single space in the Blank kinds and
// empty in the others.
void AddEmptyItem(TStringList& items, TEmpty empty) {
  switch (empty) {
    case TEmpty::None: break;
    case TEmpty::BlankNull: items.AddObject(QStringLiteral(" "), new TCdVar(VarNull())); break;
    case TEmpty::BlankMinus1: items.AddObject(QStringLiteral(" "), new TCdVar(-1)); break;
    case TEmpty::EmptyNull: items.AddObject(QString(), new TCdVar(VarNull())); break;
    case TEmpty::BlankEmptyStr: items.AddObject(QStringLiteral(" "), new TCdVar(QString())); break;
    case TEmpty::EmptyNoObject: items.Add(QString()); break;
  }
}

// Frees the objects of the items, then clears the list.
void FreeAndClear(TStringList& items) {
  // Objects are deleted by hand only when the list does not own them; for an owning list they are
  // left to the list, so that none is deleted twice.
  if (!items.OwnsObjects())
    for (int i = 0; i < items.Count(); ++i) delete items.Objects(i);
  items.Clear();
}

// How the rows of a source become items.
struct TRowSpec {
  // An initializer_list only refers to its array of column numbers. The specs below are written
  // inside the call that uses them, so the array lives until that call returns; a copy of the spec
  // kept for later would refer to a dead array.
  std::initializer_list<int> TextCols;  // joined with ", "
  int ValueCol;                         // -1: no object
  // Makes the object hold the value as a string whatever the column type is, so that it is of the
  // same kind as an empty text leading item.
  bool ValueAsText = false;
  bool TrimText = false;
};

// Works on the dataset's own cursor: it starts from the first row wherever the cursor stood and
// leaves it at the end, so a caller that shares the dataset loses its current row. With columns
// {1, 2} holding "05" and "Driver" the text is "05, Driver".
void AddRows(TStringList& items, TDataSet* ds, const TRowSpec& spec) {
  for (ds->First(); !ds->Eof(); ds->Next()) {
    QStringList parts;
    for (int c : spec.TextCols) parts << VarToStr(ds->Field(c)->Value());
    QString text = parts.join(QStringLiteral(", "));
    if (spec.TrimText) text = text.trimmed();
    // A negative value column means that the text itself is the value. SelectCmbBxItem then
    // compares texts for such items.
    if (spec.ValueCol < 0) {
      items.Add(text);
      continue;
    }
    const QVariant v = ds->Field(spec.ValueCol)->Value();
    // A new object is made for each row; it belongs to whoever ends up with the item, which may be
    // a box after the list itself is gone.
    items.AddObject(text, new TCdVar(spec.ValueAsText ? QVariant(VarToStr(v)) : v));
  }
}

// Empties the list, adds the leading item and the rows of sql.
bool FillByQuery(TStringList& items, TIBQuery* q, const QString& sql, bool frees, TEmpty empty, const TRowSpec& spec) {
  try {
    // With frees set, the objects of the old items are deleted before the list is emptied;
    // otherwise the list is just cleared. Pass true only when nothing else still uses those
    // objects.
    frees ? FreeAndClear(items) : items.Clear();
    AddEmptyItem(items, empty);
    q->Close();
    q->SetSQL(sql);
    q->Open();
    AddRows(items, q, spec);
    q->Close();
    return true;
  } catch (const std::exception& e) {
    // Closing first leaves the query ready for its next user before the error is reported. The
    // list keeps the leading item and the rows read up to the failure.
    q->Close();
    AppHandleException(nullptr, e);
    return false;
  }
}

// The same for an open dataset (read only when it is open).
bool FillByDataSet(TStringList& items, TDataSet* ds, bool frees, TEmpty empty, const TRowSpec& spec) {
  try {
    frees ? FreeAndClear(items) : items.Clear();
    AddEmptyItem(items, empty);
    // A closed dataset is not an error: the list then has the leading item at most, and the result
    // is still true.
    if (ds->Active()) AddRows(items, ds, spec);
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

TEmpty If(bool addEmpty, TEmpty empty) { return addEmpty ? empty : TEmpty::None; }

// Fills the box through a string list holding the box's current items, so
// that a filler that frees old objects frees those of the box.
template <class Filler, class Source>
bool FillBoxItems(QComboBox* box, Filler filler, Source source, bool addEmpty) {
  // The list must not own its objects: the same pointers go back into the box, which outlives this
  // local list.
  TStringList items;
  for (int i = 0; i < box->count(); ++i) items.AddObject(box->itemText(i), CmbBxItemObject(box, i));
  // Cleared only after the pointers have been copied to the list, and without deleting the
  // objects, since the filler decides what happens to them.
  box->clear();
  const bool ok = filler(items, source, addEmpty);
  // Runs after a failed filler too, so whatever the list holds by then returns to the box and its
  // objects stay reachable.
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
  return ok;
}

// Clears the box, adds the leading item and the rows, selects value.
bool FillCmbBx(QComboBox* box, TIBQuery* q, const QString& sql, TEmpty empty, const TRowSpec& spec,
               const QVariant& value) {
  TStringList items;
  box->clear();
  const bool ok = FillByQuery(items, q, sql, false, empty, spec);
  for (int i = 0; i < items.Count(); ++i) CmbBxAddItem(box, items.Strings(i), items.Objects(i));
  // The value is looked up only after a complete fill; after a failure the box shows just the
  // items read so far.
  if (ok) SelectCmbBxItem(box, value);
  return ok;
}

QString Txt(const QVariant& v) { return VarToStr(v); }

}  // namespace

// The value of a list object as a Variant: TCdVar, TObjVar, TVisGl and
// TDrugGrp (their ids); unassigned for other objects.
QVariant ObjectValue(const TObject* obj) {
  // Casting a null pointer gives null, so a null obj passes through the tests and ends in the
  // unassigned result. Callers tell "no value" by isValid, and a new item class has to be added
  // here before its values can be matched.
  if (auto cd = dynamic_cast<const TCdVar*>(obj)) return cd->Value;
  if (auto ov = dynamic_cast<const TObjVar*>(obj)) return ov->Value;
  if (auto vg = dynamic_cast<const TVisGl*>(obj)) return vg->Id();
  if (auto dg = dynamic_cast<const TDrugGrp*>(obj)) return dg->Id();
  return QVariant();
}

// ---- fillers -----------------------------------------------------------------

bool FillScStCmbBx(QComboBox* box, TIBQuery* query, const QVariant& value) {
  // The id in column 0 is the value, and the code and name in columns 1 and 2 form the text; the
  // other fillers describe their rows in the same way.
  return FillCmbBx(box, query, QStringLiteral("SELECT SCST_ID, SCST_CD, SCST_NAME FROM SOCST ORDER BY SCST_CD"), TEmpty::BlankNull,
                   {{1, 2}, 0},
                   value);
}

bool FillJobCmbBx(QComboBox* box, TIBQuery* query, const QVariant& value, int branch) {
  // A branch other than 0 or 1 applies no filter. The trailing space of each condition matters,
  // because ORDER BY follows the marker directly in the statement.
  const QString where = branch == 0   ? QStringLiteral("WHERE JOB_BRANCH = 0 ")
                        : branch == 1 ? QStringLiteral("WHERE JOB_BRANCH = 1 ")
                                      : QString();
  return FillCmbBx(box, query, QStringLiteral("SELECT JOB_ID, JOB_CD, JOB_NAME FROM JOB %1ORDER BY JOB_CD").arg(where),
                   TEmpty::BlankNull, {{1, 2}, 0}, value);
}

bool FillUchCmbBx(QComboBox* box, TIBQuery* query, const QVariant& value) {
  // The code in column 0 serves both as the value and as the first part of the text. The leading
  // item carries -1, not Null.
  return FillCmbBx(box, query, QStringLiteral("SELECT UCH_CD, UCH_NAME FROM UCH ORDER BY UCH_CD"), TEmpty::BlankMinus1,
                   {{0, 1}, 0}, value);
}

bool FillInsCmpLst(TStringList& items, TIBQuery* query) {
  return FillByQuery(items, query,
                     QStringLiteral("SELECT INSC_CD, RGN_CD, INSC_CDE, INSC_NAME FROM INSCOMP ORDER BY RGN_CD, INSC_CDE"), false,
                     TEmpty::BlankMinus1, {{1, 2, 3}, 0});
}

bool FillRgnLst(TStringList& items, TIBQuery* query, bool addEmpty) {
  // The text is joined in SQL because its parts are separated differently: a comma after the code,
  // a space before the last part. In SQL a Null in one part makes the whole text Null. The code is
  // kept as a string, like the empty text of the leading item.
  return FillByQuery(items, query,
                     QStringLiteral("SELECT RGN_CD, RGN_CD || ', ' || RGN_NAME || ' ' || RGN_SOCR FROM REGION ORDER BY RGN_CD"),
                     false, If(addEmpty, TEmpty::BlankEmptyStr), {{1}, 0, true});
}

bool FillPodrLstByLpu(int lpuId, TStringList& items, TIBQuery* query, bool addEmpty) {
  // -1 takes the units of all institutions, but still leaves out those whose LPU_ID is Null.
  const QString cond = lpuId == -1 ? QStringLiteral("IS NOT NULL") : QStringLiteral("= %1").arg(lpuId);
  return FillByQuery(
      items, query,
      QStringLiteral("SELECT PODR_ID, PODR_CD_JOIN, PODR_NAME_JOIN FROM PODR WHERE (LPU_ID %1) ORDER BY PODR_CD_JOIN").arg(cond),
      true, If(addEmpty, TEmpty::BlankMinus1), {{1, 2}, 0});
}

bool FillCategJobLst(TStringList& items, TIBQuery* query, bool addEmpty) {
  return FillByQuery(items, query,
                     QStringLiteral("SELECT CTGJB_ID, CTGJB_CD_JOIN, CTGJB_NAME_JOIN FROM CATEGJOB ORDER BY CTGJB_CD_JOIN"), true,
                     If(addEmpty, TEmpty::BlankMinus1), {{1, 2}, 0});
}

bool FillTypePayLst(TStringList& items, TIBQuery* query, bool addEmpty) {
  return FillByQuery(items, query, QStringLiteral("SELECT TPP_CD, TPP_NAME FROM TYPEPAY ORDER BY TPP_CD"), false,
                     If(addEmpty, TEmpty::BlankMinus1), {{0, 1}, 0});
}

bool FillGrpZdLst(TStringList& items, TIBQuery* query, bool addEmpty) {
  return FillByQuery(items, query, QStringLiteral("SELECT GRPZD_ID, GRPZD_NAME FROM GRPZD ORDER BY GRPZD_ID"), false,
                     If(addEmpty, TEmpty::BlankMinus1), {{0, 1}, 0});
}

bool FillDocumLst(TStringList& items, TIBQuery* query, bool addEmpty) {
  return FillByQuery(items, query, QStringLiteral("SELECT DCM_ID, DCM_NAME FROM DOCUM ORDER BY DCM_ID"), false,
                     If(addEmpty, TEmpty::BlankMinus1), {{0, 1}, 0});
}

bool FillDsCharLst(TStringList& items, TIBQuery* query, bool addEmpty) {
  return FillByQuery(items, query, QStringLiteral("SELECT DSCH_CD, DSCH_NAME FROM DSCHAR ORDER BY DSCH_CD"), true,
                     If(addEmpty, TEmpty::BlankMinus1), {{0, 1}, 0});
}

bool FillRsltObrLst(TStringList& items, TIBQuery* query, bool addEmpty) {
  return FillByQuery(items, query, QStringLiteral("SELECT RSLTOBR_ID, RSLTOBR_NAME FROM RSLTOBR ORDER BY RSLTOBR_ID"), true,
                     If(addEmpty, TEmpty::BlankMinus1), {{0, 1}, 0});
}

bool FillIshodZabLst(TStringList& items, TIBQuery* query, bool addEmpty) {
  return FillByQuery(items, query, QStringLiteral("SELECT ISHDZAB_ID, ISHDZAB_NAME FROM ISHODZAB ORDER BY ISHDZAB_ID"), true,
                     If(addEmpty, TEmpty::BlankMinus1), {{0, 1}, 0});
}

bool FillSuffixLst(TStringList& items, TIBQuery* query, bool addEmpty) {
  // These items have no object, so SelectCmbBxItem finds them by text. Trimming removes the
  // padding of a fixed width column, which would otherwise make the comparison fail.
  return FillByQuery(items, query, QStringLiteral("SELECT SUFF_CD FROM SUFFIX ORDER BY SUFF_CD"), false,
                     If(addEmpty, TEmpty::EmptyNoObject), {{0}, -1, false, true});
}

bool FillAddrFmtLst(TStringList& items, TDataSet* dataSet, bool addEmpty) {
  return FillByDataSet(items, dataSet, false, If(addEmpty, TEmpty::BlankMinus1), {{0, 1}, 0});
}

bool FillUslTpLst(TStringList& items, TDataSet* dataSet, bool addEmpty) {
  // Shows the name alone; the id in column 0 is carried by the object but does not appear in the
  // text.
  return FillByDataSet(items, dataSet, false, If(addEmpty, TEmpty::BlankNull), {{1}, 0});
}

bool FillUchLst(TStringList& items, TDataSet* dataSet, bool addEmpty) {
  return FillByDataSet(items, dataSet, false, If(addEmpty, TEmpty::EmptyNull), {{0, 1}, 0});
}

// The id and name tables of the lookup module: "id, name" with the id.
static bool FillIdNameLst(TStringList& items, TDataSet* dataSet, bool addEmpty) {
  // The dataset must have the id in column 0 and the name in column 1, since columns are taken by
  // position. The objects of the old items are deleted, so they must not be in use elsewhere.
  return FillByDataSet(items, dataSet, true, If(addEmpty, TEmpty::BlankNull), {{0, 1}, 0});
}
bool FillInfectPathLst(TStringList& items, TDataSet* dataSet, bool addEmpty) { return FillIdNameLst(items, dataSet, addEmpty); }
bool FillInfectSpecifLst(TStringList& items, TDataSet* dataSet, bool addEmpty) {
  return FillIdNameLst(items, dataSet, addEmpty);
}
bool FillMedViewTpLst(TStringList& items, TDataSet* dataSet, bool addEmpty) { return FillIdNameLst(items, dataSet, addEmpty); }
bool FillPersCategLst(TStringList& items, TDataSet* dataSet, bool addEmpty) { return FillIdNameLst(items, dataSet, addEmpty); }
bool FillPregncyTimeLst(TStringList& items, TDataSet* dataSet, bool addEmpty) {
  return FillIdNameLst(items, dataSet, addEmpty);
}

bool FillUslPriceTpLst(TStringList& items, bool addEmpty) {
  try {
    FreeAndClear(items);
    AddEmptyItem(items, If(addEmpty, TEmpty::BlankNull));
    // The global list may still be null, in which case only the leading item is added.
    for (int i = 0; UslPriceTpLst && i < UslPriceTpLst->Count(); ++i) {
      // The cast is unchecked: each object in UslPriceTpLst has to be a TUslPriceTp. An entry with
      // Id 3 and the string "Base" becomes "3, Base" and carries 3.
      const int id = static_cast<const TUslPriceTp*>(UslPriceTpLst->Objects(i))->Id;
      items.AddObject(QStringLiteral("%1, %2").arg(id).arg(UslPriceTpLst->Strings(i)), new TCdVar(id));
    }
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

bool FillAddrKindLst(TStringList& items) {
  try {
    items.Clear();
    // The values are held by TObjVar instead of TCdVar; ObjectValue and GetCmbBxItemId read both.
    items.AddObject(QStringLiteral("По месту регистрации"), new TObjVar(0));
    items.AddObject(QStringLiteral("По месту жительства"), new TObjVar(1));
    return true;
  } catch (const std::exception& e) {
    ShowExceptionMsg(nullptr, &e, QString());
    return false;
  }
}

bool FillEPMRIndTpLst(TStringList& items) {
  try {
    FreeAndClear(items);
    items.AddObject(QStringLiteral("Число"), new TObjVar(0));
    items.AddObject(QStringLiteral("Текст"), new TObjVar(1));
    items.AddObject(QStringLiteral("Число + Текст"), new TObjVar(2));
    return true;
  } catch (const std::exception& e) {
    AppHandleException(nullptr, e);
    return false;
  }
}

// ---- selection and check-list helpers ---------------------------------------

void SelectCmbBxItem(QComboBox* box, const QVariant& value) {
  // An empty box has no item to fall back on, so the selection is cleared.
  if (box->count() == 0) {
    box->setCurrentIndex(-1);
    return;
  }
  // The first item is the fallback for a Null value and for a value that is not found. With a
  // leading item this shows as blank; without one the first real row is selected, so a missing
  // value can't be told from that row afterwards.
  box->setCurrentIndex(0);
  // A Null value matches nothing in the loop, not even an item whose object holds Null, and
  // therefore stays on the first item.
  const bool isNull = VarIsClear(value);
  for (int i = 0; i < box->count(); ++i) {
    const TObject* obj = CmbBxItemObject(box, i);
    bool match = false;
    if (!obj)
      match = !isNull && box->itemText(i) == VarToStr(value);
    else if (!isNull) {
      const QVariant v = ObjectValue(obj);
      // The validity test keeps objects of classes that ObjectValue does not know from being
      // compared. The first match wins, so of two items with the same value the upper one is
      // selected.
      match = v.isValid() && VarSame(v, value);
    }
    if (match) {
      box->setCurrentIndex(i);
      return;
    }
  }
}

// Returns -1 for no selection, for an item without an object, for an object of another class and
// for a value that is not a number. This is the same number that the leading items with -1 carry,
// so a caller can't tell these cases apart.
int GetCmbBxItemId(const QComboBox* box) {
  const int i = box->currentIndex();
  if (i < 0) return -1;
  const TObject* obj = CmbBxItemObject(box, i);
  if (auto vg = dynamic_cast<const TVisGl*>(obj)) return vg->Id();
  if (dynamic_cast<const TCdVar*>(obj) || dynamic_cast<const TObjVar*>(obj))
    return static_cast<int>(VarToIntDef(ObjectValue(obj), -1));
  return -1;
}

// Only sets checks and does not remove them, so items checked earlier stay checked. A null list
// changes nothing.
void CheckChLstBxItemsByLst(TCheckListBox* box, const TStringList* ids) {
  if (!ids) return;
  for (int i = 0; i < box->Count(); ++i) {
    const TObject* obj = box->ItemObject(i);
    // Items whose object is neither of these two classes are passed over, even when the list
    // contains "-1".
    if (!dynamic_cast<const TCdVar*>(obj) && !dynamic_cast<const TObjVar*>(obj)) continue;
    const QString value = VarToStr(ObjectValue(obj)).trimmed();
    for (int j = 0; j < ids->Count(); ++j) {
      const QString id = ids->Strings(j).trimmed();
      // "-1" anywhere in the list stands for every value. With ids "3" and "5" the item holding 5
      // is checked at the second id; with "-1" each item that gets this far is checked. Both sides
      // are trimmed, so padding does not matter.
      if (id == QLatin1String("-1") || id == value) {
        box->SetChecked(i, true);
        break;
      }
    }
  }
}

// Appends to the list without emptying it, so a caller that wants just the current checks passes
// an empty list. A TCdVar with Null is written as the word NULL, and a checked item whose object
// gives no value adds nothing.
void GetChLstBxCheckedLst(TCheckListBox* box, TStringList& list) {
  for (int i = 0; i < box->Count(); ++i) {
    if (!box->Checked(i)) continue;
    const TObject* obj = box->ItemObject(i);
    if (auto cd = dynamic_cast<const TCdVar*>(obj))
      list.Add(VarIsClear(cd->Value) ? QStringLiteral("NULL") : VarToStr(cd->Value));
    else if (auto it = dynamic_cast<const TChLstBxItm*>(obj))
      list.Add(QString::number(it->Id));
    else if (obj && ObjectValue(obj).isValid())
      list.Add(VarToStr(ObjectValue(obj)));
  }
}

bool FillCmbBxBy(TQryFiller filler, QComboBox* box, TIBQuery* query, bool addEmpty, const QVariant& value) {
  // After a failure no selection is made, and the box keeps what the filler left in the list.
  if (!FillBoxItems(box, filler, query, addEmpty)) return false;
  SelectCmbBxItem(box, value);
  return true;
}

bool FillCmbBxByCds(TCdsFiller filler, QComboBox* box, TDataSet* dataSet, bool addEmpty, const QVariant& value) {
  if (!FillBoxItems(box, filler, dataSet, addEmpty)) return false;
  SelectCmbBxItem(box, value);
  return true;
}

bool FillChLstBxBy(TCdsFiller filler, TCheckListBox* box, TDataSet* dataSet, const TStringList* ids) {
  TStringList items;
  // The items travel through a list as in FillBoxItems, so a filler that deletes old objects gets
  // those of the box. The items are added anew, and their checks are set from ids alone.
  for (int i = 0; i < box->Count(); ++i) items.AddObject(box->ItemText(i), box->ItemObject(i));
  box->clear();
  // The filler is asked for no leading item, since a blank line has no meaning among check boxes.
  const bool ok = filler(items, dataSet, false);
  for (int i = 0; i < items.Count(); ++i) box->AddItem(items.Strings(i), items.Objects(i));
  if (ok) CheckChLstBxItemsByLst(box, ids);
  return ok;
}

// ---- description procedures -------------------------------------------------

// The pieces whose value is not Null, each in its own format.
static QString JoinPieces(std::initializer_list<std::pair<const char*, QVariant>> pieces) {
  // Each format brings its own separators, so a missing piece takes them away with it. Region 50,
  // a Null code and the name "Clinic" give "Рег: 50," and " Clinic", joined as "Рег: 50, Clinic".
  QString out;
  for (const auto& [fmt, v] : pieces)
    if (!VarIsClear(v)) out += QString::fromUtf8(fmt).arg(VarToStr(v));
  return out;
}

void SetLpuDescrField(TDataSet* dataSet, const QVariant& rgnCd, const QVariant& lpuCd, const QVariant& lpuName) {
  QString text;
  GetLpuDescr(rgnCd, lpuCd, lpuName, text);
  dataSet->FieldByName(QStringLiteral("C_LPU_DESCR"))->SetAsString(text);
}

void GetLpuDescr(const QVariant& rgnCd, const QVariant& lpuCd, const QVariant& lpuName, QString& text) {
  text = JoinPieces({{"Рег: %1,", rgnCd}, {" Код: %1,", lpuCd}, {" %1", lpuName}});
}

void SetRgnDescrField(TDataSet* dataSet, const QVariant& rgnName, const QVariant& rgnSocr) {
  dataSet->FieldByName(QStringLiteral("C_RGN_DESCR"))->SetAsString(QStringLiteral("%1 %2").arg(Txt(rgnName), Txt(rgnSocr)));
}

void SetPrsDirDescrField(TDataSet* dataSet) {
  // Without a referral the description field is not written at all, so it keeps the value it had.
  if (dataSet->FieldByName(QStringLiteral("PRSDIR_CD"))->IsNull()) return;
  auto f = [dataSet](const char* name) { return Txt(dataSet->FieldValue(QString::fromLatin1(name))); };
  dataSet->FieldByName(QStringLiteral("C_PRSDIR_DESCR"))
      ->SetAsString(QStringLiteral("Дата: %1 №: %2, Рег напр: %3, Рег ЛПУ: %4, Код: %5 %6")
                        .arg(f("PRSDIR_DT"), f("PRSDIR_NMB"), f("RGN_CD_PRSDIR"), f("RGN_CD_LPU_PRSDIR"), f("LPU_CD_PRSDIR"),
                             f("LPU_NAME_PRSDIR")));
}

void SetSpcOccurDescrField(TDataSet* dataSet) {
  TField* out = dataSet->FieldByName(QStringLiteral("C_SPCOCCUR_DESCR"));
  if (dataSet->FieldByName(QStringLiteral("SPCOCCUR_ID"))->IsNull()) {
    // Unlike SetPrsDirDescrField, this writes an empty text when the id is Null, which removes a
    // description left from before.
    out->SetAsString(QString());
    return;
  }
  out->SetAsString(QStringLiteral("%1, %2; ВидУсл: %3")
                       .arg(Txt(dataSet->FieldValue(QStringLiteral("SPCOCCUR_CD"))).trimmed(),
                            Txt(dataSet->FieldValue(QStringLiteral("SPCOCCUR_NAME"))),
                            Txt(dataSet->FieldValue(QStringLiteral("C_USLTP_NAME")))));
}

void GetCntrctAnnxDescr(TIBQuery* query, const QVariant& annxId, QString& text) {
  // Cleared first, so a Null id, an id without a row and a failure all give the caller an empty
  // text.
  text.clear();
  if (VarIsClear(annxId)) return;
  try {
    query->Close();
    // The fields are read below by position, so the column order must not change without the
    // indexes. The outer joins keep the annex row although a contract need not have a job, an
    // insurer and a person together. The person's name is taken from GET_PERSHIST for the date the
    // contract begins.
    query->SetSQL(QStringLiteral(
        "SELECT C.CNTRCT_ID, C.CNTRCT_NMB_REG, A.CNTRCTANNX_NMB, C.CNTRCT_DT_BEG, C.CNTRCT_DT_END, C.CNTRCTTP_ID, "
        "J.JOB_CD, J.JOB_NAME, I.INSC_CDE, I.INSC_NAME, R.RGN_CD, R.RGN_NAME, R.RGN_SOCR, P.PRS_CD, P.PRS_DT_BITH, "
        "H.PRS_SURNAME, H.PRS_NAME, H.PRS_PATRONYMIC, H.PRS_SEX FROM CONTRACTANNX A "
        "LEFT OUTER JOIN CONTRACT C ON (C.CNTRCT_ID = A.CNTRCT_ID) LEFT OUTER JOIN JOB J ON (J.JOB_ID = C.JOB_ID) "
        "LEFT OUTER JOIN INSCOMP I ON (I.INSC_CD = C.INSC_ID) LEFT OUTER JOIN REGION R ON (R.RGN_CD = I.RGN_CD) "
        "LEFT OUTER JOIN PERSON P ON (P.PRS_CD = C.PRS_ID) "
        "LEFT OUTER JOIN GET_PERSHIST(P.PRS_CD, C.CNTRCT_DT_BEG) H ON (H.PRS_ID_OUT = P.PRS_CD) "
        "WHERE (A.CNTRCTANNX_ID = %1)")
                      .arg(VarToIntDef(annxId, -1)));
    query->Open();
    // Because of the outer join an annex without its contract still gives a row, with a Null
    // contract id; it is treated as not found.
    if (!query->IsEmpty() && !query->Field(0)->IsNull()) {
      auto f = [query](int i) { return VarToStr(query->Field(i)->Value()); };
      QString who;
      // The contract type chooses the other party: 1 the job's code and name, 2 the insurer with
      // its region, 3 the person with sex and birth date. Another type leaves the party empty, and
      // the text then ends after the semicolon.
      switch (query->Field(5)->AsInteger()) {
        case 1: who = QStringLiteral("%1 %2").arg(f(6), f(7)); break;
        case 2: who = QStringLiteral("%1 %2; %3 %4 %5").arg(f(8), f(9), f(10), f(11), f(12)); break;
        case 3: who = QStringLiteral("%1, %2 %3 %4, %5, %6").arg(f(13), f(15), f(16), f(17), f(18), f(14)); break;
        default: break;
      }
      text = QStringLiteral("№: %1, № прил: %2, %3 - %4; %5").arg(f(1), f(2), f(3), f(4), who);
    }
    query->Close();
  } catch (const std::exception& e) {
    query->Close();
    text.clear();
    AppHandleException(nullptr, e);
  }
}

void GetPodrCdLst(TIBQuery* query, const QString& ids, QString& text) {
  text.clear();
  // An empty list gives an empty text, while "-1" drops the condition and so gives the codes of
  // all units.
  if (ids.trimmed().isEmpty()) return;
  const QString where =
      ids.trimmed() == QLatin1String("-1") ? QString() : QStringLiteral(" WHERE PODR_ID IN (%1)").arg(CsvToIdList(ids));
  // There is no handler here: an exception from the query goes on to the caller.
  query->Close();
  query->SetSQL(QStringLiteral("SELECT PODR_CD_JOIN FROM PODR%1 ORDER BY PODR_CD_JOIN").arg(where));
  query->Open();
  QStringList cds;
  for (; !query->Eof(); query->Next()) cds << query->Field(0)->AsString();
  query->Close();
  text = cds.join(QStringLiteral(", "));
}

// ---- lookups -------------------------------------------------------------------

// The districts of the institution serving the address, age and date.
static QString UchByAddrSql(int addrId, const QVariant& strtId, int lpuId, const QDate& date, quint16 age,
                            const QString& hsKey, const QString& extra) {
  // One arg call fills all the markers, so a percent sign in the house key is not taken for a
  // marker, and the date goes into all three places of %5. Age limits are inclusive: 17 fits a
  // district for 0 to 17. A district whose end date is Null serves every date from its beginning
  // on.
  const QString d = DateToStr(date);
  return QStringLiteral(
             "SELECT U.UCH_CD, U.UCH_NAME FROM UCH U WHERE (U.UCH_CD IN (SELECT UAH.UCH_CD FROM UCHADDRHS UAH WHERE "
             "(UAH.ADDR_ID = %1) AND (UAH.STRT_ID %2) AND (UAH.UCHAH_HS_KEY = %3))) AND (%4 BETWEEN U.UCH_AGE_MORE_EQ "
             "AND U.UCH_AGE_LESS_EQ) AND (('%5' BETWEEN U.UCH_DT_BEG AND U.UCH_DT_END) OR ((U.UCH_DT_BEG <= '%5') AND "
             "(U.UCH_DT_END IS NULL))) AND (U.LPU_ID = %6)%7 ORDER BY U.UCH_CD")
      .arg(QString::number(addrId), SqlEqIntOrIsNull(strtId), SqlQuotedOrNull(hsKey), QString::number(age), d,
           QString::number(lpuId), extra);
}

void FindUchByAddr(TIBQuery* query, int addrId, const QVariant& strtId, QVariant& uchCd, QString& uchName, int lpuId,
                   const QDate& date, quint16 age, const QString& hsKey) {
  uchCd = VarNull();
  uchName.clear();
  try {
    query->Close();
    query->SetSQL(UchByAddrSql(addrId, strtId, lpuId, date, age, hsKey, QString()));
    query->Open();
    // Several districts may fit; the statement sorts by code, so the one with the lowest code is
    // returned.
    if (!query->IsEmpty()) {
      uchCd = query->Field(0)->AsInteger();
      uchName = query->Field(1)->AsString();
    }
    query->Close();
  } catch (const std::exception& e) {
    query->Close();
    // Reset again because the code may already be set when reading the name fails; the caller must
    // not get a code without its name.
    uchCd = VarNull();
    uchName.clear();
    AppHandleException(nullptr, e);
  }
}

bool IsUchForAddr(TIBQuery* query, int addrId, const QVariant& strtId, int uchCd, int lpuId, const QDate& date,
                  quint16 age, const QString& hsKey) {
  try {
    query->Close();
    // The extra condition limits the search of FindUchByAddr to one district, so both functions
    // apply the same rules. A failure gives false, just as a district that does not serve the
    // address does.
    query->SetSQL(UchByAddrSql(addrId, strtId, lpuId, date, age, hsKey, QStringLiteral(" AND (U.UCH_CD = %1)").arg(uchCd)));
    query->Open();
    const bool found = !query->IsEmpty();
    query->Close();
    return found;
  } catch (const std::exception& e) {
    query->Close();
    AppHandleException(nullptr, e);
    return false;
  }
}

void GetUslPriceByTpp(TIBQuery* query, int uslCd, const QVariant& tppCd, QVariant& price, int lpuId,
                      const QVariant& rgnTpCd, const QDate& date) {
  price = VarNull();
  try {
    const QString tpp = SqlEqIntOrIsNull(tppCd), rgnTp = SqlEqIntOrIsNull(rgnTpCd);
    query->Close();
    // The inner SELECT finds the latest price date not after the given date, under the same
    // service, payment type, region type and institution as the outer one; the two sets of
    // conditions must stay equal. With prices from 1 January and 1 March, 15 February takes the
    // January one. The arg calls fill the lowest remaining numbers first, so their order has to
    // follow the markers.
    query->SetSQL(QStringLiteral(
                      "SELECT UslPr.USLPR_PRICE, UslPr.PRSCS_PRICE, UslPr.CLCR_CD FROM USLPRICE UslPr WHERE (UslPr.USL_CD = "
                      "%1) AND (UslPr.TPP_CD %2) AND (UslPr.RGNTP_CD %3) AND (UslPr.LPU_ID = %4) AND (UslPr.USLPR_DT = "
                      "(SELECT MAX(UslPr2.USLPR_DT) FROM USLPRICE UslPr2 WHERE (UslPr2.USL_CD = %1) AND (UslPr2.TPP_CD %2) "
                      "AND (UslPr2.RGNTP_CD %3) AND (UslPr2.USLPR_DT <= '%5') AND (UslPr2.LPU_ID = %4)))")
                      .arg(uslCd)
                      .arg(tpp, rgnTp)
                      .arg(lpuId)
                      .arg(DateToStr(date)));
    query->Open();
    if (!query->IsEmpty()) {
      // The row's CLCR_CD chooses the column: 1 takes USLPR_PRICE, 2 takes PRSCS_PRICE. Null
      // counts as 0 and, like other codes, leaves the price Null, as does a missing row.
      const int clcr = query->Field(2)->IsNull() ? 0 : query->Field(2)->AsInteger();
      if (clcr == 1) price = query->Field(0)->Value();
      if (clcr == 2) price = query->Field(1)->Value();
    }
    query->Close();
  } catch (const std::exception& e) {
    query->Close();
    price = VarNull();
    AppHandleException(nullptr, e);
  }
}

bool CheckPrsDspExists(TIBQuery* query, int prsCd, const QString& dgnsCd, QString& msg, bool& exists, quint8 dateMode,
                       const QDate& date) {
  // The result tells whether the check ran, and exists tells what it found, so exists has a
  // meaning only after true.
  msg.clear();
  exists = false;
  try {
    // Opened by the end of the date and still open, or opened after it (from
    // the next day on); or opened on the date at any hour.
    const QString ds = SqlQuotedOrNull(dgnsCd), next = DateToStr(date.addDays(1));
    // The visit date may carry an hour, so mode 0 compares with the start of the next day: for 10
    // March a visit at 15:00 that day is below 11 March and counts as opened by then. Mode 1 takes
    // that day alone, and a different mode sets no date condition.
    QString dateCond;
    if (dateMode == 0)
      dateCond = QStringLiteral(" AND (((Vm.VIS_DT < '%1') AND (PrsDsp.VISMD_ID_END IS NULL)) OR (Vm.VIS_DT >= '%1'))").arg(next);
    else if (dateMode == 1)
      dateCond = QStringLiteral(" AND ") + SqlDayPeriodCond(QStringLiteral("Vm.VIS_DT"), date, date);
    query->Close();
    // A pair in DSSMLR counts in both directions, so it is enough to store it once. The doctor's
    // specialty comes through outer joins, so a record without one is still found. The newest
    // visit is sorted first, and that row is the one described.
    query->SetSQL(QStringLiteral(
                      "SELECT Vds.DSUN_CD, Vm.VIS_DT AS PRSDSP_DT_BEG, MdSpc.MDSPC_CD_V021 FROM PERSDISP PrsDsp "
                      "INNER JOIN VISITDS Vds ON (Vds.VISDS_ID = PrsDsp.VISDS_ID_BEG) "
                      "INNER JOIN VISITUSL Vu ON (Vu.VISUSL_ID = Vds.VISUSL_ID) "
                      "INNER JOIN VISITMED Vm ON (Vm.VISMD_CD = Vu.VISMD_CD) "
                      "LEFT OUTER JOIN MEDPERSSETITM Mpi ON (Mpi.MDPRSSET_ID = Vm.MDPRSSET_ID) AND (Mpi.DOCTSPC_MAIN = 1) "
                      "LEFT OUTER JOIN DOCTSPEC DctSpc ON (DctSpc.DOCTSPC_ID = Mpi.DOCTSPC_ID) "
                      "LEFT OUTER JOIN MEDSPEC MdSpc ON (MdSpc.MDSPC_ID = DctSpc.MDSPC_ID) "
                      "WHERE (PrsDsp.PRS_CD = %1) AND ((Vds.DSUN_CD = %2) OR EXISTS (SELECT S.DSUN_CD FROM DSSMLR S WHERE "
                      "((S.DSUN_CD = Vds.DSUN_CD) AND (S.DSUN_CD_SMLR = %2)) OR ((S.DSUN_CD = %2) AND (S.DSUN_CD_SMLR = "
                      "Vds.DSUN_CD))))%3 ORDER BY Vm.VIS_DT DESC")
                      .arg(prsCd)
                      .arg(ds, dateCond));
    query->Open();
    if (!query->IsEmpty()) {
      exists = true;
      // A row whose code differs from the requested one can only have come through DSSMLR, so it
      // is reported as similar. Trimming keeps the padding of the column from looking like a
      // difference. The message names the requested code, not the one found.
      const bool similar = query->Field(0)->AsString().trimmed() != dgnsCd.trimmed();
      msg = QStringLiteral("Пациент уже стоит на ДУ c DS%1: %2, Спец: %3, ДатаНач: %4")
                .arg(similar ? QStringLiteral(" подобным") : QString(), DgnsCdDotted(dgnsCd),
                     query->Field(2)->AsString(), VarToStr(query->Field(1)->Value()));
    }
    query->Close();
    return true;
  } catch (const std::exception& e) {
    query->Close();
    AppHandleException(nullptr, e);
    return false;
  }
}
