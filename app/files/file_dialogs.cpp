/*
 * Builds file dialog requests that begin in the program's start directory and asks before an
 * existing file is replaced.
 */
#include "app/files/file_dialogs.h"

#include <filesystem>
#include <system_error>

#include "app/model/state/program_state.h"

namespace files {

namespace {

constexpr const char* kOverwriteQuestion = "This file already exists. Overwrite File?";

} // namespace

tk::FileDialogRequest FileRequest(const char* title, const char* filter) {
    tk::FileDialogRequest r;
    r.title = title;
    r.initDir = state::Program().files.StartDir;
    r.filter = filter;
    return r;
}

bool MayOverwrite(const std::string& path) {
    std::error_code ec;
    // The error_code form returns false instead of throwing when the query fails, and a false
    // result skips the question.
    return !std::filesystem::exists(path, ec) ||
           tk::MsgBox(kOverwriteQuestion, tk::MsgBoxStyle::YesNo) == tk::MsgBoxResult::Yes;
}

} // namespace files
