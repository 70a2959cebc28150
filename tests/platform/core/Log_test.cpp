/*
 * Checks that log text is made harmless to a terminal and to line-based reading while valid UTF-8
 * stays legible. Text goes in through info() or error(), and the result is read back from the
 * stored lines, from the sink and from escapeLogText().
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace bc {
namespace {

using namespace std::string_literals;

TEST(Log, EscapesControlCharactersAndRawBytesButKeepsUtf8) {
    // The text is a std::string with an s suffix on the NUL case, since a plain literal would end
    // at the zero byte. Some literals are split in two because a hex escape swallows any hex
    // digits after it. Malformed UTF-8 is escaped byte by byte, while a well-formed C1 control is
    // written as its code point.
    const struct {
        const char* name;
        std::string text, stored;
    } cases[] = {
        {"plain text", "aaa PubliController-290: Cargando Banner 0",
         "aaa PubliController-290: Cargando Banner 0"},
        {"Spanish accents", "Configuraci\xc3\xb3n aplicada: a\xc3\xb1o", "Configuraci\xc3\xb3n aplicada: a\xc3\xb1o"},
        {"emoji", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"line breaks and tabs", "a\nb\rc\td", "a\\nb\\rc\\td"},
        {"terminal escape", "\x1b[2K\x1b[1Ared", "\\x1b[2K\\x1b[1Ared"},
        {"NUL and DEL", "a\0b\x7f"s, "a\\x00b\\x7f"},
        {"C1 control (CSI)", "a\xc2\x9b" "2Kb", "a\\u009b2Kb"},
        {"non-breaking space stays", "a\xc2\xa0z", "a\xc2\xa0z"},
        {"Latin-1 byte", "Espa\xf1" "a", "Espa\\xf1a"},
        {"cut sequence", "\xe6\x97", "\\xe6\\x97"},
        {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"encoded surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log for each case, so its only line is the one under test.
        Log log;
        log.info(c.text);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log.lines()[0].text, c.stored);
        EXPECT_EQ(escapeLogText(c.text), c.stored);
    }
}

// A placement id from the server once wrote a line of its own that looked like ours.
TEST(Log, TextFromAServerCannotForgeALine) {
    Log log;
    std::string printed;
    // The sink adds the one line break a line should have, so any other in `printed` came from the
    // id.
    log.setSink([&](const LogLine& line) { printed += line.text + "\n"; });
    const std::string id =
        "B-1\n\x1b[2K[info] aaa PubliController-260: Configuraci\xc3\xb3n aplicada: 9 ubicaciones";
    log.error("aaa PubliController-228: Error leyendo la configuración: \"" + id + "\"");
    EXPECT_EQ(printed.find('\n'), printed.size() - 1);  // one line, its own end only
    EXPECT_EQ(printed.find('\x1b'), std::string::npos);
    EXPECT_TRUE(log.contains("\"B-1\\n\\x1b[2K[info] aaa PubliController-260: "
                             "Configuraci\xc3\xb3n aplicada: 9 ubicaciones\""));
}

}  // namespace
}  // namespace bc
