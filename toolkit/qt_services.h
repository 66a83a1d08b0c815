// The Qt implementation of the services: Qt's modal dialogs, QProcess and QDesktopServices,
// and QCoreApplication's event processing.
#pragma once

#include <memory>

#include "toolkit/services.h"

class QFileDialog;

namespace tk {

class QtServices final : public Services {
  public:
    MsgBoxResult MsgBox(const std::string& prompt, MsgBoxStyle buttons,
                        const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    std::optional<std::string> ShowOpen(const FileDialogRequest& request) override;
    std::optional<std::string> ShowSave(const FileDialogRequest& request) override;
    std::optional<OleColor> ShowColor(OleColor initial) override;
    bool ShowPrinter(QPrinter& printer) override;
    bool StartProcess(const std::string& program,
                      const std::vector<std::string>& arguments) override;
    bool OpenDocument(const std::string& target) override;
    void DoEvents() override;
    void WaitEvents(int maxMs) override;
};

// The file dialog ShowOpen and ShowSave run, set up but not shown: Qt's own dialog (the same
// on every desktop) with name filters that ignore case, and no overwrite question (the forms
// ask their own).
std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest& request, bool save);

} // namespace tk
