#pragma once
// A workbook file as the spreadsheet transfer's cell sink: cells go to the first sheet of a new
// .xlsx workbook, written to a temporary file beside the target and renamed over it on Close.

#include <string>

#include "app/files/data_output_sheet.h"

struct lxw_workbook;
struct lxw_worksheet;

namespace files {

class XlsxSink final : public CellSink {
  public:
    explicit XlsxSink(std::string path);
    ~XlsxSink() override;
    XlsxSink(const XlsxSink&) = delete;
    XlsxSink& operator=(const XlsxSink&) = delete;

    // False when the workbook could not be started.
    bool Ok() const { return sheet_ != nullptr; }
    bool Write(const Cell& cell) override;
    // Writes the workbook out and puts it in place; false (and no file left) when that failed.
    bool Close();

  private:
    std::string path_;
    std::string temp_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
};

} // namespace files
