// Process helpers of the host: UTF-16 to UTF-8, splitting a command line, the first window size.
#include "host_test.h"
#include "utils.h"

#include <string>

namespace {

struct Utf8Case {
    const char *name;
    std::wstring text;
    std::string expected;
};

} // namespace

// Bad UTF-16 makes the whole result empty: ab, a lone 0xD83C and cd give neither abcd nor a
// partial text. The result alone therefore can't tell invalid text from empty text.
HOST_TEST(utf8_from_wide_converts_valid_text_and_rejects_invalid_text) {
    // The low ten bits of each unit form the offset from 0x10000: (0x3C << 10) + 0x35C is 0xF35C,
    // which gives 0x1F35C.
    const std::wstring pair = {0xD83C, 0xDF5C}; // U+1F35C steaming bowl
    // A \x escape takes every hex digit after it, so the final e of the two-byte case stands in a
    // literal of its own; joined, \x9fe would be read as one number.
    const Utf8Case cases[] = {
        {"empty", L"", ""},
        {"ascii", L"--flag", "--flag"},
        {"two-byte letters", L"Gr\u00fc\u00dfe",
         "Gr\xc3\xbc\xc3\x9f"
         "e"},
        {"three-byte letters", L"\u62c9\u9eba", "\xe6\x8b\x89\xe9\xba\xba"},
        {"surrogate pair", pair, "\xf0\x9f\x8d\x9c"},
        {"unpaired high surrogate", std::wstring(L"ab") + wchar_t(0xD83C) + L"cd", ""},
        {"unpaired low surrogate at the end", std::wstring(L"ab") + wchar_t(0xDF5C), ""},
        {"reversed pair", std::wstring{0xDF5C, 0xD83C}, ""},
    };
    for (const Utf8Case &c : cases) {
        const std::string actual = Utf8FromWide(c.text.c_str());
        if (actual != c.expected)
            host_test::Fail(__FILE__, __LINE__, std::string("case ") + c.name);
    }
    CHECK_EQ(Utf8FromWide(nullptr), std::string());
}

HOST_TEST(utf8_from_wide_cuts_text_at_32767_units) {
    const std::wstring long_text(40000, L'a');
    // Longer text is cut, not rejected: the last 7233 of the 40000 letters are dropped.
    CHECK_EQ(Utf8FromWide(long_text.c_str()), std::string(32767, 'a'));

    // Two-byte letters: the cut counts UTF-16 units, not bytes.
    const std::wstring long_letters(40000, L'\u00e9');
    const std::string converted = Utf8FromWide(long_letters.c_str());
    CHECK_EQ(static_cast<long long>(converted.size()), 2LL * 32767);

    // Text of just the limit keeps its last unit, so a cut that is off by one shows here.
    const std::wstring exact(32767, L'b');
    CHECK_EQ(Utf8FromWide(exact.c_str()), std::string(32767, 'b'));
}

HOST_TEST(command_line_splits_into_utf8_arguments_without_the_program_path) {
    struct Case {
        const char *name;
        const wchar_t *command_line;
        std::vector<std::string> expected;
    };
    // The first token is taken as the program path, quoted or not, and left out of the result.
    const Case cases[] = {
        {"program only", L"C:\\Apps\\Brothwell.exe", {}},
        {"quoted program path", L"\"C:\\Program Files\\Brothwell\\Brothwell.exe\"", {}},
        {"flag and quoted argument",
         L"\"C:\\Program Files\\Brothwell\\Brothwell.exe\" --flag \"two words\"",
         {"--flag", "two words"}},
        {"non-ASCII",
         L"Brothwell.exe Gr\u00fc\u00dfe \u62c9\u9eba",
         {"Gr\xc3\xbc\xc3\x9f"
          "e",
          "\xe6\x8b\x89\xe9\xba\xba"}},
        {"empty quoted argument keeps its place", L"Brothwell.exe a \"\" b", {"a", "", "b"}},
        {"escaped quote", L"Brothwell.exe say\\\"hi", {"say\"hi"}},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> actual = ArgumentsUtf8FromCommandLine(c.command_line);
        if (actual != c.expected) {
            // Brackets make empty arguments visible: a, an empty string and b print as [a][][b].
            std::string got;
            for (const std::string &a : actual)
                got += "[" + a + "]";
            host_test::Fail(__FILE__, __LINE__, std::string("case ") + c.name + ": got " + got);
        }
    }
}

HOST_TEST(invalid_argument_becomes_empty_string_in_its_place) {
    std::wstring line = L"Brothwell.exe first ";
    line += wchar_t(0xD800);
    line += L" last";
    const std::vector<std::string> actual = ArgumentsUtf8FromCommandLine(line.c_str());
    CHECK(actual == (std::vector<std::string>{"first", "", "last"}));
}

HOST_TEST(initial_window_size_follows_work_area_and_system_dpi) {
    struct Case {
        const char *name;
        RECT work_area;
        UINT dpi;
        int width;
        int height;
    };
    // The expected sizes fit the work area divided by dpi / 96, less 40, with a ceiling of 1280 x
    // 800. At 120 DPI, 1366 / 1.25 - 40 is 1052.8 and 728 / 1.25 - 40 is 542.4, which become 1052
    // and 542.
    const Case cases[] = {
        {"full HD at 96 DPI", {0, 0, 1920, 1040}, 96, 1280, 800},
        {"full HD at 144 DPI", {0, 0, 1920, 1040}, 144, 1240, 653},
        {"small screen at 96 DPI", {0, 0, 1024, 728}, 96, 984, 688},
        {"work area not at the origin", {100, 50, 1124, 778}, 96, 984, 688},
        {"fraction truncated at 120 DPI", {0, 0, 1366, 728}, 120, 1052, 542},
    };
    for (const Case &c : cases) {
        const WindowSize size = InitialWindowSize(c.work_area, c.dpi);
        if (size.width != c.width || size.height != c.height)
            host_test::Fail(__FILE__, __LINE__,
                            std::string("case ") + c.name + ": got " + std::to_string(size.width) +
                                "x" + std::to_string(size.height));
    }
}

HOST_TEST_MAIN
