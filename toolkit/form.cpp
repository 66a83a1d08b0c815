#include "toolkit/form.h"
#include "toolkit/window_fit.h"
#include "toolkit/window_placement.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace tk {

namespace {

// The main window that windows kept on top are owned by: the last one made.
QPointer<QMainWindow>& OwnerWindow() {
    static QPointer<QMainWindow> owner;
    return owner;
}

// The least inner width and height of a top-level window placed by code.
constexpr int kLeastInnerPixels = 1;

// How long a window manager takes to frame a newly mapped window.
constexpr int kFrameSettleMs = 100;
// How many times a shown window is looked at for its frame before it is taken as unframed.
constexpr int kFrameChecks = 10;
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
    // Grown in one step to where it stops: a control that growing brings into view may itself
    // be cut (a column of buttons beside a column of lists), and asking the window system for
    // one size after another races with its answers.
    const QRect before = surface->rect();
    QRect inside = before;
    for (bool grew = true; grew;) {
        grew = false;
        for (const Control* c : form.Controls()) {
            const QWidget* w = c->Widget();
            const QRect seen = w != nullptr ? inside.intersected(w->geometry()) : QRect();
            if (w == nullptr || w->isHidden() || seen.width() <= kSliverPixels ||
                seen.height() <= kSliverPixels) {
                continue;
            }
            // Only a control the edge cuts makes it grow: one that ends at the edge fits.
            if (w->geometry().right() > inside.right()) {
                inside.setRight(w->geometry().right() + kGrowMargin);
                grew = true;
            }
            if (w->geometry().bottom() > inside.bottom()) {
                inside.setBottom(w->geometry().bottom() + kGrowMargin);
                grew = true;
            }
        }
    }
    // Never past the screen's available area, frame included.
    const QMainWindow* outer = form.Window();
    const QRect area = AvailableAreaFor(outer->frameGeometry(), outer);
    const QMargins frame = FrameOf(outer);
    const int roomX = area.width() - frame.left() - frame.right() - outer->width();
    const int roomY = area.height() - frame.top() - frame.bottom() - outer->height();
    const int dx = std::min(inside.right() - before.right(), std::max(0, roomX));
    const int dy = std::min(inside.bottom() - before.bottom(), std::max(0, roomY));
    if (dx > 0 || dy > 0) {
        QMainWindow* window = form.Window();
        const QSize size(window->width() + dx, window->height() + dy);
        // A window of fixed size keeps it fixed, at the size that shows its controls.
        if (window->minimumSize() == window->maximumSize()) {
            window->setFixedSize(size);
        } else {
            window->resize(size);
        }
        KeepInsideScreen(window, form.Kind());
    }
}

// The form's window: its close box unloads the form instead of closing the window.
class FormWindow : public QMainWindow {
  public:
    explicit FormWindow(Form& form) : form_(form) {}

    // Code placed the window: once the window manager has framed it, its frame is checked
    // against the screen again (the frame's size is known only then).
    void PlacedByCode() { placedByCode_ = true; }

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

    // Code asked the window system to take the window out of its maximised or minimised
    // state. The window manager's answer puts the window back where it stood before the state,
    // so a place code gives the window meanwhile is kept and given again once the manager has
    // answered. Asked for at once, it can be lost: Qt asks for no size the window still
    // reports, and the manager's answer undoes what it did ask for.
    void AwaitNormalState() {
        awaiting_ = Awaiting::StateAnswer;
        kept_.reset();
        windowHandle()->installEventFilter(this); // installed once however often asked
    }
    // Keeps the place code asks for while the manager's answer is awaited; false when none is.
    bool KeepWhileAwaited(const FormPlace& place) {
        if (awaiting_ != Awaiting::None) {
            kept_ = place;
        }
        return awaiting_ != Awaiting::None;
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        // The window system's word on the window's state reaches its native window only; the
        // first after the request ends that part of the wait, whatever it says.
        if (awaiting_ == Awaiting::StateAnswer && watched == windowHandle() &&
            e->type() == QEvent::WindowStateChange && e->spontaneous()) {
            constexpr Qt::WindowStates kSizeStates =
                Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
            if (!kept_ || (windowHandle()->windowStates() & kSizeStates)) {
                EndWait();
            } else if (StandsAtKept()) {
                // Still where the state had it: the manager tells the state before the place it
                // puts the window back at (openbox does), so the place follows that report.
                awaiting_ = Awaiting::PlaceReport;
            } else {
                GiveKeptPlace();
            }
        }
        return QMainWindow::eventFilter(watched, e);
    }

  protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore(); // Unload hides the window itself when the form agrees
        form_.Unload();
    }
    void resizeEvent(QResizeEvent* e) override {
        QMainWindow::resizeEvent(e);
        form_.Form_Resize();
        PlaceAfterReport(*e);
        CheckFrame();
    }
    void moveEvent(QMoveEvent* e) override {
        QMainWindow::moveEvent(e);
        PlaceReported(this);
        PlaceAfterReport(*e);
        CheckFrame();
    }
    void showEvent(QShowEvent* e) override {
        QMainWindow::showEvent(e);
        CheckWhenFramed(kFrameChecks);
    }

  private:
    enum class Awaiting { None, StateAnswer, PlaceReport };

    void EndWait() {
        awaiting_ = Awaiting::None;
        kept_.reset();
    }
    // The window stands at the kept place, as far as the window system has reported it.
    bool StandsAtKept() const {
        const auto same = [](double a, double b) { return TwipsToPixels(a) == TwipsToPixels(b); };
        return same(form_.Left(), kept_->left) && same(form_.Top(), kept_->top) &&
               same(form_.Width(), kept_->width) &&
               (!kept_->height || same(form_.Height(), *kept_->height));
    }
    void GiveKeptPlace() {
        const FormPlace place = *kept_;
        EndWait();
        form_.Move(place.left, place.top, place.width, place.height.value_or(form_.Height()));
    }
    // The window system's report of where the window manager put the window back.
    void PlaceAfterReport(const QEvent& e) {
        if (awaiting_ == Awaiting::PlaceReport && e.spontaneous()) {
            GiveKeptPlace();
        }
    }

    // The window manager frames a new window a moment after it is mapped, and framing it
    // need not move or resize it (no event tells): the frame is checked against the screen
    // once it is there, or after the last of `checks` looks (no window manager frames it).
    void CheckWhenFramed(int checks) {
        QTimer::singleShot(kFrameSettleMs, this, [this, checks] {
            if (!isVisible() || !isWindow()) {
                return;
            }
            const bool framed = HasKnownFrame(this) ||
                                QGuiApplication::platformName() == "offscreen";
            if (!framed && checks > 1) {
                CheckWhenFramed(checks - 1);
                return;
            }
            if (framed) {
                PlaceReported(this); // the frame says where the window manager put it
            }
            KeepInsideScreen(this, form_.Kind());
        });
    }

    void CheckFrame() {
        if (placedByCode_ && HasKnownFrame(this) &&
            form_.Kind() != FormKind::MdiChild) {
            placedByCode_ = false; // once: the user may move it anywhere afterwards
            KeepInsideScreen(this, form_.Kind());
        }
    }

    Form& form_;
    bool fitPending_ = false;
    bool placedByCode_ = false;
    Awaiting awaiting_ = Awaiting::None;
    std::optional<FormPlace> kept_;
};

// The form's inner surface: background colour, line items, and the form's mouse events.
class FormSurface : public QWidget {
  public:
    explicit FormSurface(Form& form) : form_(form) { setMouseTracking(true); }

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        form_.FitTexts(); // the room beside the controls at the right edge changed
        GrowToControls(form_); // the window manager may have framed it smaller than asked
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

// A hidden window reads as the frame it will be shown with, around its inner size, where code
// last put it: what its native window holds before it is framed (or, offscreen, the frame that
// making it adds) changes nothing, so placing it at its own Left, Top, Width and Height leaves it
// as it is.
QRect OuterRect(const QWidget* outer, bool child) {
    if (child) {
        return outer->geometry();
    }
    if (outer->isVisible()) {
        return outer->frameGeometry();
    }
    const QMargins frame = FrameOf(outer);
    const QPoint corner =
        CodePlace(outer).value_or(outer->geometry().topLeft() - QPoint(frame.left(), frame.top()));
    return {corner, outer->size().grownBy(frame)};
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

double Form::FrameHeight() const {
    if (subWindow_) {
        return (subWindow_->height() - window_->height()) * kTwipsPerPixel;
    }
    const int menu = window_->menuWidget() != nullptr && !window_->menuWidget()->isHidden()
                         ? window_->menuWidget()->sizeHint().height()
                         : 0;
    return (OuterRect(window_, false).height() - window_->height() + menu) * kTwipsPerPixel;
}

void Form::Move(double left, double top, double width) {
    if (!KeepWhileAwaited({left, top, width, std::nullopt})) {
        PlaceNow(left, top, width, Height());
    }
}

void Form::Move(double left, double top, double width, double height) {
    // Asked for at once too: a window manager that takes the window out of the state without
    // moving it gives no second chance.
    KeepWhileAwaited({left, top, width, height});
    PlaceNow(left, top, width, height);
}

bool Form::KeepWhileAwaited(const FormPlace& place) {
    return !subWindow_ && static_cast<FormWindow*>(window_.data())->KeepWhileAwaited(place);
}

void Form::PlaceNow(double left, double top, double width, double height) {
    const int x = TwipsToPixels(left);
    const int y = TwipsToPixels(top);
    const int w = std::max(0, TwipsToPixels(width));
    const int h = std::max(0, TwipsToPixels(height));
    if (subWindow_) {
        subWindow_->setGeometry(x, y, w, h);
        return;
    }
    // Width and height are outer sizes; resize() takes the inner one. A window no larger than
    // its frame keeps one pixel inside it: the window system never shows a window of no size.
    // Sized before it is placed: a resize asks for the size at the place the window last
    // reported, which would undo a move not yet reported.
    const QMargins frame = FrameOf(window_);
    window_->resize(std::max(kLeastInnerPixels, w - frame.left() - frame.right()),
                    std::max(kLeastInnerPixels, h - frame.top() - frame.bottom()));
    PlaceFrame(window_, QPoint(x, y));
    KeepOnScreen();
}

void Form::KeepOnScreen() {
    if (subWindow_) {
        return;
    }
    KeepInsideScreen(window_, kind_);
    static_cast<FormWindow*>(window_.data())->PlacedByCode();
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
    // Only the minimised and maximised flags change: an MDI child that loses its active flag
    // as well is restored by its area to a size of its own, however large it stood.
    constexpr Qt::WindowStates kSizeStates =
        Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    const Qt::WindowStates now = Outer()->windowState();
    const Qt::WindowStates wanted = (now & ~kSizeStates) | kStates[static_cast<int>(state)];
    if (wanted == now) {
        return;
    }
    if (!subWindow_ && window_->isVisible() && (now & kSizeStates) && !(wanted & kSizeStates)) {
        static_cast<FormWindow*>(window_.data())->AwaitNormalState();
    }
    Outer()->setWindowState(wanted);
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
        // Sized since it was placed: the place is given again with the size it is shown at.
        if (const std::optional<QPoint> placed = CodePlace(window_)) {
            PlaceFrame(window_, *placed);
        }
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
