// A text property shown through a Qt widget, handed to the widget lazily.
//
// Code may write a text many times between two turns of the event loop (a capture pass writes
// its status box four times and stamps every view's caption), and laying a text out in a widget
// costs far more than storing it. The property takes the text at once, so a read right after a
// write returns it; the widget gets only the last text, once:
//
// - at the next turn of the event loop, when the widget is on screen;
// - in any case before the widget is shown, paints, or takes the user's input;
// - when code asks for the widget itself (Flush).
//
// A text the widget already holds (one the user typed) is taken with Adopt and never handed back.
#pragma once

#include <functional>
#include <string>

#include <QPointer>

class QObject;
class QWidget;

namespace tk {

class PendingText {
  public:
    using HandOver = std::function<void(const std::string&)>;

    // `handOver` puts a text into the widget that shows it; `text` is the one it shows now.
    explicit PendingText(HandOver handOver, std::string text = {});
    ~PendingText();
    PendingText(const PendingText&) = delete;
    PendingText& operator=(const PendingText&) = delete;

    // Takes `widget` as the one whose showing, painting and input hand the text over first.
    void Watch(QWidget* widget);
    const std::string& Text() const { return text_; }
    // Stores `text` for the widget; false, and nothing to do, when it is the text held.
    bool Set(const std::string& text);
    // Takes a text the widget shows already, dropping any text still to hand over.
    void Adopt(std::string text);
    // Hands a text still held back to the widget now. The property's value does not change, so
    // a const reader may call it before it looks at the widget.
    void Flush() const;
    bool Pending() const { return pending_; }
    // Stops watching the widget; the owner calls it before the widget goes away.
    void Detach();

  private:
    std::string text_;
    HandOver handOver_;
    QPointer<QWidget> watched_;
    QPointer<QObject> filter_;
    mutable bool pending_ = false;
};

} // namespace tk
