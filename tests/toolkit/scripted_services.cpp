/*
 * Each dialog call records what it was asked before it takes the front answer of its queue, so
 * even an unanswered call leaves a trace. An empty queue makes the call count itself in
 * `unscripted` and return a fixed answer. Process and document calls only record and return a
 * preset flag, and both event pumps end in the test's hook.
 */
#include "tests/toolkit/scripted_services.h"

namespace tk::testing {

namespace {

// Indexed by the numeric value of the style, so the order must stay that of MsgBoxStyle.
constexpr MsgBoxResult kUnscriptedAnswers[] = {
    MsgBoxResult::Ok,     // OkOnly
    MsgBoxResult::Cancel, // OkCancel
    MsgBoxResult::Abort,  // AbortRetryIgnore
    MsgBoxResult::Cancel, // YesNoCancel
    MsgBoxResult::No,     // YesNo
    MsgBoxResult::Cancel, // RetryCancel
};

// An empty result means the queue ran out. For file and colour answers T is itself optional, so a
// scripted Cancel comes back as a filled outer optional holding an empty one and is not counted as
// unscripted.
template <class T> std::optional<T> Take(std::deque<T>& queue) {
    if (queue.empty()) {
        return std::nullopt;
    }
    T v = std::move(queue.front());
    queue.pop_front();
    return v;
}

} // namespace

MsgBoxResult ScriptedServices::MsgBox(const std::string& prompt, MsgBoxStyle buttons,
                                      const std::string& title) {
    msgBoxes.push_back({prompt, buttons, title});
    if (auto a = Take(msgBoxAnswers)) {
        return *a;
    }
    ++unscripted;
    return kUnscriptedAnswers[static_cast<int>(buttons)];
}

std::string ScriptedServices::InputBox(const std::string& prompt, const std::string&,
                                       const std::string&) {
    inputPrompts.push_back(prompt);
    if (auto a = Take(inputAnswers)) {
        return *a;
    }
    ++unscripted;
    return {};
}

// Open and save dialogs share one queue, so their answers must be scripted in the order the
// dialogs appear.
std::optional<std::string> ScriptedServices::NextFile() {
    if (auto a = Take(fileAnswers)) {
        return *a;
    }
    ++unscripted;
    return std::nullopt;
}

std::optional<std::string> ScriptedServices::ShowOpen(const FileDialogRequest& request) {
    openDialogs.push_back(request);
    return NextFile();
}

std::optional<std::string> ScriptedServices::ShowSave(const FileDialogRequest& request) {
    saveDialogs.push_back(request);
    return NextFile();
}

std::optional<OleColor> ScriptedServices::ShowColor(OleColor initial) {
    colorDialogs.push_back(initial);
    if (auto a = Take(colorAnswers)) {
        return *a;
    }
    ++unscripted;
    return std::nullopt;
}

bool ScriptedServices::ShowPrinter(QPrinter&) {
    ++printerDialogs;
    if (auto a = Take(printerAnswers)) {
        return *a;
    }
    ++unscripted;
    return false;
}

bool ScriptedServices::StartProcess(const std::string& program,
                                    const std::vector<std::string>& arguments) {
    processes.push_back({program, arguments});
    return processResult;
}

bool ScriptedServices::OpenDocument(const std::string& target) {
    documents.push_back(target);
    return documentResult;
}

void ScriptedServices::DoEvents() {
    // Counted before the hook runs, so a DoEvents nested in the hook gets the next number.
    const int call = doEventsCalls++;
    if (onDoEvents) {
        onDoEvents(call);
    }
}

void ScriptedServices::WaitEvents(int) {
    DoEvents();
}

} // namespace tk::testing
