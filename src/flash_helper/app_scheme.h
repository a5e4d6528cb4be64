// SPDX-License-Identifier: GPL-3.0-or-later
// The app: scheme the player's page lives on: the page itself, the player's
// files and the movies, and nothing else. No other address is loaded.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

namespace lumagrove {

// Registers the scheme; before the application object exists.
void registerAppScheme();

class AppSchemeHandler final : public QWebEngineUrlSchemeHandler {
 public:
  explicit AppSchemeHandler(QString playerFolder) : playerFolder_(std::move(playerFolder)) {}

  // app://flash/blank.swf: an empty movie the page loads first, so that the
  // player is compiled and ready before the first real movie.
  void setBlank(const QByteArray& blank) { blank_ = blank; }
  // app://flash/movie.swf is this file; app://flash/monitor.swf these bytes.
  void setMovie(const QString& path, const QByteArray& monitor) {
    moviePath_ = path;
    monitor_ = monitor;
  }

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  QString playerFolder_;
  QString moviePath_;
  QByteArray monitor_;
  QByteArray blank_;
};

// Refuses every address but app: ones, data: and blob:.
class LocalOnly final : public QWebEngineUrlRequestInterceptor {
 public:
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

}  // namespace lumagrove
