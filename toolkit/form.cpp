#include "toolkit/form.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

namespace tk {

namespace {

// The form's window: its close box unloads the form instead of closing the window.
class FormWindow : public QMainWindow {
  public:
    explicit FormWindow(Form& form) : form_(form) {}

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
};

// The form's inner surface: background colour, line items, and the form's mouse events.
class FormSurface : public QWidget {
  public:
    explicit FormSurface(Form& form) : form_(form) { setMouseTracking(true); }

  protected:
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
        return Qt::Tool | Qt::WindowStaysOnTopHint;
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
    const QSize frame = window_->frameGeometry().size() - window_->size();
    window_->move(x, y);
    window_->resize(std::max(0, w - frame.width()), std::max(0, h - frame.height()));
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
    const bool shown = window_->isVisible();
    // Changing the flags hides a shown window; show it again.
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) {
        window_->show();
    }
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
    window_->show();
    if (subWindow_) {
        subWindow_->show();
    }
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
}

void DisposeLater(std::unique_ptr<Form> form) {
    if (form) {
        (new Disposer(std::move(form)))->deleteLater();
    }
}

} // namespace tk
