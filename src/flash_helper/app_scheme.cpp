// SPDX-License-Identifier: GPL-3.0-or-later
#include "flash_helper/app_scheme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace lumagrove {
namespace {

// Answers the page's app: requests and blocks schemes other than app, data and blob.
// requestStarted checks the host, then the path, and replies from a file or from bytes set earlier
// through setBlank and setMovie; what it does not find fails as UrlNotFound. The content type
// follows from the name's ending.
QByteArray mimeOf(const QString& name) {
  if (name.endsWith(".html")) return "text/html";
  if (name.endsWith(".js")) return "text/javascript";
  if (name.endsWith(".wasm")) return "application/wasm";
  if (name.endsWith(".swf")) return "application/x-shockwave-flash";
  return "application/octet-stream";
}

void replyWithFile(QWebEngineUrlRequestJob* job, const QString& path, const QByteArray& mime) {
  // The job owns the file, so it stays open while the reply is read and goes when the job does.
  auto* file = new QFile(path, job);
  if (!file->open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  job->reply(mime, file);
}

}  // namespace

void registerAppScheme() {
  QWebEngineUrlScheme scheme("app");
  // Host syntax gives the addresses a host and no port, which is what lets requestStarted compare
  // url.host() with "flash".
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  const QString path = url.path();
  if (url.host() != "flash") {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
  } else if (path == "/index.html") {
    replyWithFile(job, ":/flash/index.html", "text/html");
  } else if (path == "/movie.swf" && !moviePath_.isEmpty()) {
    replyWithFile(job, moviePath_, mimeOf(path));
  } else if ((path == "/monitor.swf" && !monitor_.isEmpty()) || (path == "/blank.swf" && !blank_.isEmpty())) {
    auto* buffer = new QBuffer(job);
    // The buffer keeps its own byte array, so a later setMovie does not change a reply under way.
    // The data must be set before the buffer is opened.
    buffer->setData(path == "/blank.swf" ? blank_ : monitor_);
    buffer->open(QIODevice::ReadOnly);
    job->reply(mimeOf(path), buffer);
  } else if (path.startsWith("/player/")) {
    // Only a file of the player's own folder, by its plain name.
    const QString name = path.mid(8);
    const QFileInfo file(QDir(playerFolder_), name);
    // A slash would lead into another folder, and the leading dot also covers "..".
    if (name.contains('/') || name.startsWith('.') || !file.isFile()) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    replyWithFile(job, file.filePath(), mimeOf(name));
  } else {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
  }
}

void LocalOnly::interceptRequest(QWebEngineUrlRequestInfo& info) {
  const QString scheme = info.requestUrl().scheme();
  if (scheme != "app" && scheme != "data" && scheme != "blob") info.block(true);
}

}  // namespace lumagrove
