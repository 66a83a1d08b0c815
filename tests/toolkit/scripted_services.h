// A scripted stand-in for the toolkit's services, for tests: answers come from queues the test
// fills, every call is recorded, and DoEvents runs a hook the test supplies. An answer that was
// not scripted is the button set's cancel-like answer (Ok for OK only, No for Yes/No, Abort for
// Abort/Retry/Ignore, Cancel otherwise), an empty input, a cancelled dialog; it is counted in
// `unscripted` so a test can fail on it. Install it for a scope with ScopedServices.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/services.h"

namespace tk::testing {

struct MsgBoxCall {
    std::string prompt;
    MsgBoxStyle buttons;
    std::string title;
};

struct ProcessCall {
    std::string program;
    std::vector<std::string> arguments;
};

class ScriptedServices final : public Services {
  public:
    // Answers, taken from the front.
    std::deque<MsgBoxResult> msgBoxAnswers;
    std::deque<std::string> inputAnswers;
    std::deque<std::optional<std::string>> fileAnswers; // std::nullopt = Cancel
    std::deque<std::optional<OleColor>> colorAnswers;
    std::deque<bool> printerAnswers;
    bool processResult = true;
    bool documentResult = true;
    // Runs on every DoEvents and WaitEvents with the number of the call, from 0.
    std::function<void(int)> onDoEvents;

    // What was asked.
    std::vector<MsgBoxCall> msgBoxes;
    std::vector<std::string> inputPrompts;
    std::vector<FileDialogRequest> openDialogs;
    std::vector<FileDialogRequest> saveDialogs;
    std::vector<OleColor> colorDialogs;
    int printerDialogs = 0;
    std::vector<ProcessCall> processes;
    std::vector<std::string> documents;
    int doEventsCalls = 0;
    int unscripted = 0;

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

  private:
    std::optional<std::string> NextFile();
};

// Installs `services` for the lifetime of this object.
class ScopedServices {
  public:
    explicit ScopedServices(Services& services) : previous_(InstallServices(&services)) {}
    ~ScopedServices() { InstallServices(previous_); }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

  private:
    Services* previous_;
};

} // namespace tk::testing
