// The Window menu's arrangement of the timing views, and the Help menu.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/mainwindow/about_box.h"
#include "app/mainwindow/dso_q7.h"
#include "app/mainwindow/hardware_debug.h"
#include "app/mainwindow/maker.h"
#include "app/mainwindow/menu_rules.h"
#include "app/mainwindow/open_views.h"
#include "app/model/state/program_state.h"
#include "app/views/form1.h"
#include "toolkit/services.h"

namespace mainwindow {

namespace {

enum class Stack { TopToBottom, LeftToRight };

// The MDI children that an arrangement moves: shown and not minimised, the timing views first
// in view order, any other child after them.
std::vector<QMdiSubWindow*> ArrangedChildren(QMdiArea& area) {
    std::vector<QMdiSubWindow*> order;
    for (int v = 0; v < state::kMaxViews; ++v) {
        if (views::form1* view = model::ViewWindow(v)) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(view->Outer())) {
                order.push_back(sub);
            }
        }
    }
    for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder)) {
        if (std::find(order.begin(), order.end(), sub) == order.end()) {
            order.push_back(sub);
        }
    }
    std::erase_if(order,
                  [](QMdiSubWindow* sub) { return !sub->isVisible() || sub->isMinimized(); });
    return order;
}

// Stacks the children in equal strips across the whole MDI area.
void Tile(QMdiArea& area, Stack stack) {
    const std::vector<QMdiSubWindow*> children = ArrangedChildren(area);
    const QRect r = area.viewport()->rect();
    if (children.empty() || r.isEmpty()) {
        return; // nothing to arrange, or no room yet
    }
    const int n = static_cast<int>(children.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = children[static_cast<std::size_t>(i)];
        sub->showNormal();
        if (stack == Stack::TopToBottom) {
            const int top = r.height() * i / n;
            sub->setGeometry(0, top, r.width(), r.height() * (i + 1) / n - top);
        } else {
            const int left = r.width() * i / n;
            sub->setGeometry(left, 0, r.width() * (i + 1) / n - left, r.height());
        }
    }
}

} // namespace

void DsoQ7::windowCascade_Click() {
    MdiArea()->cascadeSubWindows();
}

void DsoQ7::windowTileHorizontal_Click() {
    Tile(*MdiArea(), Stack::TopToBottom);
    // View 1 stands above view 2 when both are open, free windows included.
    views::form1* first = model::ViewWindow(0);
    views::form1* second = model::ViewWindow(1);
    if (first != nullptr && second != nullptr && munTiming[0].Checked() && munTiming[1].Checked() &&
        first->Top() > second->Top()) {
        const double top = first->Top();
        first->SetTop(second->Top());
        second->SetTop(top);
    }
}

void DsoQ7::windowTileVertical_Click() {
    Tile(*MdiArea(), Stack::LeftToRight);
}

// Cascades, the same as "&Cascade".
void DsoQ7::windowArrangeIcons_Click() {
    windowCascade_Click();
}

void DsoQ7::Help_Topics_Click() {
    const std::string manual = state::Program().files.StartDir + "/" + maker::kManual;
    if (!std::filesystem::is_regular_file(manual)) {
        tk::MsgBox("The manual " + manual + " is missing.", tk::MsgBoxStyle::OkOnly, "Help");
        return;
    }
    if (!tk::OpenDocument(manual)) {
        tk::MsgBox("No program could be started to open the manual " + manual + ".",
                   tk::MsgBoxStyle::OkOnly, "Help");
    }
}

void DsoQ7::Quorinwebsite_Click() {
    tk::OpenDocument(maker::kWebAddress);
}

void DsoQ7::About_dso_Click() {
    frmAbout& box = AboutWindow();
    box.SetCaption(AboutCaption(state::Program().model.ModelCode));
    box.ShowHardwareVersion();
    box.Show();
}

void DsoQ7::Hardwaredebug_Click() {
    testhardware& window = HardwareDebugWindow();
    window.Fill();
    window.Show();
}

} // namespace mainwindow
