/*
 * Searches the objects of a prepared page by text, name or position; the pointers returned lead
 * into Objects and hold only while that vector is unchanged.
 */
#include "RepPages.h"
#include "RepText.h"

QString TRepPreparedObj::PlainText() const { return RepPlainText(Text); }

std::vector<const TRepPreparedObj*> TRepPreparedPage::FindText(const QString& text, Qt::CaseSensitivity cs) const {
  std::vector<const TRepPreparedObj*> out;
  for (const auto& o : Objects)
    if (o.Kind == TfrxViewKind::Text && o.PlainText().contains(text, cs)) out.push_back(&o);
  return out;
}

const TRepPreparedObj* TRepPreparedPage::FindObject(const QString& name) const {
  for (const auto& o : Objects)
    if (o.Name == name) return &o;
  return nullptr;
}

const TRepPreparedObj* TRepPreparedPage::ObjectAt(const QPointF& mm) const {
  // Goes from the back, so of two overlapping boxes the one added later is returned.
  for (auto it = Objects.rbegin(); it != Objects.rend(); ++it)
    if (it->Rect.contains(mm)) return &*it;
  return nullptr;
}
