// Renders an SVG into a PNG of the given size; the build makes the desktop's bitmap
// icons with it, so the SVG stays the only source of the artwork.
//   svg_to_png INPUT.svg OUTPUT.png WIDTH [HEIGHT]
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s INPUT.svg OUTPUT.png WIDTH [HEIGHT]\n", argv[0]);
    return 2;
  }
  const QString input = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[2]);
  const int width = QString::fromLatin1(argv[3]).toInt();
  const int height = argc == 5 ? QString::fromLatin1(argv[4]).toInt() : width;
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "svg_to_png: the size must be a positive number of pixels\n");
    return 2;
  }
  QSvgRenderer renderer(input);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "svg_to_png: cannot read %s\n", argv[1]);
    return 1;
  }
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    renderer.render(&painter);
  }
  if (!image.save(output, "PNG")) {
    std::fprintf(stderr, "svg_to_png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
