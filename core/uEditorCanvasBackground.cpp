// Loading a page background: any picture the loader reads, stretched to
// 512 x 512 with Lanczos-3.
#include <stdexcept>
#include <utility>

#include "uEditorCanvas.h"
#include "uImageLoader.h"

namespace tarven {

void LoadBackgroundImage(const QString& fileName, QImage& background) {
  const TPicture picture = LoadPicture(fileName);  // throws, naming the file
  // An empty picture would leave the page with nothing to show: refuse it
  // like an unreadable one, so the page keeps its background.
  if (picture.Color.isNull() || picture.Color.width() < 1 || picture.Color.height() < 1)
    throw std::runtime_error(
        QStringLiteral("Cannot read picture \"%1\": it is empty").arg(fileName).toStdString());
  QImage stretched =
      ResampleLanczos3(picture.Color, kBackgroundSize, kBackgroundSize).convertToFormat(QImage::Format_RGB32);
  if (stretched.isNull())
    throw std::runtime_error(
        QStringLiteral("Cannot read picture \"%1\": it cannot be resized").arg(fileName).toStdString());
  background = std::move(stretched);
}

}  // namespace tarven
