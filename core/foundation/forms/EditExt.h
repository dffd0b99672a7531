#pragma once
// A one-line edit with the alignment of its text as a property.
#include <QLineEdit>

enum class TEditAlign { eaLeft, eaCenter, eaRight };

class TEditExt : public QLineEdit {
  Q_OBJECT
public:
  explicit TEditExt(QWidget* parent = nullptr) : QLineEdit(parent) { SetAlignment(TEditAlign::eaLeft); }
  TEditAlign Alignment() const { return FAlignment; }
  void SetAlignment(TEditAlign value) {
    FAlignment = value;
    setAlignment(value == TEditAlign::eaLeft     ? Qt::AlignLeft | Qt::AlignVCenter
                 : value == TEditAlign::eaCenter ? Qt::AlignHCenter | Qt::AlignVCenter
                                                 : Qt::AlignRight | Qt::AlignVCenter);
  }

private:
  TEditAlign FAlignment = TEditAlign::eaLeft;
};
