// The File menu's settings and spreadsheet commands in the running program: a settings file
// saved and loaded back through "Save Set&ting As..." and "Load &Setting" puts its "tool bar"
// value on the status-bar mark only and reads a line with a doubled quote as one item of its
// own; a transfer that writes only part of the data says so.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/files/frm_excel.h"
#include "app/mainwindow/open_views.h"
#include "app/views/form1.h"
#include "tests/app/program/program_fixture.h"

namespace program_test {
namespace {

class FileMenus : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartOnTheDemoModel();
        services_.msgBoxes.clear();
    }

    std::string SettingsPath() const { return WorkDir() + "/menus.ini"; }

    void SaveSettings() {
        services_.fileAnswers.push_back(SettingsPath());
        Main().mnuSaveSetting.Action()->trigger();
        ASSERT_TRUE(services_.msgBoxes.empty());
    }
    void LoadSettings() {
        services_.fileAnswers.push_back(SettingsPath());
        Main().mnuLoadSetting.Action()->trigger();
    }

    // The saved file's lines, each with its line end, and back.
    std::vector<std::string> SavedLines() const {
        std::ifstream in(SettingsPath(), std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            lines.push_back(line + "\n");
        }
        return lines;
    }
    void Rewrite(const std::vector<std::string>& lines) const {
        std::ofstream out(SettingsPath(), std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) {
            out << line;
        }
    }
    // The value line after the `n`-th key line `key` (from 0) becomes `value`.
    static void SetValue(std::vector<std::string>& lines, const std::string& key,
                         const std::string& value, int n = 0) {
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i] == key + "\r\n" && n-- == 0) {
                lines[i + 1] = value + "\r\n";
                return;
            }
        }
        FAIL() << "no key line " << key;
    }

    views::form1& View0() { return *model::ViewWindow(0); }
};

// The "tool bar" value lands on "&Status Bar", where the "status bar" value after it wins; the
// "Tool&bar" mark keeps what the user chose.
TEST_F(FileMenus, LoadedSettingsLeaveTheToolbarMarkAlone) {
    struct Case {
        bool toolbarMark;
        const char* toolBar;
        const char* statusBar;
    };
    const Case cases[] = {{true, "False", "True"},
                          {true, "True", "False"},
                          {false, "True", "True"},
                          {false, "False", "False"}};
    SaveSettings();
    const std::vector<std::string> saved = SavedLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.toolBar) + " " + c.statusBar);
        if (Main().viewtoolbar.Checked() != c.toolbarMark) {
            Main().viewtoolbar.Action()->trigger();
        }
        ASSERT_EQ(Main().viewtoolbar.Checked(), c.toolbarMark);
        std::vector<std::string> lines = saved;
        SetValue(lines, "tool bar", c.toolBar);
        SetValue(lines, "status bar", c.statusBar);
        Rewrite(lines);
        LoadSettings();
        EXPECT_EQ(Main().viewtoolbar.Checked(), c.toolbarMark);
        EXPECT_EQ(Main().mnuViewStatusBar.Checked(), std::string(c.statusBar) == "True");
    }
    EXPECT_TRUE(services_.msgBoxes.empty());
}

// A name line `"""` or `"a""` is one item that ends at its first closing quote; the lines after
// it are read where they stand, down to the file's last sections.
TEST_F(FileMenus, ANameLineWithADoubledQuoteKeepsTheLinesAfterIt) {
    SaveSettings();
    const std::vector<std::string> saved = SavedLines();
    for (const auto& [line, name] : {std::pair{"\"\"\"", ""}, std::pair{"\"a\"\"", "a"}}) {
        SCOPED_TRACE(line);
        const bool statusMark = !Main().mnuViewStatusBar.Checked();
        std::vector<std::string> lines = saved;
        SetValue(lines, "NAME_A1", line);
        SetValue(lines, "NAME_A2", "second");
        SetValue(lines, "status bar", statusMark ? "True" : "False");
        Rewrite(lines);
        LoadSettings();
        EXPECT_EQ(View0().Text17[0].Text(), name);
        EXPECT_EQ(View0().Text17[1].Text(), "second");
        EXPECT_EQ(Main().mnuViewStatusBar.Checked(), statusMark);
    }
}

class ExcelTransfer : public FileMenus {
  protected:
    // The transfer of buffer indexes from..to with the window's starting boxes.
    void Transfer(const std::string& from, const std::string& to) {
        Main().mnuExcel.Action()->trigger();
        files::frmExcel& w = files::ExcelWindow();
        for (const auto& [box, text] : {std::pair{0, from}, std::pair{1, to}}) {
            QLineEdit* edit = w.TxtAdds[box].Edit();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromStdString(text));
        }
        static_cast<QPushButton*>(w.cmdOk.Widget())->click();
        w.Hide();
    }
};

TEST_F(ExcelTransfer, ATransferThatStopsShortSaysWhatWasNotWritten) {
    Transfer("0", "20");
    const std::string book = WorkDir() + "/Book1.xlsx";
    ASSERT_EQ(services_.msgBoxes.size(), 1u);
    EXPECT_EQ(services_.msgBoxes[0].prompt, "The data were written to " + book + ".");

    // A range before the record: the sheet gets its headers and stops at the first index.
    Transfer("-50", "20");
    const std::string second = WorkDir() + "/Book2.xlsx";
    ASSERT_EQ(services_.msgBoxes.size(), 2u);
    EXPECT_EQ(services_.msgBoxes[1].prompt,
              "Not all the data were written to " + second +
                  ": the transfer stopped at buffer index -50 of A1, whose sample lies outside "
                  "the captured record.");
    ASSERT_EQ(services_.documents.size(), 2u);
    EXPECT_EQ(services_.documents[1], second);
}

} // namespace
} // namespace program_test
