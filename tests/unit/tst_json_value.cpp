/*
 * Pins down the JSON reader and writer by example: which texts parse, the exact position and
 * wording of each error, and how numbers, strings and object members come out. Parsing yields a
 * value that converts to true on success; on failure it is empty and an optional ParseError is
 * filled in. The writing cases feed their output back into the parser, so the two sides are held
 * to agree. The last pair covers parseDecimal, a separate conversion from text to a 64-bit
 * integer.
 */
#include "domain/json_value.h"

#include <QTest>

class TestJsonValue final : public QObject {
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void invalidTexts_data();
    void invalidTexts();
    void strings_data();
    void strings();
    void keepsMemberOrder();
    void deepNestingFailsCleanly();
    void writesStrings_data();
    void writesStrings();
    void parseDecimal_data();
    void parseDecimal();
};

void TestJsonValue::numbers_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<bool>("integerLexeme");
    QTest::addColumn<qint64>("value");
    QTest::newRow("3") << QByteArray("3") << true << true << qint64(3);
    QTest::newRow("-12") << QByteArray("-12") << true << true << qint64(-12);
    // The first whole number a double can't hold: it would turn into 9007199254740992. The row
    // fails if the parser goes through double.
    QTest::newRow("2^53+1") << QByteArray("9007199254740993") << true << true
                            << Q_INT64_C(9007199254740993);
    // A whole value is not enough. The spelling decides, so a fraction or an exponent makes the
    // number a non-integer even for 3.0 and 1e2.
    QTest::newRow("3.0") << QByteArray("3.0") << false << false << qint64(0);
    QTest::newRow("1e2") << QByteArray("1e2") << false << false << qint64(0);
    QTest::newRow("1E+2") << QByteArray("1E+2") << false << false << qint64(0);
    // One more than the largest qint64. It is written as an integer but does not fit, which is why
    // isInteger() and isIntegerLexeme() differ here.
    QTest::newRow("2^63") << QByteArray("9223372036854775808") << false << true << qint64(0);
}

void TestJsonValue::numbers() {
    QFETCH(QByteArray, text);
    QFETCH(bool, integer);
    QFETCH(bool, integerLexeme);
    QFETCH(qint64, value);
    const auto v = json::parse(text);
    QVERIFY(v);
    QVERIFY(v->isNumber());
    QCOMPARE(v->isInteger(), integer);
    QCOMPARE(v->isIntegerLexeme(), integerLexeme);
    // In the rows that are not integers, the 0 is a filler and is not compared.
    if (integer)
        QCOMPARE(v->toInteger(), value);
}

// Lines and columns count from 1. An error at the end of the text points one past the last
// character, as with the four characters of the unterminated string, reported at column 5.
void TestJsonValue::invalidTexts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << "line 1, column 1: unexpected end of text";
    QTest::newRow("trailing comma in object")
        << QByteArray("{\"a\":1,}") << "line 1, column 8: expected a string key";
    QTest::newRow("single quotes")
        << QByteArray("['a']") << "line 1, column 2: unexpected character";
    QTest::newRow("comment") << QByteArray("[1] // x")
                             << "line 1, column 5: unexpected content after the JSON value";
    QTest::newRow("NaN") << QByteArray("NaN") << "line 1, column 1: unexpected character";
    QTest::newRow("fraction without digits")
        << QByteArray("1.") << "line 1, column 3: invalid number";
    QTest::newRow("raw tab in string")
        << QByteArray("\"a\tb\"") << "line 1, column 3: control character in a string";
    // Errors in an escape point at its backslash in column 2, not at the character that makes it
    // invalid.
    QTest::newRow("bad escape") << QByteArray("\"\\x\"") << "line 1, column 2: invalid escape";
    QTest::newRow("short unicode escape")
        << QByteArray("\"\\u12\"") << "line 1, column 2: invalid \\u escape";
    QTest::newRow("unterminated") << QByteArray("\"abc") << "line 1, column 5: unterminated string";
    // E2 opens a three-byte sequence, but the closing quote stands where the third byte should be.
    QTest::newRow("truncated UTF-8")
        << QByteArray("\"\xE2\x82\"") << "line 1, column 2: invalid UTF-8";
    // C0 AF spells '/' (0x2F) in two bytes where one is enough, which UTF-8 forbids.
    QTest::newRow("overlong UTF-8")
        << QByteArray("\"\xC0\xAF\"") << "line 1, column 2: invalid UTF-8";
    // These bytes decode to 0x110000, the first value past the Unicode range.
    QTest::newRow("above U+10FFFF")
        << QByteArray("\"\xF4\x90\x80\x80\"") << "line 1, column 2: invalid UTF-8";
    QTest::newRow("second line") << QByteArray("[\n  tru]") << "line 2, column 3: invalid literal";
    QTest::newRow("missing colon") << QByteArray("{\"a\" 1}") << "line 1, column 6: expected ':'";
}

void TestJsonValue::invalidTexts() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    json::ParseError error;
    QVERIFY(!json::parse(text, &error));
    QCOMPARE(error.toString(), message);
}

void TestJsonValue::strings_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii") << QByteArray("\"Nori\"") << "Nori";
    QTest::newRow("utf-8") << QByteArray("\"Crème brûlée 🍜\"")
                           << QString::fromUtf8("Crème brûlée 🍜");
    QTest::newRow("escapes") << QByteArray(R"("a\"\\\/\b\f\n\r\t")") << QString("a\"\\/\b\f\n\r\t");
    // The two escapes form one character: 0x10000 + (0x3C << 10) + 0x35C = U+1F35C.
    QTest::newRow("surrogate pair escape")
        << QByteArray(R"("\ud83c\udf5c")") << QString::fromUtf8("🍜");
    // Half a pair is kept as the single UTF-16 unit it names, neither refused nor replaced.
    QTest::newRow("lone surrogate escape")
        << QByteArray(R"("x\udc00y")") << QString::fromUtf16(u"x\xdc00y");
    QTest::newRow("escape then UTF-8") << QByteArray("\"\\n\xC3\xA9\"") << QString::fromUtf8("\né");
    // U+FEFF is an ordinary character inside a string, wherever its run of text starts.
    QTest::newRow("BOM starts the string")
        << QByteArray("\"\xEF\xBB\xBFNori\"") << QStringView(u"\xfeffNori").toString();
    QTest::newRow("BOM starts a non-ASCII string")
        << QByteArray("\"\xEF\xBB\xBF\xC3\xA9\"") << QStringView(u"\xfeff\xe9").toString();
    // The literals are split before the b because it is a hex digit: written together, the
    // compiler would read it as part of the \x escape.
    QTest::newRow("BOM after an escape")
        << QByteArray("\"a\\n\xEF\xBB\xBF" "b\"") << QStringView(u"a\n\xfeff" u"b").toString();
    QTest::newRow("BOM before the first escape")
        << QByteArray("\"\xEF\xBB\xBF\\tb\"") << QStringView(u"\xfeff\tb").toString();
    // The first mark belongs to the document and is skipped; the second is inside the quotes and
    // stays in the value.
    QTest::newRow("document BOM, then a string BOM")
        << QByteArray("\xEF\xBB\xBF\"\xEF\xBB\xBFx\"") << QStringView(u"\xfeffx").toString();
}

void TestJsonValue::strings() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    const auto v = json::parse(text);
    QVERIFY(v);
    QVERIFY(v->isString());
    QCOMPARE(v->toString(), expected);
}

void TestJsonValue::keepsMemberOrder() {
    // QJsonObject would sort these keys; the order written must survive.
    const auto v = json::parse(R"({"12":"a","4":"b","abc":null,"4":"c"})");
    QVERIFY(v && v->isObject());
    QStringList keys;
    for (const json::Member &m : v->members())
        keys << m.key;
    QCOMPARE(keys, QStringList({"12", "4", "abc", "4"}));
    // A later duplicate wins a lookup.
    QCOMPARE(v->find(QLatin1StringView("4"))->toString(), "c");
    // A member whose value is null is found and is null, while an unknown key gives a result that
    // tests false. Callers can tell the two apart.
    QVERIFY(v->find(QLatin1StringView("abc"))->isNull());
    QVERIFY(!v->find(QLatin1StringView("x")));

    // A key spelled with an escape is the same key.
    const auto escaped = json::parse(R"([{"id":1},{"\u0069d":2,"i\u0064":3},{"id":4}])");
    QVERIFY(escaped);
    QCOMPARE(escaped->items().at(1).members().at(0).key, "id");
    QCOMPARE(escaped->items().at(1).find(QLatin1StringView("id"))->toInteger(), 3);
    QCOMPARE(escaped->items().at(2).find(QLatin1StringView("id"))->toInteger(), 4);
}

void TestJsonValue::deepNestingFailsCleanly() {
    // Exactly maxDepth nested arrays must still parse, which fixes the limit as inclusive.
    const QByteArray ok = QByteArray(json::maxDepth, '[') + QByteArray(json::maxDepth, ']');
    QVERIFY(json::parse(ok));
    // Far deeper than the limit: an error, not a stack overflow.
    const QByteArray deep(100000, '[');
    json::ParseError error;
    QVERIFY(!json::parse(deep, &error));
    QCOMPARE(error.message, "nesting too deep");
    // Offsets count from 0: the permitted brackets take 0 to maxDepth - 1, so the error is at the
    // first one too many. The missing closing brackets are never reached.
    QCOMPARE(error.offset, json::maxDepth);
}

void TestJsonValue::writesStrings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("plain") << "2 eggs" << QByteArray("\"2 eggs\"");
    QTest::newRow("quotes and backslash") << "a\"b\\c" << QByteArray(R"("a\"b\\c")");
    QTest::newRow("controls") << QString("\n\t\x01") << QByteArray(R"("\n\t\u0001")");
    QTest::newRow("non-ASCII raw")
        << QString::fromUtf8("é 🍜") << QByteArray("\"\xC3\xA9 \xF0\x9F\x8D\x9C\"");
    // A surrogate without its partner has no valid UTF-8 form, so it is escaped where other
    // non-ASCII text is written raw.
    QTest::newRow("lone surrogate escaped")
        << QString::fromUtf16(u"a\xd800") << QByteArray(R"("a\ud800")");
    QTest::newRow("slash kept") << "1/2" << QByteArray("\"1/2\"");
}

void TestJsonValue::writesStrings() {
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    QByteArray out;
    // The local variable json does not hide the namespace here, because a name followed by :: is
    // looked up among namespaces and types.
    json::appendString(out, text);
    QCOMPARE(out, json);
    const auto back = json::parse(out);
    QVERIFY(back);
    // Reading the text back must restore the same string, including the lone surrogate.
    QCOMPARE(back->toString(), text);
}

void TestJsonValue::parseDecimal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::newRow("12") << "12" << true << qint64(12);
    QTest::newRow("-7") << "-7" << true << qint64(-7);
    // Looser than the JSON number grammar, which allows neither a plus sign nor leading zeros. 007
    // is read as decimal 7.
    QTest::newRow("+7") << "+7" << true << qint64(7);
    QTest::newRow("leading zeros") << "007" << true << qint64(7);
    QTest::newRow("max") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
    // The smallest value has a magnitude one above the largest, so reading the digits as a
    // positive qint64 and negating at the end would overflow.
    QTest::newRow("min") << "-9223372036854775808" << true << std::numeric_limits<qint64>::min();
    QTest::newRow("above max") << "9223372036854775808" << false << qint64(0);
    QTest::newRow("below min") << "-9223372036854775809" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("word") << "x" << false << qint64(0);
    QTest::newRow("space") << " 3" << false << qint64(0);
    QTest::newRow("fraction") << "3.0" << false << qint64(0);
    QTest::newRow("hex") << "0x10" << false << qint64(0);
    // U+0663 is a digit to Unicode, but just ASCII 0 to 9 are accepted.
    QTest::newRow("arabic-indic digit") << QString::fromUtf16(u"\x0663") << false << qint64(0);
}

void TestJsonValue::parseDecimal() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    const std::optional<qint64> parsed = json::parseDecimal(text);
    QCOMPARE(parsed.has_value(), ok);
    // An empty optional must not be dereferenced, so the value is compared in the successful rows
    // alone.
    if (ok)
        QCOMPARE(*parsed, value);
}

QTEST_GUILESS_MAIN(TestJsonValue)
#include "tst_json_value.moc"
