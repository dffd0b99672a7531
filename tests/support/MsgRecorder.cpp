#include "MsgRecorder.h"

MsgRecorder::MsgRecorder(bool answer) : FAnswer(answer) {
  FPrev = SetMsgHandler([this](TMsgKind kind, const QString& title, const QString& text) {
    FBoxes.push_back({kind, title, text});
    return FAnswer;
  });
}

MsgRecorder::~MsgRecorder() { SetMsgHandler(FPrev); }

QStringList MsgRecorder::Texts() const {
  QStringList r;
  for (const auto& b : FBoxes) r << b.Text;
  return r;
}
