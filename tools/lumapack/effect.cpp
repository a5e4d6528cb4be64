// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect.h"

#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "gui_application.h"
#include "transitions/catalogue.h"
#include "transitions/offscreen_target.h"
#include "transitions/trans.h"

namespace lumagrove::lumapack {
namespace {

// Plays one transition into an offscreen target and saves each frame as a numbered PNG, with a
// frames.json listing the copies behind it. renderEffect prepares two pictures of equal size,
// starts the target from the old one and registers an observer before DoTransition runs, because
// the frames are saved from inside that callback. The JSON is streamed in the same order: header
// first, an entry per frame, then the closing brackets.
QImage loadFitted(const std::filesystem::path& path, QSize size) {
  QImage image(QString::fromStdString(path.string()));
  if (image.isNull()) throw std::runtime_error("cannot read the picture " + path.string());
  // The aspect ratio is given up so that the picture has exactly the requested size, and the
  // format matches that of the generated pictures.
  return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
}

const char* sourceName(CopySource source) {
  switch (source) {
    case CopySource::New: return "new";
    case CopySource::Old: return "old";
    case CopySource::Scratch: return "scratch";
  }
  return "?";
}

std::string rectJson(const QRect& r) {
  char text[96];
  // The last two numbers are exclusive edges, not a size. QRect's right() would be one less than
  // left plus width. A rectangle at 10, 20 of 30 by 40 gives [10, 20, 40, 60].
  std::snprintf(text, sizeof text, "[%d, %d, %d, %d]", r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
  return text;
}

}  // namespace

QImage generatedOldPicture(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(QColor(20, 40, 120));
  QPainter painter(&image);
  for (int x = 0; x < size.width(); x += 16) painter.fillRect(x, 0, 8, size.height(), QColor(40, 70, 170));
  return image;
}

QImage generatedNewPicture(QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, size.width(), size.height());
  gradient.setColorAt(0, QColor(250, 170, 40));
  gradient.setColorAt(1, QColor(200, 40, 60));
  painter.fillRect(image.rect(), gradient);
  for (int y = 0; y < size.height(); y += 24) {
    // Odd rows start 24 pixels in, which makes a checkerboard: y = 24 gives 1 % 2 * 24 = 24, and y
    // = 48 gives 0. The alpha of 90 lets the gradient show through.
    for (int x = (y / 24) % 2 * 24; x < size.width(); x += 48) painter.fillRect(x, y, 24, 24, QColor(255, 240, 200, 90));
  }
  return image;
}

int renderEffect(const EffectRequest& request, std::ostream& out) {
  // Comes before any picture work and is held to the end of the function, so it is destroyed after
  // the images and the target.
  auto application = applicationIfNone();
  QImage oldImage = request.oldPicture ? loadFitted(*request.oldPicture, request.size) : generatedOldPicture(request.size);
  QImage newImage = request.newPicture ? loadFitted(*request.newPicture, request.size) : generatedNewPicture(request.size);
  std::filesystem::create_directories(request.out);

  OffscreenTarget target(oldImage);
  std::ofstream json(request.out / "frames.json");
  json << "{\n  \"effect\": " << request.effect << ",\n  \"name\": \"" << EffectName(request.effect)
       << "\",\n  \"width\": " << request.size.width() << ",\n  \"height\": " << request.size.height()
       << ",\n  \"steps\": " << request.steps << ",\n  \"frames\": [";
  int frames = 0;
  // The observer captures the counter, the stream and the request by reference, so frames may
  // arrive only while this function is running.
  target.observeFrames([&](const QImage& image, const std::vector<RecordedCopy>& copies) {
    ++frames;
    char name[32];
    // The counter is raised before use, so names start at frame-0001.png; four digits is a minimum
    // width, not a limit.
    std::snprintf(name, sizeof name, "frame-%04d.png", frames);
    image.save(QString::fromStdString((request.out / name).string()));
    json << (frames > 1 ? "," : "") << "\n    {\"frame\": " << frames << ", \"file\": \"" << name << "\", \"copies\": [";
    for (std::size_t i = 0; i < copies.size(); ++i) {
      json << (i ? ", " : "") << "{\"source\": \"" << sourceName(copies[i].source)
           << "\", \"from\": " << rectJson(copies[i].from) << ", \"to\": " << rectJson(copies[i].to) << "}";
    }
    json << "]}";
  });
  DoTransition(target, newImage, request.effect, 0, request.steps, true);
  json << "\n  ]\n}\n";
  out << "lumapack: effect " << request.effect << " (" << EffectName(request.effect) << "): " << frames
      << " frames in " << request.out.string() << "\n";
  return frames;
}

}  // namespace lumagrove::lumapack
