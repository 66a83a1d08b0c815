#include "toolkit/pending_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace tk {

namespace {

// The events before which a watched widget must hold the property's text: what it shows, and
// what the user does in it.
constexpr std::array kHandOverEvents = {
    QEvent::Show,
    QEvent::Paint,
    QEvent::KeyPress,
    QEvent::InputMethod,
    QEvent::ShortcutOverride,
    QEvent::MouseButtonPress,
    QEvent::FocusIn,
    QEvent::ContextMenu,
    QEvent::DragEnter,
};

// The texts of widgets on screen still to hand over; one posted event hands them all over at
// the next turn of the event loop.
class FlushQueue : public QObject {
  public:
    explicit FlushQueue(QObject* parent) : QObject(parent) {}

    void Add(const PendingText* text) {
        if (std::find(items_.begin(), items_.end(), text) == items_.end()) {
            items_.push_back(text);
        }
        if (!posted_) {
            posted_ = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        }
    }
    void Remove(const PendingText* text) { std::erase(items_, text); }

  protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) {
            return QObject::event(e);
        }
        posted_ = false;
        // A hand-over may add or remove texts (its widget's events run nested): take one at a
        // time from the live list.
        while (!items_.empty()) {
            const PendingText* text = items_.front();
            items_.erase(items_.begin());
            text->Flush();
        }
        return true;
    }

  private:
    std::vector<const PendingText*> items_;
    bool posted_ = false;
};

QPointer<FlushQueue>& QueueHandle() {
    static QPointer<FlushQueue> queue;
    return queue;
}

FlushQueue& Queue() {
    QPointer<FlushQueue>& queue = QueueHandle();
    if (queue.isNull()) {
        queue = new FlushQueue(QCoreApplication::instance());
    }
    return *queue;
}

class FlushOnUse : public QObject {
  public:
    FlushOnUse(const PendingText& text, QObject* parent) : QObject(parent), text_(text) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (std::find(kHandOverEvents.begin(), kHandOverEvents.end(), e->type()) !=
            kHandOverEvents.end()) {
            text_.Flush();
        }
        return false;
    }

  private:
    const PendingText& text_;
};

} // namespace

PendingText::PendingText(HandOver handOver, std::string text)
    : text_(std::move(text)), handOver_(std::move(handOver)) {}

PendingText::~PendingText() {
    Detach();
}

void PendingText::Watch(QWidget* widget) {
    Detach();
    watched_ = widget;
    auto* filter = new FlushOnUse(*this, widget);
    widget->installEventFilter(filter);
    filter_ = filter;
}

bool PendingText::Set(const std::string& text) {
    if (text == text_) {
        return false;
    }
    text_ = text;
    pending_ = true;
    if (watched_ && watched_->isVisible()) {
        Queue().Add(this);
    }
    return true;
}

void PendingText::Adopt(std::string text) {
    text_ = std::move(text);
    pending_ = false;
}

void PendingText::Flush() const {
    if (pending_) {
        pending_ = false;
        handOver_(text_);
    }
}

void PendingText::Detach() {
    if (FlushQueue* queue = QueueHandle()) {
        queue->Remove(this);
    }
    delete filter_.data();
    watched_ = nullptr;
}

} // namespace tk
