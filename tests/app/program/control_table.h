// The machinery of the control table: what a person sees of the running program (a snapshot),
// the controls of every window as Qt holds them, and the press, pick or scroll a person gives
// each kind of control.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/model/state/program_state.h"
#include "app/routines/files/settings_windows.h"
#include "app/routines/files/settings_writer.h"
#include "tests/toolkit/scripted_services.h"
#include "toolkit/event.h"
#include "toolkit/form.h"
#include "toolkit/menu.h"

namespace program_test {

// One thing a person presses, picks or scrolls: a menu item's action or a control's widget.
struct Target {
    // A QAction for a menu item, a QWidget for a control, or null when a toolkit control has no
    // widget. Null is let through here, and Use in the control table turns it into the reason "no
    // widget".
    QObject* object = nullptr;
    std::string name;
    bool pressed = true; // false: covered by the row, pressed in another window of its kind
};
using Targets = std::function<std::vector<Target>()>;

// The object's address in decimal, so that snapshot keys, places and targets name one object by
// the same string. It stands for the object only while that object lives: a window built anew
// between two snapshots shows as keys gone and keys come.
inline std::string Id(const QObject* o) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(o));
}

// ---- the controls of a window -------------------------------------------------------------

inline bool IsControlWidget(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) != nullptr ||
           qobject_cast<const QComboBox*>(w) != nullptr ||
           qobject_cast<const QListWidget*>(w) != nullptr ||
           qobject_cast<const QScrollBar*>(w) != nullptr ||
           qobject_cast<const QLineEdit*>(w) != nullptr;
}

// True for Qt's own parts of a widget (a combo box's line, a list's bars, the MDI area with the
// views, the menu bar's and tool bar's extension buttons) and for widgets of another window.
inline bool IsInnerPart(const QWidget* w, const QWidget* top) {
    if (w->isWindow() || w->objectName().startsWith("qt_")) {
        return true;
    }
    // The walk starts at the parent, so a list or combo box is not an inner part of itself, while
    // its bars and its line are. The MDI area is a scroll area too, so the main window does not
    // claim the views' controls; the table reaches them through the views' own forms.
    for (const QWidget* a = w->parentWidget(); a != nullptr && a != top; a = a->parentWidget()) {
        if (a->isWindow() || qobject_cast<const QComboBox*>(a) != nullptr ||
            qobject_cast<const QAbstractScrollArea*>(a) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(a) != nullptr ||
            qobject_cast<const QMenuBar*>(a) != nullptr) {
            return true;
        }
    }
    return false;
}

// The control a toolkit control stands for: its widget, or the first control inside it.
inline QWidget* ControlOf(QWidget* w) {
    if (w == nullptr || IsControlWidget(w)) {
        return w;
    }
    // A toolkit control may wrap its Qt control in a frame or container, so the children are
    // searched. When none of them is a control, the widget itself is returned and the target still
    // has an object to look at.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (IsControlWidget(c)) {
            return c;
        }
    }
    return w;
}

inline void AddMenuActions(const QList<QAction*>& actions, std::vector<QObject*>& out) {
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            continue;
        }
        // An action that opens a submenu is not a target itself, only the leaves below it are, so
        // an empty submenu adds nothing. An item placed straight on the menu bar without a menu
        // counts as a leaf.
        if (a->menu() != nullptr) {
            AddMenuActions(a->menu()->actions(), out);
        } else {
            out.push_back(a);
        }
    }
}

// Every menu item (leaves of the menu tree) and every control of a form's window.
inline std::vector<QObject*> ControlsOf(const tk::Form& form) {
    std::vector<QObject*> out;
    QMainWindow* top = form.Window();
    if (top == nullptr) {
        return out;
    }
    // The search for the bar stops at the window's direct children, so a menu bar deeper inside is
    // not taken for this window's own. A window without a bar just adds no menu items.
    if (QMenuBar* bar = top->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        AddMenuActions(bar->actions(), out);
    }
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (IsControlWidget(w) && !IsInnerPart(w, top)) {
            out.push_back(w);
        }
    }
    return out;
}

// Expects an action or a widget, as ControlsOf delivers them: anything else would leave `w` null
// and the last line reads through it. A button's tool tip is joined to its text so that a button
// with just an icon can still be told apart in the failure message.
inline std::string Describe(const QObject* o) {
    if (const auto* a = qobject_cast<const QAction*>(o)) {
        return "menu item \"" + a->text().toStdString() + "\"";
    }
    const auto* w = qobject_cast<const QWidget*>(o);
    std::string text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        text = b->text().toStdString() + b->toolTip().toStdString();
    } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        text = e->text().toStdString();
    } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        text = c->currentText().toStdString();
    }
    return std::string(o->metaObject()->className()) + " \"" + text + "\" at (" +
           std::to_string(w->x()) + "," + std::to_string(w->y()) + ") in \"" +
           w->window()->windowTitle().toStdString() + "\"";
}

// ---- what a person sees, and what lands in the records --------------------------------------

using Snapshot = std::map<std::string, std::string>;

// A print of a record's bytes: its numbers, and the short texts a string holds in place (a long
// text shows through its length). The settings file's text (AddSettings) holds the rest.
inline std::string BytesPrint(const unsigned char* bytes, std::size_t n) {
    // Each byte is mixed in by xor and then a multiplication, so both the values and their order
    // count. The product is meant to wrap around at 64 bits, and with n at 0 the start value comes
    // back unchanged.
    std::uint64_t h = 1469598103934665603ULL;
    for (std::size_t i = 0; i < n; ++i) {
        h = (h ^ bytes[i]) * 1099511628211ULL;
    }
    return std::to_string(h);
}
// Prints the object's own bytes, padding and pointers included. A container inside the record
// therefore shows through its pointers and sizes; elements changed in place on the heap do not
// alter this print, which is why the settings text is compared as well.
template <class R> std::string RecordPrint(const R& record) {
    return BytesPrint(reinterpret_cast<const unsigned char*>(&record), sizeof(R));
}

// A sampled print of a picture: every 61st pixel, enough to see a trace move.
inline std::string ImagePrint(const QImage& image) {
    std::uint64_t h = 1469598103934665603ULL;
    const auto* px = reinterpret_cast<const std::uint32_t*>(image.constBits());
    // Counted in units of four bytes. A 100 by 10 picture with 32-bit pixels gives n = 1000 and 17
    // samples, at 0, 61 and so on up to 976. A null image gives n = 0, so the loop does not run;
    // the size added at the end still tells it from a real picture.
    const qsizetype n = image.sizeInBytes() / 4;
    for (qsizetype i = 0; i < n; i += 61) {
        h = (h ^ px[i]) * 1099511628211ULL;
    }
    return std::to_string(h) + "/" + std::to_string(image.width()) + "x" +
           std::to_string(image.height());
}

inline void AddWidgets(Snapshot& s) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const std::string window = "w" + Id(top);
        s[window] = std::string(top->isVisible() ? "shown " : "hidden ") +
                    top->windowTitle().toStdString() + " " +
                    std::to_string(top->width()) + "x" + std::to_string(top->height());
        // A hidden window keeps its own line but none for its widgets. When a press opens it, the
        // keys of its widgets appear as new ones, and when it closes they vanish; both count as
        // changes for InWindow.
        if (!top->isVisible()) {
            continue;
        }
        for (QWidget* w : top->findChildren<QWidget*>()) {
            std::string v;
            if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
                v = b->text().toStdString() + (b->isChecked() ? " [x]" : " [ ]");
            } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
                v = e->text().toStdString();
            } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
                v = std::to_string(c->currentIndex()) + "/" + std::to_string(c->count()) + " " +
                    c->currentText().toStdString();
            } else if (const auto* l = qobject_cast<const QListWidget*>(w)) {
                v = std::to_string(l->currentRow()) + "/" + std::to_string(l->count());
            } else if (const auto* b = qobject_cast<const QScrollBar*>(w)) {
                v = std::to_string(b->value()) + " in " + std::to_string(b->minimum()) + ".." +
                    std::to_string(b->maximum());
            } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
                v = l->text().toStdString();
            } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
                v = g->title().toStdString();
            } else if (const auto* m = qobject_cast<const QMdiSubWindow*>(w)) {
                v = m->windowTitle().toStdString();
            } else {
                continue;
            }
            // The colours are part of the value because some effects, such as a palette pick in
            // the colour window, alter nothing else about a widget.
            const QPalette& colours = w->palette();
            v += " colours " + std::to_string(colours.color(w->backgroundRole()).rgb()) + "/" +
                 std::to_string(colours.color(w->foregroundRole()).rgb());
            s[window + "/" + Id(w)] = v + (w->isVisibleTo(top) ? " shown" : " hidden") +
                                      (w->isEnabled() ? "" : " disabled") + " @" +
                                      std::to_string(w->x()) + "," + std::to_string(w->y()) +
                                      " " + std::to_string(w->width()) + "x" +
                                      std::to_string(w->height());
        }
    }
}

inline void AddMenus(Snapshot& s, const QList<QAction*>& actions, const std::string& path) {
    for (QAction* a : actions) {
        // The path grows with each submenu, so the keys all begin with "menu/" when the caller
        // starts with "menu", and MenuMarks can cover them by that prefix. The id after "#" keeps
        // separators and items of equal caption apart.
        const std::string key = path + "/" + a->text().toStdString() + "#" + Id(a);
        s[key] = std::string(a->isChecked() ? "checked" : "unchecked") +
                 (a->isEnabled() ? "" : " disabled") + (a->isVisible() ? "" : " hidden");
        if (a->menu() != nullptr) {
            AddMenus(s, a->menu()->actions(), key);
        }
    }
}

inline void AddRecords(Snapshot& s, const state::ProgramState& p) {
    // The name given here must be the one a row passes to Record; a name that differs covers no
    // key, and a row relying on it alone would report that nothing changed.
    const auto add = [&s](const char* name, const auto& record) {
        s[std::string("record.") + name] = RecordPrint(record);
    };
    add("model", p.model);
    add("timebase", p.timebase);
    add("acquisition", p.acquisition);
    add("views", p.views);
    add("cursors", p.cursors);
    add("channels", p.channels);
    add("trigger", p.trigger);
    add("trigProgram", p.trigProgram);
    add("serialTrigger", p.serialTrigger);
    add("laGroups", p.laGroups);
    add("colors", p.colors);
    add("driver", p.driver);
    add("measure", p.measure);
    add("counter", p.counter);
    add("search", p.search);
    add("fft", p.fft);
    add("math", p.math);
    add("pattern", p.pattern);
    add("ui", p.ui);
    add("hardwareTest", p.hardwareTest);
}

// The settings as a settings file holds them.
inline void AddSettings(Snapshot& s) {
    files::SettingsControls controls;
    files::GatherSettingsControls(controls);
    s["settings"] = files::SettingsFileText({&state::Program(), &controls});
}

inline void AddFiles(Snapshot& s) {
    for (const QFileInfo& f : QDir::current().entryInfoList(QDir::Files)) {
        // Size and time of change together, so a file written again with the same length still
        // shows, as long as its time moves by a millisecond.
        s["file." + f.fileName().toStdString()] =
            std::to_string(f.size()) + " " +
            std::to_string(f.lastModified().toMSecsSinceEpoch());
    }
}

inline void AddDialogs(Snapshot& s, const tk::testing::ScriptedServices& d) {
    s["asked.messages"] = std::to_string(d.msgBoxes.size());
    s["asked.inputs"] = std::to_string(d.inputPrompts.size());
    s["asked.open"] = std::to_string(d.openDialogs.size());
    s["asked.save"] = std::to_string(d.saveDialogs.size());
    s["asked.colour"] = std::to_string(d.colorDialogs.size());
    s["asked.printer"] = std::to_string(d.printerDialogs);
    s["asked.process"] = std::to_string(d.processes.size());
    s["asked.document"] = std::to_string(d.documents.size());
}

// The keys of a snapshot that changed.
inline std::vector<std::string> ChangedKeys(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> changed;
    auto b = before.begin();
    auto a = after.begin();
    // Walks both sorted maps side by side. With before {a:1, b:2} and after {b:3, c:4} it yields a
    // (gone), b (other value) and c (new). The end of one map is tested before its iterator is
    // read, so either snapshot may be empty.
    while (b != before.end() || a != after.end()) {
        if (a == after.end() || (b != before.end() && b->first < a->first)) {
            changed.push_back((b++)->first);
        } else if (b == before.end() || a->first < b->first) {
            changed.push_back((a++)->first);
        } else {
            if (a->second != b->second) {
                changed.push_back(a->first);
            }
            ++a;
            ++b;
        }
    }
    return changed;
}

// The keys of a snapshot that changed, apart from `ignored`.
inline std::vector<std::string> Changes(const Snapshot& before, const Snapshot& after,
                                        const std::function<bool(const std::string&)>& ignored) {
    std::vector<std::string> changed;
    std::set<std::string> keys;
    for (const auto& [k, v] : before) {
        keys.insert(k);
    }
    for (const auto& [k, v] : after) {
        keys.insert(k);
    }
    for (const std::string& k : keys) {
        const auto b = before.find(k);
        const auto a = after.find(k);
        const bool same = b != before.end() && a != after.end() && b->second == a->second;
        if (!same && !ignored(k)) {
            // A key missing on one side is written as "-", for example statusbar: "shown" ->
            // "hidden" for a changed one and x: "-" -> "1" for a new one.
            changed.push_back(k + ": \"" + (b != before.end() ? b->second : "-") + "\" -> \"" +
                              (a != after.end() ? a->second : "-") + "\"");
        }
    }
    return changed;
}

// ---- where an effect lands ----------------------------------------------------------------

// A part of the snapshot a row's effect must change: the keys it covers.
struct Place {
    std::string name;
    std::function<bool(const std::string& key)> covers;
};

// The widget a snapshot key of AddWidgets names ("w<window>/<widget>"); empty for other keys.
inline std::string WidgetIdOf(const std::string& key) {
    // "w12/34" gives "34". A window's own key "w12" has no slash and a menu key does not begin
    // with w, so both give the empty string, which no widget id equals.
    const auto slash = key.rfind('/');
    return key.rfind("w", 0) == 0 && slash != std::string::npos ? key.substr(slash + 1)
                                                                 : std::string();
}

inline Place Key(std::string key) {
    return {key, [key](const std::string& k) { return k == key; }};
}
inline Place KeysFrom(std::string prefix) {
    return {prefix + "...", [prefix](const std::string& k) { return k.rfind(prefix, 0) == 0; }};
}
inline Place Record(const char* name) {
    return Key(std::string("record.") + name);
}
inline Place Asked(const char* what) {
    return Key(std::string("asked.") + what);
}
inline Place ViewPictures() {
    return KeysFrom("picture.view");
}
inline Place Picture(const char* which) {
    return Key(std::string("picture.") + which);
}
inline Place Files() {
    return KeysFrom("file.");
}
inline Place SettingsText() {
    return Key("settings");
}
inline Place BoardRequests() {
    return Key("board.requests");
}
inline Place MenuMarks() {
    return KeysFrom("menu/");
}

// The window of a form and every widget in it (its frame too, when it has one).
template <class F> Place InWindow(F& (*form)(), std::string name) {
    return {name, [form](const std::string& k) {
                // The ids are gathered anew for each key that is judged, after the press. That way
                // a window or widget the press has just created is covered, which a set built
                // along with the table would miss.
                std::set<std::string> ids;
                const tk::Form& f = form();
                QWidget* top = f.Window() != nullptr ? f.Window()->window() : nullptr;
                for (QWidget* w : {static_cast<QWidget*>(f.Window()), f.Outer(), top}) {
                    if (w == nullptr) {
                        continue;
                    }
                    ids.insert(Id(w));
                    for (QWidget* c : w->findChildren<QWidget*>()) {
                        ids.insert(Id(c));
                    }
                }
                const auto slash = k.rfind('/');
                // For a widget key the id follows the last slash; for a window key "w12" it
                // follows the leading w. The test for the w comes last and drops keys of other
                // kinds whose tail was cut the same way.
                const std::string id = k.substr(slash == std::string::npos ? 1 : slash + 1);
                return k.rfind("w", 0) == 0 && ids.count(id) > 0;
            }};
}

// ---- targets from the forms' members ---------------------------------------------------------

inline QObject* ObjectOf(tk::MenuItem& m) {
    // Being no template, this overload wins over the one below for a menu item, which has an
    // action in place of a widget.
    return m.Action();
}
template <class C> QObject* ObjectOf(C& control) {
    return ControlOf(control.Widget());
}

template <class F, class C> Targets One(F& (*form)(), C F::*member, std::string name) {
    // The form and member are looked up when the targets are asked for, not when the table is
    // built, so the row finds the widget that exists at that moment.
    return [form, member, name] {
        return std::vector<Target>{{ObjectOf(form().*member), name}};
    };
}

template <class F, class C>
Targets All(F& (*form)(), tk::ControlArray<C> F::*member, std::string name) {
    return [form, member, name] {
        std::vector<Target> out;
        (form().*member).ForEach([&](int i, C& c) {
            // The index goes into the name, as in "thickness(2)"; failure messages show it, and a
            // row's `hidden` function may read it to tell elements apart.
            out.push_back({ObjectOf(c), name + "(" + std::to_string(i) + ")"});
        });
        return out;
    };
}

// A control of a form, or any element of a control array, as the snapshot shows it.
template <class F, class C> Place Control(F& (*form)(), C F::*member, std::string name) {
    return {name, [form, member](const std::string& k) {
                const std::string id = WidgetIdOf(k);
                if (id.empty()) {
                    return false;
                }
                // An array is recognised by its ForEach, and one matching element is enough. Other
                // controls are compared directly, so rows write Control the same way for both.
                if constexpr (requires { (form().*member).ForEach([](int, auto&) {}); }) {
                    bool hit = false;
                    (form().*member).ForEach([&](int, auto& c) { hit = hit || Id(ObjectOf(c)) == id; });
                    return hit;
                } else {
                    return Id(ObjectOf(form().*member)) == id;
                }
            }};
}

template <class T> inline constexpr bool kIsArray = false;
template <class T> inline constexpr bool kIsArray<tk::ControlArray<T>> = true;

inline Targets Join(std::vector<Targets> parts) {
    // The parts are asked in the order given and their targets kept in that order, so a row can
    // rely on the sequence in which its controls are pressed. The parts are copied into the
    // closure and outlive the call.
    return [parts] {
        std::vector<Target> out;
        for (const Targets& t : parts) {
            const std::vector<Target> more = t();
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    };
}

} // namespace program_test
