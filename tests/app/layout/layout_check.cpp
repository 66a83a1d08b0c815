#include "tests/app/layout/layout_check.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <sstream>

#include "toolkit/window_placement.h"

namespace layout_test {

namespace {

// Room a text box and a button keep around their text: frame and margins.
constexpr int kBoxPadding = 6;
// A label's text may lose a pixel of its line's empty bottom without being cut.
constexpr int kHeightSlack = 1;
// What a control may show of itself at its surface's edge and still lie outside it.
constexpr int kSliverPixels = 4;
// Two places in twips, each rounded to whole pixels, may share up to two pixels.
constexpr int kRoundingPixels = 2;

std::string Describe(const QWidget* w) {
    std::ostringstream out;
    out << w->metaObject()->className();
    QString text;
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        text = l->text();
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        text = b->text();
    } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        text = c->currentText();
    } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        text = e->text();
    } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        text = g->title();
    }
    if (!text.isEmpty()) {
        out << " \"" << text.toStdString() << "\"";
    }
    const QRect r = w->geometry();
    out << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

// The size the control's text needs; empty when it shows no text.
QSize NeededForText(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText) {
            return {};
        }
        if (!l->wordWrap()) {
            return l->minimumSizeHint();
        }
        // A wrapped caption: its longest word on one line, its lines within the height.
        int longest = 0;
        for (const QString& word : l->text().split(QRegularExpression("\\s+"))) {
            longest = std::max(longest, fm.horizontalAdvance(word));
        }
        const int edges = 2 * (l->margin() + l->frameWidth());
        return QSize(longest + edges, l->heightForWidth(l->width()));
    }
    if (qobject_cast<const QToolButton*>(w) != nullptr) {
        return {};
    }
    if (const auto* b = qobject_cast<const QPushButton*>(w)) {
        return b->text().isEmpty()
                   ? QSize()
                   : QSize(fm.horizontalAdvance(b->text().remove('&')) + kBoxPadding, fm.height());
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        return b->text().isEmpty() ? QSize() : QSize(b->sizeHint().width(), fm.height());
    }
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        if (c->currentText().isEmpty()) {
            return {};
        }
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        // The closed list draws its item in the edit field, one pixel in from each side.
        const QRect field =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        return QSize(fm.horizontalAdvance(c->currentText()) + 2 + c->width() - field.width(),
                     fm.height());
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        return e->text().isEmpty()
                   ? QSize()
                   : QSize(fm.horizontalAdvance(e->text()) + kBoxPadding, fm.height());
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        return g->title().isEmpty()
                   ? QSize()
                   : QSize(fm.horizontalAdvance(g->title().remove('&')) + 2 * kBoxPadding, 0);
    }
    return {};
}

// What of a control a person sees over its neighbours: a caption's text (a label, a check or
// option box, a text box draws its text and leaves the rest of its place empty), else the
// whole control.
QRect Painted(const QWidget* w) {
    const QRect r = w->geometry();
    const QFontMetrics fm = w->fontMetrics();
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty()) {
            return {};
        }
        const int flags = static_cast<int>(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        return fm.boundingRect(l->contentsRect(), flags, l->text())
            .translated(r.topLeft())
            .intersected(r);
    }
    if (qobject_cast<const QCheckBox*>(w) != nullptr ||
        qobject_cast<const QRadioButton*>(w) != nullptr) {
        const QSize hint = w->sizeHint();
        const int top = r.top() + (r.height() - hint.height()) / 2;
        return QRect(r.left(), top, hint.width(), hint.height()).intersected(r);
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        // A frame draws thin lines and its title: controls inside it lie on its surface.
        return QRect(r.left(), r.top(), fm.horizontalAdvance(g->title()) + 2 * kBoxPadding,
                     fm.height())
            .intersected(r);
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w); e != nullptr && e->isReadOnly()) {
        return QRect(r.left(), r.top(), fm.horizontalAdvance(e->text()) + kBoxPadding,
                     r.height())
            .intersected(r);
    }
    return r;
}

// Two places overlap when they share more than the pixel that rounding twips can give.
bool Overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.width() > kRoundingPixels && common.height() > kRoundingPixels;
}

// Surfaces whose children are the program's controls; the inside of Qt's own composite
// widgets (lists, scroll bars, text boxes, the MDI area) is not looked into.
bool HoldsControls(const QWidget* w) {
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return cls == "QWidget" || cls == "QGroupBox" || cls == "QMainWindow" || cls == "QToolBar" ||
           cls == "QFrame";
}

void Walk(const QWidget* window, const QWidget* surface, const std::string& name, Findings& out) {
    std::vector<const QWidget*> shown;
    for (const QObject* o : surface->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w == nullptr || w->isWindow() || !w->isVisibleTo(window) ||
            w->objectName().startsWith("qt_")) {
            continue;
        }
        // Outside its surface (up to a sliver at the edge) a control is shown to no one: rows
        // a window leaves below its visible area by design.
        const QRect seen = surface->rect().intersected(w->geometry());
        if (seen.width() <= kSliverPixels || seen.height() <= kSliverPixels) {
            continue;
        }
        shown.push_back(w);
    }
    const QRect inside = surface->rect();
    for (const QWidget* w : shown) {
        if (!inside.contains(w->geometry())) {
            out.push_back(name + ": " + Describe(w) + " is cut by its surface " +
                          std::to_string(inside.width()) + "x" + std::to_string(inside.height()));
        }
        const QSize need = NeededForText(w);
        if (need.isValid() &&
            (need.width() > w->width() || need.height() > w->height() + kHeightSlack)) {
            out.push_back(name + ": " + Describe(w) + " needs " + std::to_string(need.width()) +
                          "x" + std::to_string(need.height()) + " for its text");
        }
        if (HoldsControls(w)) {
            Walk(window, w, name, out);
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            if (Overlap(Painted(shown[i]), Painted(shown[j]))) {
                out.push_back(name + ": " + Describe(shown[i]) + " overlaps " +
                              Describe(shown[j]));
            }
        }
    }
}

} // namespace

std::string Joined(const Findings& findings) {
    std::string text;
    for (const std::string& f : findings) {
        text += f + "\n";
    }
    return text;
}

Findings ControlFindings(const QWidget* window, const std::string& name) {
    Findings out;
    Walk(window, window, name, out);
    return out;
}

bool Frameless(const QWidget* window) {
    return window->windowFlags().testFlag(Qt::FramelessWindowHint) ||
           window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip;
}

namespace {

// What an X client program prints about a window, or nothing when it cannot be run.
QString XClientOutput(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished() ? QString::fromLatin1(p.readAllStandardOutput()) : QString();
}

// The frame around a window as the window system has it, in logical pixels: the window where
// the X server says it stands (Qt's reading lags behind the window manager's moves) grown by
// the frame the window manager reports (_NET_FRAME_EXTENTS: left, right, top, bottom).
std::optional<QRect> ReportedFrame(const QWidget* window) {
    const QString id = QString::number(window->winId());
    static const QRegularExpression extents(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))");
    const QRegularExpressionMatch e =
        extents.match(XClientOutput("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}));
    static const QRegularExpression place(
        R"(Absolute upper-left X:\s*(-?\d+)\s*Absolute upper-left Y:\s*(-?\d+)[\s\S]*)"
        R"(Width:\s*(\d+)\s*Height:\s*(\d+))");
    const QRegularExpressionMatch w = place.match(XClientOutput("xwininfo", {"-id", id}));
    if (!e.hasMatch() || !w.hasMatch()) {
        return std::nullopt;
    }
    const qreal ratio = window->devicePixelRatioF();
    const auto logical = [ratio](const QRegularExpressionMatch& m, int i) {
        return qRound(m.captured(i).toInt() / ratio);
    };
    const QRect inner(logical(w, 1), logical(w, 2), logical(w, 3), logical(w, 4));
    return inner.adjusted(-logical(e, 1), -logical(e, 3), logical(e, 2), logical(e, 4));
}

} // namespace

std::optional<QRect> SeenFrame(const QWidget* window) {
    if (QGuiApplication::platformName() == "offscreen" || Frameless(window) ||
        tk::HasKnownFrame(window)) {
        return window->frameGeometry();
    }
    // Qt's reading of the frame can be one taken while the window was being reparented, kept
    // until the window next moves: the window manager's own word holds then.
    return ReportedFrame(window);
}

Findings ScreenFindings(const QWidget* window, const std::string& name) {
    Findings out;
    const QScreen* screen = window->screen();
    if (screen == nullptr) {
        return {name + ": on no screen"};
    }
    const QRect area = screen->availableGeometry();
    // Under a window manager its own word on where the frame stands, Qt's where it has none.
    const bool managed = QGuiApplication::platformName() != "offscreen" && !Frameless(window);
    std::optional<QRect> seen = managed ? ReportedFrame(window) : std::nullopt;
    if (!seen) {
        seen = SeenFrame(window);
    }
    if (!seen) {
        return {name + ": the window manager's frame around it is not known"};
    }
    const QRect frame = *seen;
    if (!area.contains(frame)) {
        std::ostringstream s;
        s << name << ": frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
          << frame.height() << " outside the screen's area " << area.x() << "," << area.y() << " "
          << area.width() << "x" << area.height();
        out.push_back(s.str());
    }
    return out;
}

} // namespace layout_test
