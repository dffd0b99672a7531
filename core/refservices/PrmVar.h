#pragma once
// TPrmVar: the record of named variant slots in which a data module collects
// the names its validators find for the codes of the record being edited
// (Null when a code has none). The lookup module writes the five slots below;
// the record validation adds its own slots here as it comes to need them.
#include <QVariant>

struct TPrmVar {
  QVariant CsgTpName;
  QVariant PrgTpName;
  QVariant RgnTpName;
  QVariant DsTpName;
  QVariant UslTpName;
};
