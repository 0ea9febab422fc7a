// The window tests need one QApplication for the whole run; offscreen unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/fonts.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  LoadFontConfiguration();
  QApplication app(argc, argv);
  LoadWindowFaces(QStringLiteral(ZORVIN_FACES_DIR));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
