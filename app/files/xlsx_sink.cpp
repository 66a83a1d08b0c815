/*
 * Passes cells to a libxlsxwriter workbook under a temporary name and gives it the target name on
 * a successful Close. A sink destroyed before Close discards its workbook.
 */
#include "app/files/xlsx_sink.h"

#include <cstdio>
#include <type_traits>
#include <unistd.h>

#include <xlsxwriter.h>

namespace files {

// temp_ is built from path_, which works because path_ is declared first.
XlsxSink::XlsxSink(std::string path) : path_(std::move(path)), temp_(path_ + ".part") {
    book_ = workbook_new(temp_.c_str());
    if (book_ != nullptr) {
        sheet_ = workbook_add_worksheet(book_, nullptr);
    }
}

XlsxSink::~XlsxSink() {
    if (book_ != nullptr) {
        // Closing is what frees the workbook; the file it writes is then deleted.
        workbook_close(book_);
        ::unlink(temp_.c_str());
    }
}

bool XlsxSink::Write(const Cell& cell) {
    if (sheet_ == nullptr) {
        return false;
    }
    // Cell rows count from 1, the library's from 0; columns are passed unchanged.
    const auto row = static_cast<lxw_row_t>(cell.row - 1);
    const auto col = static_cast<lxw_col_t>(cell.column);
    const lxw_error e = std::visit(
        [&](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>) {
                return worksheet_write_number(sheet_, row, col, v, nullptr);
            } else {
                return worksheet_write_string(sheet_, row, col, v.c_str(), nullptr);
            }
        },
        cell.value);
    return e == LXW_NO_ERROR;
}

bool XlsxSink::Close() {
    if (book_ == nullptr) {
        return false;
    }
    const lxw_error e = workbook_close(book_);
    // workbook_close has freed the workbook even if it failed, so later calls must find null
    // pointers.
    book_ = nullptr;
    sheet_ = nullptr;
    if (e != LXW_NO_ERROR || std::rename(temp_.c_str(), path_.c_str()) != 0) {
        ::unlink(temp_.c_str());
        return false;
    }
    return true;
}

} // namespace files
