// Services: the modal dialogs, the shell and the event pump, behind one seam.
//
// Every form reaches message boxes, input boxes, the file, colour and printer dialogs, process
// start, document opening and DoEvents through the free functions below, which forward to the
// installed Services. The default is the Qt implementation; tests install a scripted one with
// InstallServices, so that no test ever waits on a modal window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/color.h"

class QPrinter;

namespace tk {

// Button sets and answers, numbered as the program stores them.
enum class MsgBoxStyle {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};
enum class MsgBoxResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// An open or save dialog. `filter` is written as description and pattern pairs separated by
// "|": "Cfg File (*.ini)|*.ini"; several patterns of one entry are separated by ";". Patterns
// match file names whatever their case, so "*.INI" finds "DsoW3xx.ini". `filterIndex` picks
// the entry shown first, from 1.
struct FileDialogRequest {
    std::string title;
    std::string initDir;
    std::string filter;
    std::string fileName;
    int filterIndex = 1;
};

class Services {
  public:
    virtual ~Services() = default;
    virtual MsgBoxResult MsgBox(const std::string& prompt, MsgBoxStyle buttons,
                                const std::string& title) = 0;
    // The typed answer; "" when the user cancels.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;
    // The chosen path ("" for an empty choice); std::nullopt is the cancel condition.
    virtual std::optional<std::string> ShowOpen(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> ShowSave(const FileDialogRequest& request) = 0;
    // The chosen colour; std::nullopt when cancelled.
    virtual std::optional<OleColor> ShowColor(OleColor initial) = 0;
    // Lets the user set up `printer`; false when cancelled.
    virtual bool ShowPrinter(QPrinter& printer) = 0;
    // Starts `program` with `arguments`, each passed as it is, never through a shell; false
    // when it could not be started.
    virtual bool StartProcess(const std::string& program,
                              const std::vector<std::string>& arguments) = 0;
    // Opens a local document or a web address ("http://...", "https://...", "mailto:...")
    // with the desktop's application for it; false when that failed.
    virtual bool OpenDocument(const std::string& target) = 0;
    // Runs the pending window events and returns.
    virtual void DoEvents() = 0;
    // Runs pending events; when none is pending, waits for the next one at most `maxMs`.
    virtual void WaitEvents(int maxMs) = 0;
};

// Installs `services` (not owned); nullptr restores the Qt implementation. Returns the
// previously installed one.
Services* InstallServices(Services* services);
Services& CurrentServices();

inline MsgBoxResult MsgBox(const std::string& prompt, MsgBoxStyle buttons = MsgBoxStyle::OkOnly,
                           const std::string& title = {}) {
    return CurrentServices().MsgBox(prompt, buttons, title);
}
inline std::string InputBox(const std::string& prompt, const std::string& title = {},
                            const std::string& defaultText = {}) {
    return CurrentServices().InputBox(prompt, title, defaultText);
}
inline std::optional<std::string> ShowOpen(const FileDialogRequest& request) {
    return CurrentServices().ShowOpen(request);
}
inline std::optional<std::string> ShowSave(const FileDialogRequest& request) {
    return CurrentServices().ShowSave(request);
}
inline std::optional<OleColor> ShowColor(OleColor initial) {
    return CurrentServices().ShowColor(initial);
}
inline bool ShowPrinter(QPrinter& printer) {
    return CurrentServices().ShowPrinter(printer);
}
inline bool StartProcess(const std::string& program, const std::vector<std::string>& arguments) {
    return CurrentServices().StartProcess(program, arguments);
}
inline bool OpenDocument(const std::string& target) {
    return CurrentServices().OpenDocument(target);
}
inline void DoEvents() {
    CurrentServices().DoEvents();
}
inline void WaitEvents(int maxMs) {
    CurrentServices().WaitEvents(maxMs);
}

// The program's printer object: the printer dialog's choices apply to it, printing uses it.
QPrinter& Printer();
// Replaces the program's printer by a fresh one with the same printer name or output file, page
// layout, copies, collation, duplex, colour mode and page order: a Qt printer whose print could
// not start stays active, and no setting of it can change.
void ResetPrinter();

} // namespace tk
