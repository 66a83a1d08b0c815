#include "toolkit/form.h"
#include "toolkit/window_fit.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace tk {

namespace {

// Room left between the controls and the edge of a window grown to show them.
constexpr int kGrowMargin = 4;

bool GrowsToControls(FormKind kind) {
    return kind == FormKind::Tool || kind == FormKind::Dialog;
}

// A control that shows no more than this of itself at the surface's edge lies outside it.
constexpr int kSliverPixels = 4;

// Grows a dialog or tool window until no shown control on its surface is cut by the edge.
// Controls outside the surface (up to a sliver at its edge) are not shown to anyone, by design
// (rows a window leaves below its visible area), and stay there.
void GrowToControls(Form& form) {
    const QWidget* surface = form.Surface();
    if (!GrowsToControls(form.Kind()) || surface == nullptr) {
        return;
    }
    const QRect inside = surface->rect();
    int right = inside.right();
    int bottom = inside.bottom();
    for (const Control* c : form.Controls()) {
        const QWidget* w = c->Widget();
        const QRect seen = w != nullptr ? inside.intersected(w->geometry()) : QRect();
        if (w == nullptr || w->isHidden() || seen.width() <= kSliverPixels ||
            seen.height() <= kSliverPixels) {
            continue;
        }
        right = std::max(right, w->geometry().right() + kGrowMargin);
        bottom = std::max(bottom, w->geometry().bottom() + kGrowMargin);
    }
    const int dx = right - inside.right();
    const int dy = bottom - inside.bottom();
    if (dx > 0 || dy > 0) {
        form.Move(form.Left(), form.Top(), form.Width() + dx * kTwipsPerPixel,
                  form.Height() + dy * kTwipsPerPixel);
    }
}

// The form's window: its close box unloads the form instead of closing the window.
class FormWindow : public QMainWindow {
  public:
    explicit FormWindow(Form& form) : form_(form) {}

    // Fits the form's captions and grows it to its controls once control is back in the
    // event loop; several requests in one turn make one fit.
    void RequestFit() {
        if (fitPending_ || !isVisible()) {
            return;
        }
        fitPending_ = true;
        QTimer::singleShot(0, this, [this] {
            fitPending_ = false;
            form_.FitTexts();
            GrowToControls(form_);
        });
    }

  protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore(); // Unload hides the window itself when the form agrees
        form_.Unload();
    }
    void resizeEvent(QResizeEvent* e) override {
        QMainWindow::resizeEvent(e);
        form_.Form_Resize();
    }

  private:
    Form& form_;
    bool fitPending_ = false;
};

// The form's inner surface: background colour, line items, and the form's mouse events.
class FormSurface : public QWidget {
  public:
    explicit FormSurface(Form& form) : form_(form) { setMouseTracking(true); }

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        form_.FitTexts(); // the room beside the controls at the right edge changed
    }
    void paintEvent(QPaintEvent*) override {
        {
            QPainter painter(this);
            painter.fillRect(rect(), ToQColor(form_.BackColor(), palette()));
            form_.PaintLines(painter);
        }
        form_.Form_Paint();
    }
    void mousePressEvent(QMouseEvent* e) override {
        const QPointF p = form_.ToUnits(e->position());
        form_.Form_MouseDown(ButtonMask(e->button()), ShiftMask(e->modifiers()), p.x(), p.y());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPointF p = form_.ToUnits(e->position());
        form_.Form_MouseMove(ButtonMask(e->buttons()), ShiftMask(e->modifiers()), p.x(), p.y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const QPointF p = form_.ToUnits(e->position());
        form_.Form_MouseUp(ButtonMask(e->button()), ShiftMask(e->modifiers()), p.x(), p.y());
    }

  private:
    Form& form_;
};

Qt::WindowFlags FlagsOf(FormKind kind) {
    switch (kind) {
    case FormKind::Dialog:
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
               Qt::WindowCloseButtonHint;
    case FormKind::Tool:
        return Qt::Tool;
    default:
        return Qt::Window;
    }
}

// The main window that windows kept on top are owned by: the last one made.
QPointer<QMainWindow>& OwnerWindow() {
    static QPointer<QMainWindow> owner;
    return owner;
}

// The window manager's frame around a top-level window: known once a window has been shown
// with one; until then a title bar and thin borders are assumed.
QMargins& KnownFrame() {
    static QMargins frame(4, 30, 4, 4);
    return frame;
}

QMargins FrameOf(const QWidget* window) {
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const bool offscreen = QGuiApplication::platformName() == "offscreen";
    if (window->isVisible() && outer != inner) {
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        if (!offscreen) {
            KnownFrame() = frame;
        }
        return frame;
    }
    return offscreen ? QMargins() : KnownFrame(); // offscreen: no window manager, no frame
}

// A free window placed where another shown free window of the program already stands moves
// down and right by a title bar's height until its spot is its own.
QPoint Cascaded(const QWidget* window, QPoint place, int step) {
    std::vector<QPoint> taken;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w != window && w->isVisible() && dynamic_cast<const FormWindow*>(w) != nullptr &&
            (w->windowFlags() & Qt::WindowType_Mask) == Qt::Window) {
            taken.push_back(w->frameGeometry().topLeft());
        }
    }
    step = std::max(step, 1);
    while (std::find(taken.begin(), taken.end(), place) != taken.end()) {
        place += QPoint(step, step);
    }
    return place;
}

// The available area of the screen that holds most of `frame`.
QRect AvailableAreaFor(const QRect& frame, const QWidget* window) {
    QScreen* best = nullptr;
    int bestArea = -1;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->geometry().intersected(frame);
        const int area = common.isEmpty() ? 0 : common.width() * common.height();
        if (area > bestArea) {
            best = s;
            bestArea = area;
        }
    }
    if (bestArea <= 0 && window->screen() != nullptr) {
        best = window->screen();
    }
    return best != nullptr ? best->availableGeometry() : QRect();
}

class Disposer : public QObject {
  public:
    explicit Disposer(std::unique_ptr<Form> form) : form_(std::move(form)) {}

  private:
    std::unique_ptr<Form> form_;
};

} // namespace

Form::Form(FormKind kind) : Container(nullptr, ScaleMode::Twips), kind_(kind) {
    window_ = new FormWindow(*this);
    window_->setWindowFlags(FlagsOf(kind));
    onTop_ = kind == FormKind::Tool;
    Init();
    caption_.Watch(window_);
}

Form::Form(MdiForm& parent) : Container(nullptr, ScaleMode::Twips), kind_(FormKind::MdiChild) {
    window_ = new FormWindow(*this);
    Init();
    subWindow_ = parent.MdiArea()->addSubWindow(window_);
    // Closing a child hides it; deleting it would leave the program's pointers dangling.
    subWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
    subWindow_->hide();
    // The sub-window draws the title bar: its painting takes the caption first.
    caption_.Watch(subWindow_);
}

void Form::Init() {
    auto* surface = new FormSurface(*this);
    window_->setCentralWidget(surface);
    SetSurface(surface);
}

Form::~Form() {
    caption_.Detach();
    if (subWindow_) {
        delete subWindow_.data();
    } else {
        delete window_.data();
    }
}

void Form::SetCentral(QWidget* central) {
    window_->setCentralWidget(central); // deletes the previous surface
    SetSurface(central);
}

QWidget* Form::Outer() const {
    return subWindow_ ? static_cast<QWidget*>(subWindow_.data()) : window_.data();
}

namespace {

QRect OuterRect(const QWidget* outer, bool child) {
    return child ? outer->geometry() : outer->frameGeometry();
}

} // namespace

double Form::Left() const {
    return OuterRect(Outer(), subWindow_).x() * kTwipsPerPixel;
}
double Form::Top() const {
    return OuterRect(Outer(), subWindow_).y() * kTwipsPerPixel;
}
double Form::Width() const {
    return OuterRect(Outer(), subWindow_).width() * kTwipsPerPixel;
}
double Form::Height() const {
    return OuterRect(Outer(), subWindow_).height() * kTwipsPerPixel;
}

void Form::Move(double left, double top, double width, double height) {
    const int x = TwipsToPixels(left);
    const int y = TwipsToPixels(top);
    const int w = std::max(0, TwipsToPixels(width));
    const int h = std::max(0, TwipsToPixels(height));
    if (subWindow_) {
        subWindow_->setGeometry(x, y, w, h);
        return;
    }
    // Width and height are outer sizes; resize() takes the inner one.
    const QMargins frame = FrameOf(window_);
    window_->move(x, y);
    window_->resize(std::max(0, w - frame.left() - frame.right()),
                    std::max(0, h - frame.top() - frame.bottom()));
    KeepOnScreen();
}

void Form::KeepOnScreen() {
    if (subWindow_ || window_->isMaximized() || window_->isMinimized()) {
        return;
    }
    // The window's position is its frame's; its size the inner one.
    const QMargins margins = FrameOf(window_);
    const QPoint place = window_->isVisible() ? window_->frameGeometry().topLeft() : window_->pos();
    const QRect frame(place, window_->size().grownBy(margins));
    const QRect area = AvailableAreaFor(frame, window_);
    if (area.isEmpty()) {
        return;
    }
    // Right and bottom edges first, so that a window larger than the area keeps its title
    // bar and left edge on screen.
    QPoint inside = kind_ == FormKind::Free ? Cascaded(window_, place, margins.top()) : place;
    inside.setX(std::max(area.left(), std::min(inside.x(), area.right() + 1 - frame.width())));
    inside.setY(std::max(area.top(), std::min(inside.y(), area.bottom() + 1 - frame.height())));
    if (inside != place) {
        window_->move(inside);
    }
}

void Form::ApplyOwner() {
    if (subWindow_ || kind_ == FormKind::Main) {
        return;
    }
    QMainWindow* owner = OwnerWindow();
    QWindow* wanted = nullptr;
    if (onTop_ && owner != nullptr && owner != window_) {
        owner->winId(); // the owner's native window, for the window manager to stack on
        wanted = owner->windowHandle();
    }
    window_->winId();
    QWindow* handle = window_->windowHandle();
    if (handle == nullptr || handle->transientParent() == wanted) {
        return;
    }
    // The window manager reads the owner when the window is mapped: map it again if shown.
    const bool shown = window_->isVisible();
    if (shown) {
        window_->hide();
    }
    handle->setTransientParent(wanted);
    if (shown) {
        window_->show();
    }
}

tk::WindowState Form::GetWindowState() const {
    const Qt::WindowStates s = Outer()->windowState();
    if (s & Qt::WindowMinimized) {
        return tk::WindowState::Minimized;
    }
    return s & Qt::WindowMaximized ? tk::WindowState::Maximized : tk::WindowState::Normal;
}

void Form::SetWindowState(tk::WindowState state) {
    constexpr Qt::WindowState kStates[] = {Qt::WindowNoState, Qt::WindowMinimized,
                                           Qt::WindowMaximized};
    Outer()->setWindowState(kStates[static_cast<int>(state)]);
}

void Form::SetOnTop(bool onTop) {
    if (subWindow_) {
        return; // a child stays inside its MDI area
    }
    onTop_ = onTop;
    ApplyOwner();
}

void Form::SetBackColor(OleColor c) {
    backColor_ = c;
    if (QWidget* s = Surface()) {
        s->update();
    }
}

bool Form::Visible() const {
    return !Outer()->isHidden() && !window_->isHidden();
}

void Form::Show() {
    Load();
    if (!subWindow_ && !window_->isVisible()) {
        ApplyOwner();
        KeepOnScreen();
    }
    window_->show();
    if (subWindow_) {
        subWindow_->show();
    }
    FitTexts(); // the surface has its size now
    GrowToControls(*this);
    Outer()->raise();
}

void Form::Hide() {
    Outer()->hide();
}

void Form::Load() {
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

bool Form::Unload() {
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0) {
        return false;
    }
    Hide();
    if (unloadedHook_) {
        const auto hook = std::move(unloadedHook_);
        unloadedHook_ = nullptr;
        hook();
    }
    return true;
}

QMenuBar* Form::MenuBar() const {
    return window_->menuBar();
}

void Form::Form_MouseDown(int, int, double, double) {}
void Form::Form_MouseMove(int, int, double, double) {}
void Form::Form_MouseUp(int, int, double, double) {}

MdiForm::MdiForm() : Form(FormKind::Main), area_(new QMdiArea) {
    SetCentral(area_);
    // The window takes the height the program gives it: with no child inside (free views),
    // the MDI area may shrink to nothing below the menu bar and the toolbar.
    area_->setMinimumSize(1, 1);
    OwnerWindow() = Window();
}

void RequestWindowFit(QWidget* window) {
    if (auto* w = dynamic_cast<FormWindow*>(window)) {
        w->RequestFit();
    }
}

void DisposeLater(std::unique_ptr<Form> form) {
    if (form) {
        (new Disposer(std::move(form)))->deleteLater();
    }
}

} // namespace tk
