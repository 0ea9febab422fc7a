// Writes the program icon's images as PNG files of the hicolor icon theme, one per size:
// <out>/hicolor/<n>x<n>/apps/<name>.png. Run by the build for the installed icons.
#include <QDir>
#include <QFile>
#include <cstdio>

#include "app/assets.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s ICON.ico OUTPUT-FOLDER NAME\n", argv[0]);
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) return 1;
  const QByteArray bytes = file.readAll();
  try {
    for (const QImage& image : Assets::DecodeIcon(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                  static_cast<size_t>(bytes.size()))) {
      const QString size = QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
      const QString folder = QString::fromLocal8Bit(argv[2]) + QStringLiteral("/hicolor/") + size + QStringLiteral("/apps");
      if (!QDir().mkpath(folder) || !image.save(folder + QLatin1Char('/') + QString::fromLocal8Bit(argv[3]) + QStringLiteral(".png")))
        return 1;
    }
  } catch (const AssetError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
