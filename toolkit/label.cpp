/*
 * Builds a label that accepts the mouse events it handles and a group box that holds other
 * controls. A release inside the label goes from the Qt event handler straight to the owning
 * Label's Click. The label keeps its own copy of the caption, while the frame reads its caption
 * back from Qt.
 */
#include "toolkit/label.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

namespace tk {

namespace {

// Indexed by the numeric value of Alignment, so the order must match that enum.
constexpr Qt::Alignment kAlignments[] = {
    Qt::AlignLeft | Qt::AlignTop, Qt::AlignRight | Qt::AlignTop, Qt::AlignHCenter | Qt::AlignTop};

class ClickLabel : public QLabel {
  public:
    explicit ClickLabel(Event<>& click) : click_(click) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(kAlignments[0]);
    }

  protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    // The widget that took the press also gets the release, so dragging off the label before
    // letting go runs nothing. A double-click runs Click twice, once per release.
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        if (rect().contains(e->position().toPoint())) {
            click_();
        }
    }

  private:
    Event<>& click_;
};

} // namespace

// Click is not constructed yet when the widget is made, so ClickLabel may only bind the reference
// there.
Label::Label(Container& parent, const std::string& caption)
    : Control(parent, new ClickLabel(Click), kSysButtonText, kSysButtonFace), caption_(caption) {
    Text()->setText(ToQ(caption));
}

QLabel* Label::Text() const {
    return static_cast<QLabel*>(Widget());
}

void Label::SetCaption(const std::string& caption) {
    caption_ = caption;
    Text()->setText(ToQ(caption));
    FitText();
}

void Label::SetAlignment(tk::Alignment a) {
    alignment_ = a;
    Text()->setAlignment(kAlignments[static_cast<int>(a)]);
}

// Control must stay the first base: it stores the group box that Widget() then hands to Container.
Frame::Frame(Container& parent, const std::string& caption)
    : Control(parent, new QGroupBox(ToQ(caption)), kSysButtonText, kSysButtonFace),
      Container(Widget(), ScaleMode::Twips) {}

QGroupBox* Frame::Box() const {
    return static_cast<QGroupBox*>(Widget());
}
std::string Frame::Caption() const {
    return FromQ(Box()->title());
}
void Frame::SetCaption(const std::string& caption) {
    Box()->setTitle(ToQ(caption));
    FitText();
}

} // namespace tk
