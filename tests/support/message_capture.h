// Collects what Qt logs while it lives (qWarning and the like).
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kvtest {

// Keeps the messages `keep` accepts; with `forward`, every message still
// reaches the handler installed before. Captures may nest.
class MessageCapture {
 public:
  using Filter = std::function<bool(QtMsgType, const QString&)>;

  explicit MessageCapture(Filter keep, bool forward = false)
      : keep_(std::move(keep)), forward_(forward), outer_(Current()), previous_(qInstallMessageHandler(&Handle)) {
    Current() = this;
  }
  ~MessageCapture() {
    qInstallMessageHandler(previous_);
    Current() = outer_;
  }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

 private:
  static MessageCapture*& Current() {
    static MessageCapture* current = nullptr;
    return current;
  }
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    MessageCapture* capture = Current();
    if (capture == nullptr) return;
    if (capture->keep_(type, text)) capture->lines_.push_back(text.toStdString());
    if (capture->forward_ && capture->previous_ != nullptr) capture->previous_(type, context, text);
  }

  Filter keep_;
  bool forward_;
  MessageCapture* outer_;
  QtMessageHandler previous_;
  std::vector<std::string> lines_;
};

// The warnings given while it lives, kept from the log.
class WarningLog : public MessageCapture {
 public:
  WarningLog() : MessageCapture([](QtMsgType type, const QString&) { return type == QtWarningMsg; }) {}
};

}  // namespace kvtest
