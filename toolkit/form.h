// Forms: the program's windows.
//
// A form is a class derived from Form (the main window from MdiForm) whose controls are
// members named as the program names them, constructed with the form as their container, and
// whose handlers are member functions wired once in the constructor. The form's own events
// are the virtual functions Form_Load, Form_Unload, Form_Resize, Form_Paint and
// Form_MouseDown/Move/Up, which a form overrides as needed.
//
// - Kinds: the main window (a QMainWindow with an MDI area), MDI children inside it, free
//   top-level windows, dialogs (no minimise or maximise buttons) and tool windows. A tool
//   window stays on top of the main window (and its views) only: it is owned by the main
//   window (transient for it), so dialogs, message boxes, other programs and another copy's
//   windows still come above it. Any top-level form can be put on top with SetOnTop.
// - On screen: a top-level form placed by code (Move, Show) is moved inside its screen's
//   available area, title bar included, when it would fall outside it; a window larger than
//   that area keeps its title bar and left edge on screen.
// - Geometry: Left, Top, Width and Height are the window's outer frame in twips (12 a pixel);
//   an MDI child's are measured in its MDI area. Controls on the form are placed in the form's
//   scale units (twips unless SetScaleMode chooses pixels); ScaleWidth and ScaleHeight give
//   the inner surface in those units. Nothing is laid out.
// - Load: Form_Load runs once, the first time the form is loaded: by Load(), by Show(), or by
//   the first touch through a FormSlot. Construction itself never runs it.
// - Unload (also the window's close box): Form_Unload runs and may cancel by setting Cancel
//   to nonzero; otherwise the window is hidden. A form held by a FormSlot is then destroyed
//   once control is back in the event loop, and its next touch creates and loads it afresh;
//   a form the program holds itself (MDI children, timing views) is only hidden and keeps its
//   state and controls for the next Show.
// - Mouse events on the form's surface carry the button mask (1 left, 2 right, 4 middle; a
//   move reports the buttons held), the shift mask and X, Y in the form's scale units. Presses
//   on controls never reach them; presses on line items do.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

#include "toolkit/color.h"
#include "toolkit/control.h"
#include "toolkit/pending_text.h"

class QMdiArea;
class QMenuBar;
class QWidget;

namespace tk {

class MdiForm;

enum class FormKind { Main, MdiChild, Free, Dialog, Tool };
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// A place in twips asked for a top-level form; no height keeps the height it has then.
struct FormPlace {
    double left;
    double top;
    double width;
    std::optional<double> height;
};

class Form : public Container {
  public:
    // A top-level form of the given kind (not MdiChild).
    explicit Form(FormKind kind);
    // An MDI child of `parent`'s MDI area.
    explicit Form(MdiForm& parent);
    virtual ~Form();

    FormKind Kind() const { return kind_; }
    // The window that holds the form's menu bar, tool bar, status bar and surface.
    QMainWindow* Window() const { return window_; }
    // The outer window: the MDI sub-window of a child, else Window().
    QWidget* Outer() const;

    // The caption reads back at once; the window's title follows lazily (see pending_text.h),
    // so captions set many times within one turn of the event loop are laid out once.
    const std::string& Caption() const { return caption_.Text(); }
    void SetCaption(const std::string& caption) { caption_.Set(caption); }

    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double twips) { Move(twips, Top(), Width(), Height()); }
    void SetTop(double twips) { Move(Left(), twips, Width(), Height()); }
    void SetWidth(double twips) { Move(Left(), Top(), twips, Height()); }
    void SetHeight(double twips) { Move(Left(), Top(), Width(), twips); }
    void Move(double left, double top, double width, double height);
    // Keeps the height the window has in the normal state.
    void Move(double left, double top, double width);
    // Twips the frame (title bar, borders, menu bar) adds to the height of the window's
    // surface: Height() minus the surface's height, shown or not yet.
    double FrameHeight() const;

    tk::WindowState GetWindowState() const;
    // A shown top-level window taken out of the maximised or minimised state goes where the
    // window manager puts it back; a place code gives it (Move) before the manager has
    // answered is given again once it has.
    void SetWindowState(tk::WindowState state);
    // Keeps the window above the main window (see Kinds above), or lets it go behind.
    void SetOnTop(bool onTop);
    bool OnTop() const { return onTop_; }

    OleColor BackColor() const { return backColor_; }
    void SetBackColor(OleColor c);
    const std::string& Tag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }

    bool Visible() const;
    // Loads the form if needed and shows it.
    void Show();
    void Hide();
    // Runs Form_Load unless it already ran.
    void Load();
    bool Loaded() const { return loaded_; }
    // Runs Form_Unload; false when the handler cancelled. See the header comment.
    bool Unload();

    // The window's menu bar, made on first use.
    QMenuBar* MenuBar() const;

    virtual void Form_Load() {}
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    virtual void Form_Resize() {}
    virtual void Form_Paint() {}
    virtual void Form_MouseDown(int Button, int Shift, double X, double Y);
    virtual void Form_MouseMove(int Button, int Shift, double X, double Y);
    virtual void Form_MouseUp(int Button, int Shift, double X, double Y);

    // Called after an unload that was not cancelled; FormSlot uses it.
    void SetUnloadedHook(std::function<void()> hook) { unloadedHook_ = std::move(hook); }

  protected:
    // The central widget of an MDI form.
    void SetCentral(QWidget* central);

  private:
    void Init();
    // Makes the window transient for the main window while it is on top, for none otherwise.
    void ApplyOwner();
    // Moves a top-level window inside its screen's available area, frame included.
    void KeepOnScreen();
    // Keeps the place for the window manager's answer to a state change, while one is
    // awaited; false when none is.
    bool KeepWhileAwaited(const FormPlace& place);
    // Puts the window at the place now.
    void PlaceNow(double left, double top, double width, double height);

    FormKind kind_;
    bool onTop_ = false;
    QPointer<QMainWindow> window_;
    QPointer<QMdiSubWindow> subWindow_;
    PendingText caption_{[this](const std::string& caption) {
        if (window_) {
            window_->setWindowTitle(ToQ(caption));
        }
    }};
    OleColor backColor_ = kSysButtonFace;
    std::string tag_;
    bool loaded_ = false;
    std::function<void()> unloadedHook_;
};

// The main window: a form whose surface is an MDI area that holds the MDI children. Its load
// and unload events are named MDIForm_Load and MDIForm_Unload.
class MdiForm : public Form {
  public:
    MdiForm();
    QMdiArea* MdiArea() const { return area_; }

    virtual void MDIForm_Load() {}
    virtual void MDIForm_Unload(int& Cancel) { (void)Cancel; }
    void Form_Load() final { MDIForm_Load(); }
    void Form_Unload(int& Cancel) final { MDIForm_Unload(Cancel); }

  private:
    QMdiArea* area_;
};

// Destroys `form` once control is back in the event loop at the level where this was called,
// so that a form may unload itself from inside its own handler.
void DisposeLater(std::unique_ptr<Form> form);

// Load on first use: the form is created and its Form_Load runs the first time it is touched;
// after it unloads, the next touch creates and loads it afresh.
template <class F> class FormSlot {
  public:
    using Factory = std::function<std::unique_ptr<F>()>;
    FormSlot() : make_([] { return std::make_unique<F>(); }) {}
    explicit FormSlot(Factory make) : make_(std::move(make)) {}
    FormSlot(const FormSlot&) = delete;
    FormSlot& operator=(const FormSlot&) = delete;

    F& operator()() {
        if (!form_) {
            form_ = make_();
            form_->SetUnloadedHook([this] { DisposeLater(std::move(form_)); });
            form_->Load();
        }
        return *form_;
    }
    F* operator->() { return &(*this)(); }
    // True while the form exists; never creates it.
    bool Loaded() const { return form_ != nullptr; }
    F* IfLoaded() const { return form_.get(); }

  private:
    Factory make_;
    std::unique_ptr<F> form_;
};

} // namespace tk
