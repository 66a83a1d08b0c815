// Texts typed into the program's boxes reach the settings file; whatever a box lets through, the
// file's reader takes back whole, and what no box lets through never makes a file unreadable.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

#include "app/files/settings_reader.h"
#include "app/files/settings_schema.h"
#include "app/routines/setup/serial_trigger_panel.h"
#include "app/routines/files/settings_writer.h"
#include "app/setup/trig.h"
#include "app/tools/frm_search.h"
#include "settings_sample.h"
#include "tests/app/windows_fixture.h"
#include "toolkit/text/code_page.h"

namespace {

// Every character a text box lets through: the code page's bytes 0x20..0xFF.
std::string EveryStorableCharacter() {
    std::string codes;
    for (int b = 0x20; b <= 0xFF; ++b) {
        codes.push_back(static_cast<char>(b));
    }
    return tk::FromWindows1252(codes);
}

// Texts that test the framing: quotes, commas and blanks where they change how a text is
// written.
std::vector<std::string> TypedTexts() {
    const std::string all = EveryStorableCharacter();
    return {all,   " " + all, "\"" + all, all + " ", ",",   "\"",      "\"\"",
            " , ", "a\"b,c",  "",         "\xC3\xBF", "x\"", "\"\",\"\""};
}

std::string* TextCell(files::SettingsImage image, const files::SchemaRow& row) {
    return std::get<std::string*>(row.cell(image, row.a, row.b, files::Direction::Read));
}

// Each round gives every text field of the file another of the texts, so that every field
// carries every text once.
TEST(SettingsTexts, EveryTextFieldReadsBackWhateverTheBoxesLetThrough) {
    const std::vector<std::string> texts = TypedTexts();
    for (std::size_t round = 0; round < texts.size(); ++round) {
        SCOPED_TRACE(round);
        auto records = std::make_unique<state::ProgramState>();
        files::SettingsControls controls;
        files::testing::FillSample(*records, controls);
        files::SettingsImage image{records.get(), &controls};
        std::size_t field = 0;
        for (const files::SchemaRow& row : files::SettingsSchema()) {
            if (row.kind == files::Kind::Text && row.stored) {
                *TextCell(image, row) = texts[(field++ + round) % texts.size()];
            }
        }
        ASSERT_GT(field, 16000u);
        const std::string bytes = files::SettingsFileText(image);
        files::ParsedSettings parsed = files::ParseSettings(bytes);
        ASSERT_EQ(parsed.status, files::ParseStatus::Complete) << parsed.message << parsed.line;
        field = 0;
        int wrong = 0;
        for (const files::SchemaRow& row : files::SettingsSchema()) {
            if (row.kind == files::Kind::Text && row.stored) {
                const std::string& expected = texts[(field++ + round) % texts.size()];
                if (*TextCell(parsed.Image(), row) != expected && ++wrong < 5) {
                    ADD_FAILURE() << "\"" << row.key << "\" " << row.a << "," << row.b;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Texts no box lets through, set from code, still give a file the reader takes whole.
TEST(SettingsTexts, ControlCharactersSetByCodeNeverMakeTheFileUnreadable) {
    auto records = std::make_unique<state::ProgramState>();
    files::SettingsControls controls;
    files::testing::FillSample(*records, controls);
    files::SettingsImage image{records.get(), &controls};
    std::string controlsText;
    for (int c = 0; c < 0x20; ++c) {
        controlsText.push_back(static_cast<char>(c));
    }
    for (const files::SchemaRow& row : files::SettingsSchema()) {
        if (row.kind == files::Kind::Text && row.stored) {
            *TextCell(image, row) = "a" + controlsText + "\xE2\x86\x92z"; // an arrow: no code
        }
    }
    const files::ParsedSettings parsed = files::ParseSettings(files::SettingsFileText(image));
    EXPECT_EQ(parsed.status, files::ParseStatus::Complete) << parsed.message << parsed.line;
}

class TypedBoxes : public WindowsTest {};

// The boxes whose texts go into the settings file refuse control characters, typed or pasted.
TEST_F(TypedBoxes, BoxesWhoseTextsAreSavedRefuseControlCharacters) {
    setup::SerialTriggerPanel& serial = *setup::TrigWindow().serialPanel;
    tools::frmSearch& search = tools::SearchWindow();
    const std::vector<std::pair<const char*, tk::TextBox*>> boxes = {
        {"Form2.Text1", &F2().Text1},
        {"Form2.Text2", &F2().Text2},
        {"serial Text4(0)", &serial.Text4[0]},
        {"search TextSearch(0)", &search.TextSearch[0]},
    };
    for (const auto& [name, box] : boxes) {
        SCOPED_TRACE(name);
        const std::string before = box->Text();
        QLineEdit* edit = box->Edit();
        for (const char* pasted : {"1\r\n", "\x01", "0\t1", "\x1B"}) {
            edit->end(false);
            QApplication::clipboard()->setText(QString::fromLatin1(pasted));
            edit->paste();
            EXPECT_EQ(box->Text(), before);
        }
    }
}

} // namespace
