#pragma once
// A window rendered offscreen to <CORVINA_BINARY_DIR>/screenshots/<name>.png
// (the temporary folder when unset), for review; pictures are not compared.
#include <QDir>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

inline QString ScreenshotDir() {
  const QByteArray bin = qgetenv("CORVINA_BINARY_DIR");
  const QString dir = (bin.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(bin)) + "/screenshots";
  QDir().mkpath(dir);
  return dir;
}

inline void SaveScreenshot(QWidget& w, const QString& name) {
  w.show();
  const QImage img = w.grab().toImage();
  ASSERT_FALSE(img.isNull()) << name.toStdString();
  EXPECT_GT(img.width(), 100) << name.toStdString();
  const QString file = ScreenshotDir() + "/" + name + ".png";
  EXPECT_TRUE(img.save(file)) << file.toStdString();
}
