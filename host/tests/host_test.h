// A small test harness for the Windows test programs: named test functions, checks that
// report file and line, and an exit code that is the number of failed tests (0 when all pass).
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace host_test {

// Collects test functions in one list and runs them in turn. HOST_TEST defines a function together
// with a static Registrar whose constructor adds it to the list before main starts; RunAll walks
// the list, zeroes the shared failure counter before each test and reads it afterwards. A failed
// check only prints and counts, so the test goes on and must return by itself when later steps
// depend on the result.
struct Test {
    const char *name;
    std::function<void()> body;
};

// The list is created on first use, because static registrars may run before any ordinary global
// of another source file is ready.
inline std::vector<Test> &Registry() {
    static std::vector<Test> tests;
    return tests;
}

// Belongs to the running test: RunAll resets it, Fail raises it, and a test passes only when it is
// still 0 at the end.
inline int &FailuresInCurrentTest() {
    static int failures = 0;
    return failures;
}

struct Registrar {
    Registrar(const char *name, std::function<void()> body) {
        Registry().push_back({name, std::move(body)});
    }
};

inline void Fail(const char *file, int line, const std::string &message) {
    std::fprintf(stderr, "%s:%d: %s\n", file, line, message.c_str());
    ++FailuresInCurrentTest();
}

// The folder of the running test program, and the shipped folder beside it.
inline std::wstring TestFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring program(path, length);
    return program.substr(0, program.find_last_of(L"\\/"));
}

// The program's folder beside this one: the program with the stand-in engine, or the one
// that BROTHWELL_PROGRAM_FOLDER names (the shipped "Brothwell", for the tests that hold for
// any engine).
inline std::wstring ShippedFolder() {
    const wchar_t *name = _wgetenv(L"BROTHWELL_PROGRAM_FOLDER");
    return TestFolder() + L"\\..\\" + (name && *name ? name : L"stand-in");
}

// Position of a whole line of text (between line ends) at or after from, or npos.
inline size_t FindLine(const std::string &text, const std::string &line, size_t from = 0) {
    for (size_t at = text.find(line, from); at != std::string::npos; at = text.find(line, at + 1)) {
        const size_t end = at + line.size();
        // Both ends must be line ends, so "frame 1" is not found in "frame 12". A last line
        // without its \n does not count, which keeps a half-written record from matching.
        if ((at == 0 || text[at - 1] == '\n') && end < text.size() && text[end] == '\n')
            return at;
    }
    return std::string::npos;
}

// CHECK_EQ picks one of these two overloads by type. The quotes make empty strings and trailing
// spaces visible in a failure message.
inline std::string Quoted(const std::string &text) {
    return "\"" + text + "\"";
}
inline std::string Quoted(long long value) {
    return std::to_string(value);
}

// Runs the tests whose name contains filter (all when it is empty).
inline int RunAll(const char *filter) {
    int failed = 0;
    int ran = 0;
    for (const Test &test : Registry()) {
        if (filter != nullptr && *filter != 0 &&
            std::string(test.name).find(filter) == std::string::npos)
            continue;
        ++ran;
        FailuresInCurrentTest() = 0;
        std::printf("RUN  %s\n", test.name);
        // Flushed before the body runs, so the test's name is already out if it crashes or hangs.
        std::fflush(stdout);
        const auto started = std::chrono::steady_clock::now();
        test.body();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started);
        const bool ok = FailuresInCurrentTest() == 0;
        std::printf("%s %s (%lld ms)\n", ok ? "PASS" : "FAIL", test.name,
                    static_cast<long long>(elapsed.count()));
        std::fflush(stdout);
        failed += ok ? 0 : 1;
    }
    std::printf("%d of %d tests passed\n", ran - failed, ran);
    // A filter that matches nothing is an error; otherwise a mistyped name would look like a
    // successful run.
    if (ran == 0) {
        std::fprintf(stderr, "no test matches \"%s\"\n", filter ? filter : "");
        return 1;
    }
    return failed;
}

} // namespace host_test

// The extra level lets macro arguments expand before ## joins them.
#define HOST_TEST_CONCAT2(a, b) a##b
#define HOST_TEST_CONCAT(a, b) HOST_TEST_CONCAT2(a, b)
// Ends in a function header without a body, so the braces written after HOST_TEST(name) become the
// test. The name must be unique within its source file.
#define HOST_TEST(name)                                                                            \
    static void HOST_TEST_CONCAT(host_test_, name)();                                              \
    static host_test::Registrar HOST_TEST_CONCAT(host_test_registrar_,                             \
                                                 name)(#name, HOST_TEST_CONCAT(host_test_, name)); \
    static void HOST_TEST_CONCAT(host_test_, name)()

// The do/while wrapper makes the check a single statement, so it can stand in an unbraced if with
// an else.
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition))                                                                          \
            host_test::Fail(__FILE__, __LINE__, "check failed: " #condition);                      \
    } while (0)

// Compares two values that are strings or integers and shows both when they differ.
#define CHECK_EQ(actual, expected)                                                                 \
    do {                                                                                           \
        const auto &host_test_actual = (actual);                                                   \
        const auto &host_test_expected = (expected);                                               \
        if (!(host_test_actual == host_test_expected))                                             \
            host_test::Fail(__FILE__, __LINE__,                                                    \
                            std::string(#actual " is ") + host_test::Quoted(host_test_actual) +    \
                                ", expected " + host_test::Quoted(host_test_expected));            \
    } while (0)

// The first command-line argument, when given, is the name filter.
#define HOST_TEST_MAIN                                                                             \
    int main(int argc, char **argv) {                                                              \
        return host_test::RunAll(argc > 1 ? argv[1] : nullptr);                                    \
    }
