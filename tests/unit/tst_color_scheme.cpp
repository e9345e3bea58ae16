// The Material colour system (CAM16, HCT, tonal palettes, the tonal-spot scheme) against
// published reference values, and the application's two themes built on it.
#include "core/app_theme.h"
#include "core/color/cam16.h"
#include "core/color/color_utils.h"
#include "core/color/hct.h"
#include "core/color/hct_solver.h"
#include "core/color/scheme.h"
#include "core/color/tonal_palette.h"
#include "core/color/viewing_conditions.h"

#include <QTest>

#include <array>
#include <cmath>
#include <vector>

using color::Argb;

namespace {

// A role as seen from both sides: its name for the data tables, the Argb member of color::Scheme
// and the QColor member of AppTheme. The two pointers to members let one table row read the same
// role out of a generated scheme and out of a theme, so no test needs a switch over role names.
struct Role {
    const char *name;
    Argb color::Scheme::*scheme;
    QColor AppTheme::*theme;
};

// The role list macro is expanded with a local macro that turns each role into its own spelling
// and the two member addresses. A role in that list must therefore be a member of both
// color::Scheme and AppTheme under the same name, or this does not compile. The vector is built on
// the first call and lives to the end of the program, so references into it stay valid.
const std::vector<Role> &allRoles() {
    static const std::vector<Role> roles{
#define BROTHWELL_TEST_ROLE(role) {#role, &color::Scheme::role, &AppTheme::role},
        BROTHWELL_COLOR_ROLES(BROTHWELL_TEST_ROLE)
#undef BROTHWELL_TEST_ROLE
    };
    return roles;
}

// A linear search that compares the text, not the pointers. A name that is not in the list ends
// the whole test program through qFatal instead of failing one row, so a misspelt role in a data
// table stops the run at once.
const Role &roleNamed(const QByteArray &name) {
    for (const Role &role : allRoles())
        if (name == role.name)
            return role;
    // qFatal does not return, which is why no value follows it.
    qFatal("no role %s", name.constData());
}

// Eight digits padded with zeros, alpha first: 0xFF0000EF gives "#FF0000EF". The tests compare
// these strings rather than the numbers so that a failed QCOMPARE prints colours one can read.
QString hex(Argb argb) {
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

// WCAG contrast ratio of two sRGB colours.
double contrastRatio(Argb a, Argb b) {
    // Element 1 of the XYZ triple is the luminance Y on a scale of 0 to 100, so the flare term is
    // 5 and not the 0.05 used with luminances of 0 to 1. White on black gives (100 + 5) / (0 + 5)
    // = 21. Taking the larger value on top makes the order of the arguments irrelevant.
    const double ya = color::xyzFromArgb(a)[1];
    const double yb = color::xyzFromArgb(b)[1];
    return (std::max(ya, yb) + 5.0) / (std::min(ya, yb) + 5.0);
}

// The shorter way round the hue circle, for two hues from 0 to 360. For 350 and 10 the plain
// difference is 340; 340 - 180 = 160, and 180 - 160 = 20. A plain subtraction would fail hues that
// sit on either side of red's wrap at 0.
double hueDistance(double a, double b) {
    return 180.0 - std::abs(std::abs(a - b) - 180.0);
}

} // namespace

// Qt Test calls the private slots by name. A slot ending in _data fills a table first, and the
// slot of the same name then runs once for each row. The class holds no fields, so the tests share
// no state and don't depend on their order.
class TestColorScheme final : public QObject {
    Q_OBJECT

private slots:
    void referenceScheme_data();
    void referenceScheme();
    void cam16KnownColors_data();
    void cam16KnownColors();
    void hctRoundTripsEverySampledColor();
    void outOfGamutKeepsHueAndTone();
    void tonalPaletteReference_data();
    void tonalPaletteReference();
    void solverMatricesMatchViewingConditions();
    void foregroundRolesReachContrast_data();
    void foregroundRolesReachContrast();

    void appThemeFixedRoles_data();
    void appThemeFixedRoles();
    void appThemeOtherRolesAreGeneratedFromSeed_data();
    void appThemeOtherRolesAreGeneratedFromSeed();
    void appThemeBothThemesKeepTheSeedHue();
    void appThemePageBackground();
    void appThemeFocusRingStandsOut_data();
    void appThemeFocusRingStandsOut();
    void appThemeTextOnContainers_data();
    void appThemeTextOnContainers();
    void deltaE2000Reference();
    void appThemeWarningStandsApart_data();
    void appThemeWarningStandsApart();
};

// Tonal spot at standard contrast from pure blue, as published with the Material colour
// utilities.
void TestColorScheme::referenceScheme_data() {
    // The columns must exist before the first row, and each streamed value must have exactly the
    // column's type. That is why the role names are wrapped in QByteArray: a bare string literal
    // would be stored as a QString.
    QTest::addColumn<QByteArray>("role");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<uint>("expected");

    QTest::newRow("light primary") << QByteArray("primary") << false << 0xFF555992u;
    QTest::newRow("light primaryContainer")
        << QByteArray("primaryContainer") << false << 0xFFE0E0FFu;
    QTest::newRow("light onPrimaryContainer")
        << QByteArray("onPrimaryContainer") << false << 0xFF11144Bu;
    QTest::newRow("light surface") << QByteArray("surface") << false << 0xFFFBF8FFu;
    QTest::newRow("light onSurface") << QByteArray("onSurface") << false << 0xFF1B1B21u;
    QTest::newRow("dark primary") << QByteArray("primary") << true << 0xFFBEC2FFu;
    QTest::newRow("dark primaryContainer") << QByteArray("primaryContainer") << true << 0xFF3E4278u;
    QTest::newRow("dark surface") << QByteArray("surface") << true << 0xFF131318u;
    QTest::newRow("dark onSurface") << QByteArray("onSurface") << true << 0xFFE4E1E9u;
}

void TestColorScheme::referenceScheme() {
    QFETCH(QByteArray, role);
    QFETCH(bool, dark);
    QFETCH(uint, expected);

    // The same blue is used for all rows; only the darkness and the role looked at change.
    const color::Scheme scheme = color::Scheme::tonalSpot(0xFF0000FF, dark);
    QCOMPARE(scheme.dark, dark);
    // The name picks the member to read at run time. The comparison has no tolerance: a colour
    // that is off by one step in one channel fails the row.
    QCOMPARE(hex(scheme.*roleNamed(role).scheme), hex(expected));
}

// Hue is in degrees, j is the CAM16 lightness and tone is L*. White has a chroma of 2.869 and thus
// a hue, because CAM16 does not put neutral colours at exactly zero chroma under these viewing
// conditions. Black is the row where all the measures fall to zero.
void TestColorScheme::cam16KnownColors_data() {
    QTest::addColumn<uint>("argb");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("j");
    QTest::addColumn<double>("tone");

    QTest::newRow("red") << 0xFFFF0000u << 27.408 << 113.358 << 46.445 << 53.233;
    QTest::newRow("green") << 0xFF00FF00u << 142.140 << 108.410 << 79.332 << 87.737;
    QTest::newRow("blue") << 0xFF0000FFu << 282.788 << 87.231 << 25.466 << 32.303;
    QTest::newRow("white") << 0xFFFFFFFFu << 209.492 << 2.869 << 100.0 << 100.0;
    QTest::newRow("black") << 0xFF000000u << 0.0 << 0.0 << 0.0 << 0.0;
}

void TestColorScheme::cam16KnownColors() {
    QFETCH(uint, argb);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, j);
    QFETCH(double, tone);

    const color::Cam16 cam = color::Cam16::fromArgb(argb);
    // The table gives three decimals, so 0.01 leaves room for their rounding but not for a wrong
    // constant in the model.
    QVERIFY2(std::abs(cam.hue - hue) < 0.01, qPrintable(QString::number(cam.hue)));
    QVERIFY2(std::abs(cam.chroma - chroma) < 0.01, qPrintable(QString::number(cam.chroma)));
    QVERIFY2(std::abs(cam.j - j) < 0.01, qPrintable(QString::number(cam.j)));
    // The way back must hit the very same 8-bit colour, black included, although its hue carries
    // no information.
    QCOMPARE(hex(cam.toArgb()), hex(argb));

    const color::Hct hct = color::Hct::fromArgb(argb);
    QVERIFY2(std::abs(hct.tone() - tone) < 0.01, qPrintable(QString::number(hct.tone())));
    // Hct takes hue and chroma from CAM16 and only the tone from L*. These two lines hold it to
    // that, with the fuzzy comparison QCOMPARE uses for doubles.
    QCOMPARE(hct.hue(), cam.hue);
    QCOMPARE(hct.chroma(), cam.chroma);
}

// Any sRGB colour, taken apart into hue, chroma and tone, must be solved back to itself.
void TestColorScheme::hctRoundTripsEverySampledColor() {
    // A step of 15 lands on both 0 and 255 (17 * 15 = 255), so the 18 values per channel cover the
    // corners of the cube and a run of pure greys. Together that is 5832 colours.
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 15) {
            for (int b = 0; b < 256; b += 15) {
                const Argb argb = color::argbFromRgb(r, g, b);
                const color::Hct hct = color::Hct::fromArgb(argb);
                // The three doubles are handed on unrounded. The solver has to find the one 8-bit
                // colour they came from, so here too there is no tolerance.
                const Argb back = color::Hct::from(hct.hue(), hct.chroma(), hct.tone()).toArgb();
                // The message is built only for a colour that fails, which keeps the thousands of
                // passing rounds cheap. QFAIL then leaves the test at the first such colour.
                if (back != argb)
                    QFAIL(qPrintable(hex(argb) + QStringLiteral(" came back as ") + hex(back)));
            }
        }
    }
}

// Asking for more chroma than the gamut holds lowers the chroma, not the hue or the tone.
void TestColorScheme::outOfGamutKeepsHueAndTone() {
    // 12 hues, 11 chromas and 7 tones make 924 requests, and the high chromas are out of reach for
    // many of them. The tones stop at 20 and 80, since hardly any chroma fits near black or white.
    for (double hue = 15.0; hue < 360.0; hue += 30.0) {
        for (double chroma = 0.0; chroma <= 150.0; chroma += 15.0) {
            for (double tone = 20.0; tone <= 80.0; tone += 10.0) {
                const color::Hct hct = color::Hct::from(hue, chroma, tone);
                // The loops have no data rows to name a failing case, so the message carries both
                // the request and the answer.
                const QString where = QStringLiteral("hct(%1, %2, %3) -> %4, %5, %6")
                                          .arg(hue)
                                          .arg(chroma)
                                          .arg(tone)
                                          .arg(hct.hue())
                                          .arg(hct.chroma())
                                          .arg(hct.tone());
                // Only the upper side is bounded: the solved chroma may be far below the request
                // when the gamut ends first. The 2.5 on top is needed for requests near 0, because
                // even a neutral grey measures a little chroma in CAM16, as white does in the
                // table of known colours.
                QVERIFY2(hct.chroma() <= chroma + 2.5, qPrintable(where));
                // The tone must hold whether or not the chroma was lowered. Half a unit covers the
                // rounding of the result to 8-bit channels.
                QVERIFY2(std::abs(hct.tone() - tone) < 0.5, qPrintable(where));
                // The hue of a near-grey is ill-defined.
                if (hct.chroma() > 2.5)
                    QVERIFY2(hueDistance(hct.hue(), hue) < 4.0, qPrintable(where));
            }
        }
    }
}

void TestColorScheme::tonalPaletteReference_data() {
    QTest::addColumn<double>("tone");
    QTest::addColumn<uint>("expected");

    // The full-chroma palette of pure blue, as published with the Material colour utilities.
    const std::pair<int, uint> tones[] = {
        {100, 0xFFFFFFFF}, {95, 0xFFF1EFFF}, {90, 0xFFE0E0FF}, {80, 0xFFBEC2FF},
        {70, 0xFF9DA3FF},  {60, 0xFF7C84FF}, {50, 0xFF5A64FF}, {40, 0xFF343DFF},
        {30, 0xFF0000EF},  {20, 0xFF0001AC}, {10, 0xFF00006E}, {0, 0xFF000000},
    };
    // The int serves the printf-style row name, as in "T40", and is converted to double because
    // the column has that type.
    for (const auto &[tone, argb] : tones)
        QTest::addRow("T%d", tone) << double(tone) << argb;
}

void TestColorScheme::tonalPaletteReference() {
    QFETCH(double, tone);
    QFETCH(uint, expected);
    // The palette keeps the hue and the high chroma of the blue itself, which makes its colours
    // much stronger than those of the tonal-spot scheme: tone 40 is 0xFF343DFF here, while the
    // light primary from the same blue is 0xFF555992. Tones 100 and 0 must come out as plain white
    // and black in spite of the chroma.
    QCOMPARE(hex(color::TonalPalette::fromArgb(0xFF0000FF).tone(tone)), hex(expected));
}

// The solver's matrices are the standard viewing conditions folded into CAM16; a mistyped
// digit would shift every generated colour a little.
void TestColorScheme::solverMatricesMatchViewingConditions() {
    // The expected matrix is put together again from its parts: linear sRGB to XYZ, XYZ to the
    // CAT16 cone responses, then a scale for each row.
    const color::ViewingConditions &vc = color::ViewingConditions::standard();
    // The CAT16 matrix is written out here so that the check does not depend on the solver's own
    // numbers.
    const std::array<color::Vec3, 3> cat16{{
        {0.401288, 0.650173, -0.051461},
        {-0.250268, 1.204414, 0.045854},
        {-0.002079, 0.048952, 0.953127},
    }};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // One element of the product of CAT16 and the sRGB-to-XYZ matrix: row of the first
            // times column of the second.
            double expected = 0.0;
            for (int k = 0; k < 3; ++k)
                expected += cat16[row][k] * color::kSrgbToXyz[k][col];
            // The discount factor belongs to the cone channel, that is to the row, so it
            // multiplies all three columns of that row alike. Using rgbD[col] would scale the
            // input channels instead. The division by 100 goes with colour values on a scale of 0
            // to 100.
            expected *= vc.rgbD[row] * vc.fl / 100.0;
            const double actual = color::hct_solver::kScaledDiscountFromLinrgb[row][col];
            // The tolerance is relative, so small elements are held to as many digits as large
            // ones. A slip in one of the first nine or so significant digits shows up.
            QVERIFY2(std::abs(actual - expected) <= 1e-9 * std::abs(expected),
                     qPrintable(QStringLiteral("[%1][%2] %3 vs %4")
                                    .arg(row)
                                    .arg(col)
                                    .arg(actual, 0, 'g', 17)
                                    .arg(expected, 0, 'g', 17)));
        }
    }
    // And the inverse is the inverse.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // One element of the inverse times the forward matrix, which must be the identity.
            double product = 0.0;
            for (int k = 0; k < 3; ++k)
                product += color::hct_solver::kLinrgbFromScaledDiscount[row][k] *
                           color::hct_solver::kScaledDiscountFromLinrgb[k][col];
            // Here the tolerance is absolute, because the elements off the diagonal should be 0
            // and a relative bound would then allow no rounding at all.
            QVERIFY2(std::abs(product - (row == col ? 1.0 : 0.0)) < 1e-9,
                     qPrintable(QStringLiteral("[%1][%2] = %3").arg(row).arg(col).arg(product)));
        }
    }
}

// Text and icons drawn in an "on" role must be readable on the role they sit on.
void TestColorScheme::foregroundRolesReachContrast_data() {
    QTest::addColumn<uint>("seed");
    QTest::addColumn<bool>("dark");

    // The seeds include the red of the application's themes, very light colours (green and yellow)
    // and a grey that has almost no hue. Each is tried in both themes, giving ten rows.
    for (const uint seed : {0xFF0000FFu, 0xFFD13A2Cu, 0xFF00FF00u, 0xFFFFFF00u, 0xFF808080u}) {
        QTest::addRow("%08X light", seed) << seed << false;
        QTest::addRow("%08X dark", seed) << seed << true;
    }
}

void TestColorScheme::foregroundRolesReachContrast() {
    QFETCH(uint, seed);
    QFETCH(bool, dark);
    const color::Scheme s = color::Scheme::tonalSpot(seed, dark);

    // The pair's name is there only for the failure message; the test reads the two colours.
    const struct {
        const char *pair;
        Argb foreground;
        Argb background;
    } pairs[] = {
        {"onPrimary/primary", s.onPrimary, s.primary},
        {"onPrimaryContainer/primaryContainer", s.onPrimaryContainer, s.primaryContainer},
        {"onSecondary/secondary", s.onSecondary, s.secondary},
        {"onSecondaryContainer/secondaryContainer", s.onSecondaryContainer, s.secondaryContainer},
        {"onTertiary/tertiary", s.onTertiary, s.tertiary},
        {"onTertiaryContainer/tertiaryContainer", s.onTertiaryContainer, s.tertiaryContainer},
        {"onError/error", s.onError, s.error},
        {"onErrorContainer/errorContainer", s.onErrorContainer, s.errorContainer},
        {"onSurface/surface", s.onSurface, s.surface},
        {"onSurface/surfaceContainerHighest", s.onSurface, s.surfaceContainerHighest},
        {"onSurfaceVariant/surfaceContainerHighest", s.onSurfaceVariant, s.surfaceContainerHighest},
        {"inverseOnSurface/inverseSurface", s.inverseOnSurface, s.inverseSurface},
    };
    // QVERIFY2 returns from the test at the first pair that falls short, so later pairs of that
    // row are not reported.
    for (const auto &p : pairs) {
        // The ratio depends on luminance alone, and luminance follows the tone. So it is the
        // distance in tone between the two roles that decides, whatever the hue of the seed.
        const double ratio = contrastRatio(p.foreground, p.background);
        QVERIFY2(ratio >= 4.5,
                 qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                .arg(QLatin1String(p.pair), hex(p.foreground), hex(p.background))
                                .arg(ratio)));
    }
    // Accents and outlines need 3:1 against the page.
    QVERIFY(contrastRatio(s.primary, s.surface) >= 3.0);
    // An outline that fades into the surface would leave the edges it draws invisible, so it is
    // held to the same ratio as the accent.
    QVERIFY(contrastRatio(s.outline, s.surface) >= 3.0);
    // The surface containers rise in emphasis: each darker than the last in light, lighter
    // in dark.
    const Argb ladder[] = {s.surfaceContainerLowest, s.surfaceContainerLow, s.surfaceContainer,
                           s.surfaceContainerHigh, s.surfaceContainerHighest};
    // Starts at 1 because each rung is compared with the one before it. The sign of the step in L*
    // must suit the theme, and a step of exactly 0 fails in both, so two equal containers are not
    // accepted.
    for (size_t i = 1; i < std::size(ladder); ++i) {
        const double step = color::lstarFromArgb(ladder[i]) - color::lstarFromArgb(ladder[i - 1]);
        QVERIFY2(dark ? step > 0.0 : step < 0.0, qPrintable(hex(ladder[i])));
    }
}

// These colours are set by hand and do not come out of the scheme generator, so they are written
// out as literals. Changing one of them in the theme means changing it here too. In light, surface
// and background are the same colour; in dark they are two.
void TestColorScheme::appThemeFixedRoles_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<uint>("primary");
    QTest::addColumn<uint>("secondary");
    QTest::addColumn<uint>("surface");
    QTest::addColumn<uint>("background");

    QTest::newRow("light") << false << 0xFFB3261Eu << 0xFFD98A2Bu << 0xFFFFFBF5u << 0xFFFFFBF5u;
    QTest::newRow("dark") << true << 0xFFF0806Fu << 0xFFF2B866u << 0xFF16181Bu << 0xFF0E0F11u;
}

void TestColorScheme::appThemeFixedRoles() {
    QFETCH(bool, dark);
    QFETCH(uint, primary);
    QFETCH(uint, secondary);
    QFETCH(uint, surface);
    QFETCH(uint, background);

    const AppTheme theme = dark ? AppTheme::dark() : AppTheme::light();
    QCOMPARE(theme.isDark(), dark);
    QCOMPARE(theme.brightness, dark ? AppTheme::Brightness::Dark : AppTheme::Brightness::Light);
    // rgba() includes the alpha byte, so each of these comparisons also requires the colour to be
    // fully opaque.
    QCOMPARE(hex(theme.primary.rgba()), hex(primary));
    QCOMPARE(hex(theme.secondary.rgba()), hex(secondary));
    QCOMPARE(hex(theme.surface.rgba()), hex(surface));
    QCOMPARE(hex(theme.background.rgba()), hex(background));
    // Every call builds the same theme anew.
    QVERIFY((dark ? AppTheme::dark() : AppTheme::light()) == theme);
}

// Where a generated role comes from: the seed's own scheme, or palettes of the brand's warm
// secondary hue (the secondary and neutral families), or the deeper light warning.
enum class Source { Seed, WarmHue, LightWarning };

void TestColorScheme::appThemeOtherRolesAreGeneratedFromSeed_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QByteArray>("role");
    QTest::addColumn<int>("source");

    const QList<QByteArray> warm{"onSecondary",
                                 "secondaryContainer",
                                 "onSecondaryContainer",
                                 "onSurface",
                                 "surfaceVariant",
                                 "onSurfaceVariant",
                                 "surfaceDim",
                                 "surfaceBright",
                                 "surfaceContainerLowest",
                                 "surfaceContainerLow",
                                 "surfaceContainer",
                                 "surfaceContainerHigh",
                                 "surfaceContainerHighest",
                                 "outline",
                                 "outlineVariant",
                                 "inverseSurface",
                                 "inverseOnSurface"};
    for (const bool dark : {false, true}) {
        // The rows come from the full role list, so a role added there is tested without further
        // work. Unless it is also named in the list above, it is expected to equal the seed's own
        // scheme.
        for (const Role &role : allRoles()) {
            const QByteArray name(role.name);
            // These three have fixed values and are checked by appThemeFixedRoles.
            if (name == "primary" || name == "secondary" || name == "surface")
                continue;
            // The warm list is asked first. errorContainer differs by theme: in light it is the
            // special warning colour, in dark it falls through to the seed's scheme.
            const Source source = warm.contains(name)                 ? Source::WarmHue
                                  : !dark && name == "errorContainer" ? Source::LightWarning
                                                                      : Source::Seed;
            // The enum travels through the table as an int and is cast back in the switch of the
            // test.
            QTest::addRow("%s %s", dark ? "dark" : "light", role.name)
                << dark << name << int(source);
        }
    }
}

void TestColorScheme::appThemeOtherRolesAreGeneratedFromSeed() {
    QFETCH(bool, dark);
    QFETCH(QByteArray, role);
    QFETCH(int, source);

    const AppTheme theme = dark ? AppTheme::dark() : AppTheme::light();
    // Built with the same darkness as the theme; the generated roles of light and dark differ, so
    // a mix-up would compare unrelated colours.
    const color::Scheme generated = color::Scheme::tonalSpot(0xFFD13A2C, dark);
    const Role &r = roleNamed(role);
    const QColor actual = theme.*r.theme;
    // Hue and tone are read from the colour channels alone and would not describe what a
    // translucent colour looks like on the screen, so opacity is settled first.
    QCOMPARE(actual.alpha(), 255);
    const color::Hct hct = color::Hct::fromArgb(actual.rgba());
    // The same role as the seed alone would give it: the yardstick for tone in the warm case and
    // for hue in the warning case.
    const color::Hct seedRole = color::Hct::fromArgb(generated.*r.scheme);
    switch (Source(source)) {
    case Source::Seed:
        QCOMPARE(hex(actual.rgba()), hex(generated.*r.scheme));
        break;
    case Source::WarmHue:
        // Same tone as the seed's role, the brand secondary's hue instead of the red.
        QVERIFY2(
            std::abs(hct.tone() - seedRole.tone()) < 1.0,
            qPrintable(QStringLiteral("tone %1, seed's %2").arg(hct.tone()).arg(seedRole.tone())));
        // Many neutral roles are close to grey, where rounding to 8 bits can turn the hue by many
        // degrees. Those are judged by their tone only.
        if (hct.chroma() > 3.0)
            QVERIFY2(hueDistance(hct.hue(), color::Hct::fromArgb(theme.secondary.rgba()).hue()) <
                         10.0,
                     qPrintable(QStringLiteral("%1 has hue %2").arg(actual.name()).arg(hct.hue())));
        break;
    case Source::LightWarning:
        // The tone is held to a fixed 80 and not to the seed's role; only the hue has to stay with
        // the generated error colour.
        QVERIFY(std::abs(hct.tone() - 80.0) < 1.0);
        QVERIFY(hueDistance(hct.hue(), seedRole.hue()) < 5.0);
        break;
    }
}

// Both themes derive from the one warm red seed: their primary-palette roles share its hue.
void TestColorScheme::appThemeBothThemesKeepTheSeedHue() {
    // Measured from the seed colour itself, so this test follows a new seed without being edited.
    const double seedHue = color::Hct::fromArgb(AppTheme::seed).hue();
    for (const AppTheme &theme : {AppTheme::light(), AppTheme::dark()}) {
        // primary is not in this list because it is a fixed colour. These three come from the
        // generated primary palette.
        for (const QColor &c :
             {theme.primaryContainer, theme.onPrimaryContainer, theme.inversePrimary}) {
            const double hue = color::Hct::fromArgb(c.rgba()).hue();
            // Five degrees cover the hue shift from rounding to 8-bit channels.
            QVERIFY2(hueDistance(hue, seedHue) < 5.0,
                     qPrintable(QStringLiteral("%1 has hue %2, the seed %3")
                                    .arg(c.name())
                                    .arg(hue)
                                    .arg(seedHue)));
        }
    }
    // Without this, two themes that returned the same generated colours would pass the hue checks
    // above.
    QVERIFY(AppTheme::light().primaryContainer != AppTheme::dark().primaryContainer);
}

void TestColorScheme::appThemePageBackground() {
    const AppTheme light = AppTheme::light();
    QCOMPARE(light.background, light.surface);

    // In the dark theme the page sits below the surface so that cards and bars stand out.
    const AppTheme dark = AppTheme::dark();
    QVERIFY(dark.background != dark.surface);
    // The lightness is compared strictly, in L*, so a page that merely has another hue at the same
    // lightness does not pass.
    QVERIFY(color::lstarFromArgb(dark.background.rgba()) <
            color::lstarFromArgb(dark.surface.rgba()));
}

namespace {

// WCAG 2 contrast of two opaque sRGB colours, computed from their channels.
double wcagContrast(const QColor &a, const QColor &b) {
    // A second way to the contrast ratio that starts from QColor's channels and does not use the
    // colour library, so a mistake in color::xyzFromArgb cannot hide in both. Luminance runs from
    // 0 to 1 here, hence the 0.05: white on black is 1.05 / 0.05 = 21, as in contrastRatio.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            // The sRGB curve is a straight line near black and a power above it. The two parts
            // meet at 0.04045, where both give about 0.0031.
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void TestColorScheme::appThemeFocusRingStandsOut_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QByteArray>("behind");

    // The page gets a row of its own under the name "background", which the test reads straight
    // from the theme. The other names go through roleNamed and must be in the role list.
    for (const bool dark : {false, true}) {
        QTest::addRow("%s page", dark ? "dark" : "light") << dark << QByteArray("background");
        for (const char *role : {"surface", "surfaceDim", "surfaceBright", "surfaceContainerLowest",
                                 "surfaceContainerLow", "surfaceContainer", "surfaceContainerHigh",
                                 "surfaceContainerHighest"})
            QTest::addRow("%s %s", dark ? "dark" : "light", role) << dark << QByteArray(role);
    }
}

// Keyboard users find their place by the ring: it needs 3:1 against whatever it is drawn on.
void TestColorScheme::appThemeFocusRingStandsOut() {
    QFETCH(bool, dark);
    QFETCH(QByteArray, behind);

    const AppTheme theme = dark ? AppTheme::dark() : AppTheme::light();
    // A row's name selects the colour behind the ring; an unknown one would end the program in
    // roleNamed.
    const QColor back = behind == "background" ? theme.background : theme.*roleNamed(behind).theme;
    const double ratio = wcagContrast(theme.focusRing, back);
    QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                          .arg(theme.focusRing.name(), back.name())
                                          .arg(ratio, 0, 'f', 2)));
    // Still the brand's secondary colour, only deeper or brighter.
    QVERIFY(hueDistance(color::Hct::fromArgb(theme.focusRing.rgba()).hue(),
                        color::Hct::fromArgb(theme.secondary.rgba()).hue()) < 10.0);
}

namespace {

using Lab = std::array<double, 3>;

// CIE L*a*b* (D65) of an opaque sRGB colour.
Lab labOf(const QColor &c) {
    // The XYZ values are on a scale of 0 to 100, as are the white point numbers below, so the
    // quotients are 1 for white.
    const color::Vec3 xyz = color::xyzFromArgb(c.rgba());
    // Cube root above about 0.008856 and a line below, which keeps the slope finite at black. For
    // black f(0) = 16 / 116, and the lightness becomes 116 * 16 / 116 - 16 = 0.
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    const double fx = f(xyz[0] / 95.047);
    const double fy = f(xyz[1] / 100.0);
    const double fz = f(xyz[2] / 108.883);
    // The a and b axes are differences of the scaled values, so a neutral grey, whose three
    // quotients are equal, lands on 0 for both.
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// CIEDE2000 colour difference: about 1 is the smallest difference a person sees side by
// side; from about 10 two surfaces read as different colours at a glance.
double deltaE2000(const Lab &first, const Lab &second) {
    constexpr double pi = 3.14159265358979323846;
    const auto deg = [](double rad) { return rad * 180.0 / pi; };
    const auto rad = [](double deg) { return deg * pi / 180.0; };
    const auto [l1, a1, b1] = first;
    const auto [l2, a2, b2] = second;
    const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
    // Stretches the a axis for dull colours: g is 0.5 at zero chroma, about 0.146 at a mean chroma
    // of 25 and close to 0 for vivid colours. The stretched values replace a in both chroma and
    // hue from here on.
    const double g =
        0.5 * (1.0 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + std::pow(25.0, 7))));
    const double a1p = (1.0 + g) * a1;
    const double a2p = (1.0 + g) * a2;
    const double c1p = std::hypot(a1p, b1);
    const double c2p = std::hypot(a2p, b2);
    // atan2 gives -180 to 180, and negative angles are moved up to 0 to 360: the colour (0, -2.5)
    // gives -90 and becomes 270. Grey has no direction and is given 0, a value the mean hue below
    // relies on.
    const auto hueOf = [&](double b, double ap) {
        if (b == 0.0 && ap == 0.0)
            return 0.0;
        const double h = deg(std::atan2(b, ap));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1p = hueOf(b1, a1p);
    const double h2p = hueOf(b2, a2p);
    const double dLp = l2 - l1;
    const double dCp = c2p - c1p;
    double dhp = 0.0;
    // The hue step takes the short way round. From hue 0 to 270 the difference of 270 becomes -90.
    // If either colour is grey the step stays 0, and the whole difference rests on lightness and
    // chroma.
    if (c1p * c2p != 0.0) {
        dhp = h2p - h1p;
        if (dhp > 180.0)
            dhp -= 360.0;
        else if (dhp < -180.0)
            dhp += 360.0;
    }
    // Turns the angle into a length comparable with dLp and dCp: the same angle counts for more
    // between vivid colours than between dull ones.
    const double dHp = 2.0 * std::sqrt(c1p * c2p) * std::sin(rad(dhp / 2.0));
    const double lBarP = (l1 + l2) / 2.0;
    const double cBarP = (c1p + c2p) / 2.0;
    double hBarP = h1p + h2p;
    // The mean must lie on the short arc as well. Hues 0 and 270 are more than 180 apart and add
    // up to 270, so the mean is (270 + 360) / 2 = 315 and not 135. With a grey, whose hue is 0,
    // the sum is already the hue of the other colour and is left undivided.
    if (c1p * c2p != 0.0) {
        if (std::abs(h1p - h2p) <= 180.0)
            hBarP /= 2.0;
        else
            hBarP = (h1p + h2p < 360.0) ? (h1p + h2p + 360.0) / 2.0 : (h1p + h2p - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(rad(hBarP - 30.0)) + 0.24 * std::cos(rad(2.0 * hBarP)) +
                     0.32 * std::cos(rad(3.0 * hBarP + 6.0)) -
                     0.20 * std::cos(rad(4.0 * hBarP - 63.0));
    // A bell around hue 275, the blue region: 30 at its centre and about 11 when 25 degrees away.
    // It feeds the rotation term rt, which is therefore next to nothing for other hues.
    const double dTheta = 30.0 * std::exp(-std::pow((hBarP - 275.0) / 25.0, 2));
    const double rc =
        2.0 * std::sqrt(std::pow(cBarP, 7) / (std::pow(cBarP, 7) + std::pow(25.0, 7)));
    // Lightness steps weigh most at mid lightness, where sl is 1. Towards black and white it
    // grows, to about 1.75 at 100, and the same step counts for less.
    const double sl =
        1.0 + 0.015 * std::pow(lBarP - 50.0, 2) / std::sqrt(20.0 + std::pow(lBarP - 50.0, 2));
    const double sc = 1.0 + 0.045 * cBarP;
    const double sh = 1.0 + 0.015 * cBarP * t;
    // Couples the chroma and hue differences for vivid blues. The sign matters: without the minus,
    // pairs in the blue region would come out too far or too near.
    const double rt = -std::sin(rad(2.0 * dTheta)) * rc;
    return std::sqrt(std::pow(dLp / sl, 2) + std::pow(dCp / sc, 2) + std::pow(dHp / sh, 2) +
                     rt * (dCp / sc) * (dHp / sh));
}

// The filled roles the screens draw text on, with the text roles drawn on them.
struct Surface {
    // Names the data row and is also what addSurfaceRows compares when a surface is left out, so
    // it must be unique.
    const char *what;
    QColor AppTheme::*fill;
    std::vector<QColor AppTheme::*> texts;
};

// The data rows hold an index into this vector, so the data function and the test must see the
// same order; the static vector guarantees that. Uses are listed separately even where they share
// a fill, as the tip and the selected chip do, so that each keeps its check if one of them gets
// another role.
const std::vector<Surface> &filledSurfaces() {
    static const std::vector<Surface> surfaces{
        {"tip", &AppTheme::secondaryContainer, {&AppTheme::onSecondaryContainer}},
        {"warning", &AppTheme::errorContainer, {&AppTheme::onErrorContainer}},
        {"card",
         &AppTheme::surfaceContainerLow,
         {&AppTheme::onSurface, &AppTheme::onSurfaceVariant}},
        {"selected chip and tonal button",
         &AppTheme::secondaryContainer,
         {&AppTheme::onSecondaryContainer}},
        {"step number and navigation indicator",
         &AppTheme::primaryContainer,
         {&AppTheme::onPrimaryContainer}},
        {"field",
         &AppTheme::surfaceContainerHighest,
         {&AppTheme::onSurface, &AppTheme::onSurfaceVariant}},
        {"page", &AppTheme::background, {&AppTheme::onSurface, &AppTheme::onSurfaceVariant}},
        {"surface", &AppTheme::surface, {&AppTheme::onSurface, &AppTheme::onSurfaceVariant}},
    };
    return surfaces;
}

// One row per theme and filled surface, leaving out the surface named `except`.
void addSurfaceRows(const char *except = nullptr) {
    // Adds the columns as well as the rows, so the caller must not add any of its own first. The
    // names are compared as text, and a null `except` keeps all eight surfaces: 16 rows over both
    // themes, or 14 with one left out.
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("surface");
    for (const bool dark : {false, true})
        for (int i = 0; i < int(filledSurfaces().size()); ++i)
            if (except == nullptr || QByteArray(filledSurfaces()[i].what) != except)
                QTest::addRow("%s %s", dark ? "dark" : "light", filledSurfaces()[i].what)
                    << dark << i;
}

} // namespace

void TestColorScheme::appThemeTextOnContainers_data() {
    addSurfaceRows();
}

// Body text on every container the screens fill: at least 4.5:1.
void TestColorScheme::appThemeTextOnContainers() {
    QFETCH(bool, dark);
    QFETCH(int, surface);
    const AppTheme theme = dark ? AppTheme::dark() : AppTheme::light();
    const Surface &s = filledSurfaces()[surface];
    // The text roles are pointers to members and are read from the theme of this row. The first
    // one that falls short ends the row.
    for (QColor AppTheme::*text : s.texts) {
        const double ratio = wcagContrast(theme.*text, theme.*s.fill);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                              .arg((theme.*text).name(), (theme.*s.fill).name())
                                              .arg(ratio, 0, 'f', 2)));
    }
}

// Pairs from Sharma, Wu and Dalal's CIEDE2000 test data, which exercise the hue wrap and the
// blue-region rotation term.
void TestColorScheme::deltaE2000Reference() {
    // The third pair, hues 0 and 270, takes the wrapped branch of both the hue step and the mean.
    // The expected values have four decimals, so a tolerance of 1e-4 accepts their rounding and
    // little else.
    const struct {
        Lab first;
        Lab second;
        double expected;
    } pairs[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, -1.3802, -84.2814}, {50.0, 0.0, -82.7485}, 1.0000},
        {{50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    };
    for (const auto &p : pairs)
        QVERIFY2(std::abs(deltaE2000(p.first, p.second) - p.expected) < 1e-4,
                 qPrintable(QString::number(deltaE2000(p.first, p.second), 'f', 4)));
}

void TestColorScheme::appThemeWarningStandsApart_data() {
    // The warning has to be left out here: its difference from itself is 0 and would fail the
    // limit.
    addSurfaceRows("warning");
}

// The alcohol warning is the one error-coloured surface: every other filled surface that
// can share its screen differs from it by a colour difference seen at a glance.
void TestColorScheme::appThemeWarningStandsApart() {
    QFETCH(bool, dark);
    QFETCH(int, surface);
    const AppTheme theme = dark ? AppTheme::dark() : AppTheme::light();
    const Surface &s = filledSurfaces()[surface];
    // Contrast would not do for this test, since two fills of equal luminance but different hue
    // have a ratio of 1 and are still easy to tell apart. The colour difference counts lightness,
    // chroma and hue together.
    const double difference = deltaE2000(labOf(theme.errorContainer), labOf(theme.*s.fill));
    QVERIFY2(difference >= 10.0,
             qPrintable(QStringLiteral("warning %1 vs %2: dE00 %3")
                            .arg(theme.errorContainer.name(), (theme.*s.fill).name())
                            .arg(difference, 0, 'f', 1)));
}

// No application object is created: the tests work on plain colour values and need neither an
// event loop nor a display. The moc file is included below because the Q_OBJECT class is defined
// in this source file.
QTEST_APPLESS_MAIN(TestColorScheme)
#include "tst_color_scheme.moc"
