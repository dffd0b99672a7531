#include "EditExt.h"

TEditExt::TEditExt(QWidget* parent) : QLineEdit(parent) { SetAlignment(TEditAlign::eaLeft); }

void TEditExt::SetAlignment(TEditAlign value) {
  FAlignment = value;
  setAlignment(value == TEditAlign::eaLeft     ? Qt::AlignLeft | Qt::AlignVCenter
               : value == TEditAlign::eaCenter ? Qt::AlignHCenter | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
}
