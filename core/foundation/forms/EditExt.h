#pragma once
// A one-line edit with the alignment of its text as a property.
#include <QLineEdit>

enum class TEditAlign { eaLeft, eaCenter, eaRight };

class TEditExt : public QLineEdit {
  Q_OBJECT
public:
  explicit TEditExt(QWidget* parent = nullptr);
  TEditAlign Alignment() const { return FAlignment; }
  void SetAlignment(TEditAlign value);

private:
  TEditAlign FAlignment = TEditAlign::eaLeft;
};
