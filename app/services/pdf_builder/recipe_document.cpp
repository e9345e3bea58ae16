// The recipe document, drawn with cairo's PDF surface and laid out with Pango. Cairo sets the
// document information (title, author, creation date) and embeds the TrueType fonts as subsets.
//
// Built as a module of its own, which the application library opens the first time a document
// is asked for (services/recipe_pdf.cpp): cairo, Pango and what they pull in stay out of the
// start of the application.
#include "services/pdf_builder/recipe_document_module.h"
#include "services/recipe_export.h"

#include "core/amount_scaling.h"
#include "core/app_links.h"
#include "core/keep_together.h"
#include "core/strings.h"
#include "domain/catalog.h"
#include "domain/recipe.h"
#include "domain/sauce.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#ifdef Q_OS_WIN
#include "system_error.h"

#include <cairo-win32.h>
#include <windows.h>
#endif
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Page geometry in points.
constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr double kMargin = 40;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kMm = 72.0 / 25.4;

constexpr double kPhotoSize = 170;
constexpr double kPhotoGap = 20;
constexpr double kPhotoRadius = 8;
// Pixels across the embedded photo: about 250 dpi at 170 pt.
constexpr int kPhotoPixels = 600;
constexpr double kFooterGap = 12; // between the body and the footer
// Between a continuation page's running head and the body below it.
constexpr double kRunningHeadGap = 14;

constexpr double kStepNumberWidth = 20;
constexpr double kBulletInset = 5 * kMm;
constexpr double kBulletSize = 2 * kMm;
constexpr double kBulletDrop = 1.5 * kMm;
constexpr double kBulletTextGap = 2 * kMm;
constexpr double kBulletSpaceBelow = 2 * kMm;
constexpr double kParagraphSpaceBelow = 5 * kMm;
constexpr double kStepSpaceBelow = 6;

struct Rgb {
    double r, g, b;
};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kAccent{179 / 255.0, 38 / 255.0, 30 / 255.0};
constexpr Rgb kAlcoholFill{253 / 255.0, 231 / 255.0, 228 / 255.0};
constexpr Rgb kFooterGrey{97 / 255.0, 97 / 255.0, 97 / 255.0};

struct TextStyle {
    bool bold;
    double size;
    Rgb colour;
    double lineSpacing = 0;
};
const TextStyle kTitle{true, 22, kBlack};
const TextStyle kBody{false, 11, kBlack, 2};
const TextStyle kHeading{true, 14, kAccent};
const TextStyle kStepNumber{true, 11, kBlack};
const TextStyle kAlcoholNote{false, 9.5, kBlack};
const TextStyle kFooter{false, 8, kFooterGrey};
const TextStyle kRunningHead{false, 9, kFooterGrey};

template <typename T, void (*Free)(T *)> struct Deleter {
    void operator()(T *p) const {
        if (p)
            Free(p);
    }
};
void unrefObject(void *object) {
    g_object_unref(object);
}
template <typename T> using GObjectPtr = std::unique_ptr<T, Deleter<void, unrefObject>>;
using SurfacePtr =
    std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using CairoPtr = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
using FontDescriptionPtr =
    std::unique_ptr<PangoFontDescription,
                    Deleter<PangoFontDescription, pango_font_description_free>>;
using AttrListPtr = std::unique_ptr<PangoAttrList, Deleter<PangoAttrList, pango_attr_list_unref>>;
using LayoutPtr = std::shared_ptr<PangoLayout>;

void setColour(cairo_t *cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

void roundedRect(cairo_t *cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The two Roboto faces from the asset bundle, known to a private fontconfig configuration so
// that nothing of the desktop's fonts takes part. Pango reads fonts from files, so the bytes are
// written to a private temporary folder that lives as long as the document is being built.
// Windows deletes no file that is open, and cairo keeps its faces open after the document:
// there the copies are kept in one folder of the user's cache, named by their contents, and
// reused by every document.
class DocumentFonts final {
public:
    // Empty on success, else the reason.
    QString load() {
#ifdef Q_OS_WIN
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/document-fonts"_s;
        if (!QDir().mkpath(folder))
            return u"no folder for the fonts: "_s + QDir::toNativeSeparators(folder);
#else
        if (!m_dir.isValid())
            return u"no temporary folder for the fonts: "_s + m_dir.errorString();
        const QString folder = m_dir.path();
#endif
        m_config.reset(FcConfigCreate());
        for (const QString &name : {u"Roboto-Regular.ttf"_s, u"Roboto-Bold.ttf"_s}) {
            const QString asset = u"assets/fonts/"_s + name;
            QFile source(u":/"_s + asset);
            if (!source.open(QIODevice::ReadOnly))
                return u"the font "_s + asset + u" cannot be loaded"_s;
            const QByteArray bytes = source.readAll();
            const QString path = copyFont(folder, name, bytes);
            if (path.isEmpty())
                return u"the font "_s + asset + u" cannot be loaded"_s;
            if (!FcConfigAppFontAddFile(m_config.get(), reinterpret_cast<const FcChar8 *>(
                                                            QFile::encodeName(path).constData())))
                return u"the font "_s + asset + u" is not a usable font"_s;
        }
        m_map.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
        if (!m_map)
            return u"no font map for the document"_s;
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_map.get()), m_config.get());
        return {};
    }

    [[nodiscard]] PangoFontMap *map() const {
        return PANGO_FONT_MAP(m_map.get());
    }

private:
    // The font's file in `folder`, written there unless a copy with the same bytes is there
    // already; empty when it cannot be written.
    static QString copyFont(const QString &folder, const QString &name, const QByteArray &bytes) {
        if (bytes.isEmpty())
            return {};
#ifdef Q_OS_WIN
        const QString path =
            folder + u'/' + QFileInfo(name).completeBaseName() + u'-' +
            QString::fromLatin1(
                QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16)) +
            u".ttf"_s;
        const auto present = [&] {
            QFile existing(path);
            return existing.size() == bytes.size() && existing.open(QIODevice::ReadOnly) &&
                   existing.readAll() == bytes;
        };
        if (present())
            return path;
        QSaveFile copy(path);
        if (copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size() && copy.commit())
            return path;
        // Another document (or another copy of the program) may have written it meanwhile.
        return present() ? path : QString();
#else
        const QString path = folder + u'/' + name;
        QFile copy(path);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush())
            return {};
        return path;
#endif
    }

#ifndef Q_OS_WIN
    QTemporaryDir m_dir;
#endif
    std::unique_ptr<FcConfig, Deleter<FcConfig, FcConfigDestroy>> m_config;
    GObjectPtr<PangoFontMap> m_map;
};

// The photo cropped to a square from its centre (cover), scaled for print, with a JPEG copy for
// the PDF so that the document stays small. Null when the bytes are no picture.
struct Photo {
    SurfacePtr surface;
};

Photo loadPhoto(const QString &asset) {
    QFile file(u":/"_s + asset);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImage image = QImage::fromData(file.readAll());
    if (image.isNull())
        return {};
    const int side = std::min(image.width(), image.height());
    image = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    if (side > kPhotoPixels)
        image = image.scaled(kPhotoPixels, kPhotoPixels, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    // Opaque: cairo's RGB24 has the same memory layout as Qt's RGB32.
    image = image.convertToFormat(QImage::Format_RGB32);

    SurfacePtr surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width(), image.height()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return {};
    cairo_surface_flush(surface.get());
    unsigned char *data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(data + qsizetype(y) * stride, image.constScanLine(y),
                    size_t(image.width()) * 4);
    cairo_surface_mark_dirty(surface.get());

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "JPEG", 90)) {
        auto *copy = static_cast<unsigned char *>(std::malloc(size_t(jpeg.size())));
        if (copy) {
            std::memcpy(copy, jpeg.constData(), size_t(jpeg.size()));
            cairo_surface_set_mime_data(surface.get(), CAIRO_MIME_TYPE_JPEG, copy,
                                        (unsigned long)jpeg.size(), std::free, copy);
        }
    }
    return {std::move(surface)};
}

// One unit of the page flow: a line of text, or the header block. A piece moves to the next
// page whole; the gap above it is dropped at the top of a page.
struct Piece {
    double gapBefore = 0;
    double height = 0;
    double spaceAfter = 0;
    // How many of the following pieces must share this piece's page (as far as a page can hold
    // them): `keepNext` always, `preferNext` unless keeping it would cost a page at the end.
    int keepNext = 0;
    int preferNext = 0;
    std::function<void(cairo_t *, double top)> draw;
};

class DocumentLayout final {
public:
    explicit DocumentLayout(PangoContext *context) : m_context(context) {}

    // `roughMark`: the text ends with a quiet "≈", kept on the line of its last word (an
    // ingredient whose amounts rounding moved).
    LayoutPtr layout(const QString &text, const TextStyle &style, double width,
                     bool justify = false, bool roughMark = false) const {
        LayoutPtr layout(pango_layout_new(m_context), g_object_unref);
        FontDescriptionPtr font(pango_font_description_new());
        pango_font_description_set_family(font.get(), "Roboto");
        pango_font_description_set_weight(font.get(),
                                          style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_size(font.get(), int(std::lround(style.size * PANGO_SCALE)));
        pango_layout_set_font_description(layout.get(), font.get());
        pango_layout_set_width(layout.get(), int(width * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        pango_layout_set_spacing(layout.get(), int(style.lineSpacing * PANGO_SCALE));
        pango_layout_set_justify(layout.get(), justify);
        // No line break inside a number range or between a number and its unit.
        QByteArray utf8 = withUnbreakableSpans(text).toUtf8();
        if (roughMark) {
            const auto markStart = guint(utf8.size());
            utf8 += "\u00A0\u2248";
            AttrListPtr attributes(pango_attr_list_new());
            PangoAttribute *quiet = pango_attr_foreground_new(guint16(kFooterGrey.r * 65535),
                                                              guint16(kFooterGrey.g * 65535),
                                                              guint16(kFooterGrey.b * 65535));
            quiet->start_index = markStart;
            quiet->end_index = guint(utf8.size());
            pango_attr_list_insert(attributes.get(), quiet);
            pango_layout_set_attributes(layout.get(), attributes.get());
        }
        pango_layout_set_text(layout.get(), utf8.constData(), int(utf8.size()));
        return layout;
    }

    static double height(PangoLayout *layout) {
        int w = 0;
        int h = 0;
        pango_layout_get_size(layout, &w, &h);
        return double(h) / PANGO_SCALE;
    }

    static void drawLayout(cairo_t *cr, PangoLayout *layout, const TextStyle &style, double x,
                           double y) {
        setColour(cr, style.colour);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
    }

    // One piece per line of the text, so that a long text may continue on the next page.
    // `marker` is drawn beside the first line (a bullet or a step number).
    void addText(std::vector<Piece> &pieces, const LayoutPtr &layout, const TextStyle &style,
                 double x, double gapBefore, double spaceAfter,
                 std::function<void(cairo_t *, double top)> marker = {}) const {
        struct Line {
            double top;
            double bottom;
            double baseline;
        };
        std::vector<Line> lines;
        PangoLayoutIter *iter = pango_layout_get_iter(layout.get());
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            lines.push_back({double(logical.y) / PANGO_SCALE,
                             double(logical.y + logical.height) / PANGO_SCALE,
                             double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE});
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);

        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool first = i == 0;
            const bool last = i + 1 == lines.size();
            const Line line = lines[i];
            Piece piece;
            piece.gapBefore = first ? gapBefore : 0;
            // Down to the next line's top, so that the line spacing stays between lines.
            piece.height = (last ? line.bottom : lines[i + 1].top) - line.top;
            piece.spaceAfter = last ? spaceAfter : 0;
            // A paragraph's first line never stays alone at the foot of a page.
            piece.keepNext = first && !last ? 1 : 0;
            piece.draw = [layout, style, x, line, i, marker](cairo_t *cr, double top) {
                if (i == 0 && marker)
                    marker(cr, top);
                setColour(cr, style.colour);
                cairo_move_to(cr, x, top + line.baseline - line.top);
                pango_cairo_show_layout_line(cr,
                                             pango_layout_get_line_readonly(layout.get(), int(i)));
            };
            pieces.push_back(std::move(piece));
        }
    }

    void addHeading(std::vector<Piece> &pieces, const QString &text, double gapBefore) const {
        addText(pieces, layout(text, kHeading, kContentWidth), kHeading, kMargin, gapBefore, 0);
        // A heading stays with the first two lines of what it heads.
        pieces.back().keepNext = 2;
    }

    // `rough`: per item, whether it ends with the rounding mark; none when empty.
    void addBullets(std::vector<Piece> &pieces, const QStringList &items, double gapBefore,
                    const QList<bool> &rough = {}) const {
        const double textX = kMargin + kBulletInset + kBulletSize + kBulletTextGap;
        bool first = true;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString &item = items.at(i);
            const auto marker = [](cairo_t *cr, double top) {
                setColour(cr, kAccent);
                cairo_new_path(cr);
                cairo_arc(cr, kMargin + kBulletInset + kBulletSize / 2,
                          top + kBulletDrop + kBulletSize / 2, kBulletSize / 2, 0, 2 * M_PI);
                cairo_fill(cr);
            };
            addText(pieces,
                    layout(item, kBody, kContentWidth - (textX - kMargin), false,
                           i < rough.size() && rough.at(i)),
                    kBody, textX, first ? gapBefore : 0, kBulletSpaceBelow, marker);
            first = false;
        }
        // An empty list still takes its gap, as an empty column would.
        if (items.isEmpty() && gapBefore > 0)
            pieces.push_back({gapBefore, 0, 0, 0, 0, {}});
    }

    // The pieces from `from` on stay together with the first two lines after them (a sauce's
    // list with the start of its method), unless that costs the document a page.
    static void preferTogether(std::vector<Piece> &pieces, std::size_t from) {
        for (std::size_t i = from; i < pieces.size(); ++i)
            pieces[i].preferNext = std::max(pieces[i].preferNext, i + 1 < pieces.size() ? 1 : 2);
    }

    void addParagraph(std::vector<Piece> &pieces, const QString &text, double gapBefore) const {
        addText(pieces, layout(text, kBody, kContentWidth, true), kBody, kMargin, gapBefore,
                kParagraphSpaceBelow);
    }

    void addSteps(std::vector<Piece> &pieces, const QStringList &steps, double gapBefore) const {
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const LayoutPtr number = layout(S::stepNumber(i + 1), kStepNumber, kStepNumberWidth);
            const LayoutPtr text = layout(steps.at(i), kBody, kContentWidth - kStepNumberWidth);
            // Number and text share the first line's top; both are 11 pt, so their first
            // baselines meet.
            const auto marker = [number](cairo_t *cr, double top) {
                drawLayout(cr, number.get(), kStepNumber, kMargin, top);
            };
            addText(pieces, text, kBody, kMargin + kStepNumberWidth, i == 0 ? gapBefore : 0,
                    kStepSpaceBelow, marker);
        }
        if (steps.isEmpty() && gapBefore > 0)
            pieces.push_back({gapBefore, 0, 0, 0, 0, {}});
    }

    // The photo (when there is one) beside the title column, placed once at the top.
    Piece header(const Recipe &recipe, const Sauce *sauce, const QStringList &alcohol,
                 ScaleFactor scale, std::shared_ptr<Photo> photo) const {
        const double columnX = photo ? kMargin + kPhotoSize + kPhotoGap : kMargin;
        const double columnWidth = kContentWidth - (columnX - kMargin);

        struct Placed {
            LayoutPtr layout;
            TextStyle style;
            double x;
            double y;
        };
        std::vector<Placed> texts;
        double y = 0;
        const auto place = [&](const QString &text, const TextStyle &style, double gap) {
            y += gap;
            LayoutPtr l = layout(text, style, columnWidth);
            texts.push_back({l, style, columnX, y});
            y += height(l.get());
        };
        place(recipe.name, kTitle, 0);
        place(recipe.category + u" \u00B7 "_s + recipe.protein, kBody, 4);
        if (!scale.isOne())
            place(S::amountsNote(scale), kBody, 4);
        if (sauce)
            place(u"Master sauce: "_s + sauce->name, kBody, 4);
        double boxTop = -1;
        double boxHeight = 0;
        if (!alcohol.isEmpty()) {
            constexpr double inset = 8;
            y += 10;
            boxTop = y;
            y += inset;
            LayoutPtr l = layout(S::alcoholWarningTitle(alcohol) + u". "_s + S::alcoholAdvice(),
                                 kAlcoholNote, columnWidth - 2 * inset);
            texts.push_back({l, kAlcoholNote, columnX + inset, y});
            y += height(l.get()) + inset;
            boxHeight = y - boxTop;
        }

        Piece piece;
        piece.height = photo ? std::max(kPhotoSize, y) : y;
        piece.draw = [=](cairo_t *cr, double top) {
            if (photo && photo->surface) {
                const double scale =
                    kPhotoSize / cairo_image_surface_get_width(photo->surface.get());
                cairo_save(cr);
                roundedRect(cr, kMargin, top, kPhotoSize, kPhotoSize, kPhotoRadius);
                cairo_clip(cr);
                cairo_translate(cr, kMargin, top);
                cairo_scale(cr, scale, scale);
                cairo_set_source_surface(cr, photo->surface.get(), 0, 0);
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            if (boxTop >= 0) {
                setColour(cr, kAlcoholFill);
                roundedRect(cr, columnX, top + boxTop, columnWidth, boxHeight, 6);
                cairo_fill(cr);
            }
            for (const Placed &t : texts)
                drawLayout(cr, t.layout.get(), t.style, t.x, top + t.y);
        };
        return piece;
    }

    // The footer of one page: the product line at the left, "{page}/{pages}" at the right,
    // centred on each other vertically.
    // The address is a link to itself.
    void drawFooter(cairo_t *cr, int page, int pages) const {
        const QString prefix = u"Brothwell \u00B7 "_s;
        const QString address = AppLinks::productPage();
        const LayoutPtr left = layout(prefix + address, kFooter, kContentWidth);
        const LayoutPtr right = layout(S::pageOfPages(page, pages), kFooter, kContentWidth);
        pango_layout_set_alignment(right.get(), PANGO_ALIGN_RIGHT);
        const double bottom = kPageHeight - kMargin;
        const double h = std::max(height(left.get()), height(right.get()));
        const double leftTop = bottom - (h + height(left.get())) / 2;

        PangoRectangle start;
        pango_layout_index_to_pos(left.get(), int(prefix.toUtf8().size()), &start);
        PangoRectangle ink;
        PangoRectangle logical;
        pango_layout_get_extents(left.get(), &ink, &logical);
        const double linkX = kMargin + double(start.x) / PANGO_SCALE;
        const double linkWidth = double(logical.x + logical.width - start.x) / PANGO_SCALE;
        const QByteArray attributes = u"rect=[%1 %2 %3 %4] uri='%5'"_s.arg(linkX)
                                          .arg(leftTop)
                                          .arg(linkWidth)
                                          .arg(height(left.get()))
                                          .arg(address)
                                          .toUtf8();
        cairo_tag_begin(cr, CAIRO_TAG_LINK, attributes.constData());
        drawLayout(cr, left.get(), kFooter, kMargin, leftTop);
        cairo_tag_end(cr, CAIRO_TAG_LINK);
        drawLayout(cr, right.get(), kFooter, kMargin, bottom - (h + height(right.get())) / 2);
    }

    // The head of a recipe's continuation page in a cookbook: "{name} (continued)", on one
    // line. Returns the height it takes, its gap below included.
    double drawRunningHead(cairo_t *cr, const QString &name) const {
        const LayoutPtr head = runningHead(name);
        drawLayout(cr, head.get(), kRunningHead, kMargin, kMargin);
        return height(head.get()) + kRunningHeadGap;
    }

    [[nodiscard]] double runningHeadHeight() const {
        return height(runningHead(u"Brothwell"_s).get()) + kRunningHeadGap;
    }

    [[nodiscard]] LayoutPtr runningHead(const QString &name) const {
        const LayoutPtr head = layout(S::continuedHead(name), kRunningHead, kContentWidth);
        pango_layout_set_ellipsize(head.get(), PANGO_ELLIPSIZE_MIDDLE);
        return head;
    }

    [[nodiscard]] double footerHeight() const {
        return height(layout(u"Brothwell 1/1"_s, kFooter, kContentWidth).get());
    }

private:
    PangoContext *m_context;
};

// Page breaks: the index of the first piece of every page. With `preferred`, the preferNext
// wishes count as well as the keepNext rules. Pages after the first lose `headHeight` at the
// top to a running head.
std::vector<std::size_t> paginate(const std::vector<Piece> &pieces, double firstBody,
                                  double headHeight, bool preferred, QString *error) {
    std::vector<std::size_t> starts{0};
    double y = 0;
    bool pageEmpty = true;
    double pageBody = firstBody;
    const auto keep = [&](std::size_t i) {
        return std::max(pieces[i].keepNext, preferred ? pieces[i].preferNext : 0);
    };
    // The height from the top of piece i down to the end of the run it keeps with.
    const auto keptHeight = [&](std::size_t i) {
        double h = pieces[i].height;
        std::size_t last = std::min(pieces.size() - 1, i + std::size_t(keep(i)));
        for (std::size_t j = i + 1; j <= last; ++j) {
            h += pieces[j - 1].spaceAfter + pieces[j].gapBefore + pieces[j].height;
            last = std::max(last, std::min(pieces.size() - 1, j + std::size_t(keep(j))));
        }
        return h;
    };
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece &p = pieces[i];
        if (p.height > firstBody - headHeight) {
            *error = u"a part of the document is taller than a page"_s;
            return {};
        }
        const double top = pageEmpty ? 0 : y + p.gapBefore;
        const double needed = std::min(keptHeight(i), pageBody);
        if (!pageEmpty && top + needed > pageBody) {
            starts.push_back(i);
            pageBody = firstBody - headHeight;
            y = 0;
        } else {
            y = top;
        }
        y += p.height + p.spaceAfter;
        pageEmpty = false;
    }
    return starts;
}

// The height used on the page that starts at piece `from` and ends before `end`.
double pageFill(const std::vector<Piece> &pieces, std::size_t from, std::size_t end) {
    double y = 0;
    for (std::size_t i = from; i < end; ++i)
        y += (i == from ? 0 : pieces[i].gapBefore) + pieces[i].height + pieces[i].spaceAfter;
    return y;
}

// The page breaks with every wish kept, unless that leaves a last page with little on it that
// letting a wish go would spare.
std::vector<std::size_t> pageBreaks(const std::vector<Piece> &pieces, double pageBody,
                                    QString *error, double headHeight = 0) {
    std::vector<std::size_t> strict = paginate(pieces, pageBody, headHeight, true, error);
    if (strict.size() < 2)
        return strict;
    const bool lastPageShort = pageFill(pieces, strict.back(), pieces.size()) < pageBody / 4;
    if (!lastPageShort)
        return strict;
    std::vector<std::size_t> relaxed = paginate(pieces, pageBody, headHeight, false, error);
    return relaxed.size() < strict.size() ? relaxed : strict;
}

cairo_status_t appendBytes(void *closure, const unsigned char *data, unsigned int length) {
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data),
                                               qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// "2026-12-14T09:30:00+01:00", the form cairo takes for the creation date.
QByteArray isoLocalTime(const QDateTime &now) {
    const int offset = now.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    const QString zone =
        QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return (now.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s) + zone).toLatin1();
}

} // namespace

namespace {

// A document under construction: the fonts, the cairo surface (a PDF written into `bytes`, or a
// printer's device), the Pango context with the document's settings and the layout helper.
// Every page begins with beginPage() and ends with endPage().
class DocumentBuilder final {
public:
    // Empty on success, else the reason. With `device` the pages go onto its device context,
    // only those it asks for; the PDF's information and outline are then left out.
    QString start(const QString &title, const DevicePrintJob *device = nullptr) {
        if (QString error = m_fonts.load(); !error.isEmpty())
            return error;
        if (device) {
            if (QString error = startDevice(*device); !error.isEmpty())
                return error;
        } else {
            m_surface.reset(cairo_pdf_surface_create_for_stream(appendBytes, &m_bytes, kPageWidth,
                                                                kPageHeight));
            cairo_pdf_surface_set_metadata(m_surface.get(), CAIRO_PDF_METADATA_TITLE,
                                           title.toUtf8().constData());
            cairo_pdf_surface_set_metadata(m_surface.get(), CAIRO_PDF_METADATA_AUTHOR, "Brothwell");
            cairo_pdf_surface_set_metadata(m_surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                           "Brothwell");
            cairo_pdf_surface_set_metadata(m_surface.get(), CAIRO_PDF_METADATA_CREATE_DATE,
                                           isoLocalTime(QDateTime::currentDateTime()).constData());
        }
        m_cr.reset(cairo_create(m_surface.get()));

        m_context.reset(pango_font_map_create_context(m_fonts.map()));
        pango_cairo_context_set_resolution(m_context.get(), 72);
        cairo_font_options_t *options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(m_context.get(), options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(m_context.get(), FALSE);
        m_doc = std::make_unique<DocumentLayout>(m_context.get());
        return {};
    }

    [[nodiscard]] const DocumentLayout &doc() const { return *m_doc; }
    // Where the current page is drawn: a page the device job leaves out is drawn nowhere.
    [[nodiscard]] cairo_t *cr() const { return m_skipping ? m_sinkCr.get() : m_cr.get(); }
    [[nodiscard]] double pageBody() const {
        return kPageHeight - 2 * kMargin - m_doc->footerHeight() - kFooterGap;
    }

    // Starts the next page.
    void beginPage() {
        ++m_page;
        if (!m_job)
            return;
        m_skipping = !m_job->includes(m_page) || !m_deviceError.isEmpty();
        if (m_skipping)
            return;
#ifdef Q_OS_WIN
        if (StartPage(HDC(m_job->deviceContext)) <= 0) {
            m_deviceError =
                u"the printer did not start page %1: "_s.arg(m_page) + lastSystemErrorText();
            m_skipping = true;
            return;
        }
#endif
        // Points on the paper, from its corner rather than from the printable area's.
        cairo_identity_matrix(m_cr.get());
        cairo_scale(m_cr.get(), m_deviceScale[0], m_deviceScale[1]);
        cairo_translate(m_cr.get(), -m_deviceOffset[0], -m_deviceOffset[1]);
    }

    // A link target or an outline entry: only the PDF has them.
    void addOutline(const QByteArray &name, const QByteArray &target) const {
        if (!m_job)
            cairo_pdf_surface_add_outline(m_surface.get(), CAIRO_PDF_OUTLINE_ROOT, name.constData(),
                                          target.constData(), cairo_pdf_outline_flags_t(0));
    }

    // Draws pieces [from, end) on the current page, `y` below the top margin.
    void drawPieces(const std::vector<Piece> &pieces, std::size_t from, std::size_t end,
                    double y = 0) const {
        for (std::size_t i = from; i < end; ++i) {
            const Piece &p = pieces[i];
            if (i != from)
                y += p.gapBefore;
            if (p.draw)
                p.draw(cr(), kMargin + y);
            y += p.height + p.spaceAfter;
        }
    }

    // Ends the current page, with the footer when `page` is not 0.
    void endPage(int page, int pages) {
        if (page > 0)
            m_doc->drawFooter(cr(), page, pages);
        if (m_skipping) {
            m_skipping = false;
            return;
        }
        cairo_show_page(m_cr.get());
#ifdef Q_OS_WIN
        if (m_job && EndPage(HDC(m_job->deviceContext)) <= 0 && m_deviceError.isEmpty())
            m_deviceError =
                u"the printer did not take page %1: "_s.arg(m_page) + lastSystemErrorText();
#endif
    }

    RecipePdfResult finish() {
        const cairo_status_t drawn = cairo_status(m_cr.get());
        m_cr.reset();
        cairo_surface_finish(m_surface.get());
        const cairo_status_t finished = cairo_surface_status(m_surface.get());
        if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS)
            return {{},
                    u"the document could not be written: "_s +
                        QString::fromUtf8(cairo_status_to_string(
                            drawn != CAIRO_STATUS_SUCCESS ? drawn : finished)),
                    m_page};
        if (!m_deviceError.isEmpty())
            return {{}, m_deviceError, m_page};
        return {m_bytes, {}, m_page};
    }

private:
    QString startDevice(const DevicePrintJob &job) {
#ifdef Q_OS_WIN
        const HDC dc = HDC(job.deviceContext);
        const double dpiX = GetDeviceCaps(dc, LOGPIXELSX);
        const double dpiY = GetDeviceCaps(dc, LOGPIXELSY);
        if (!dc || dpiX <= 0 || dpiY <= 0)
            return u"the printer's device cannot be drawn on"_s;
        m_deviceScale[0] = dpiX / 72;
        m_deviceScale[1] = dpiY / 72;
        m_deviceOffset[0] = GetDeviceCaps(dc, PHYSICALOFFSETX) / m_deviceScale[0];
        m_deviceOffset[1] = GetDeviceCaps(dc, PHYSICALOFFSETY) / m_deviceScale[1];
        m_surface.reset(cairo_win32_printing_surface_create(dc));
        if (cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS)
            return u"the printer's device cannot be drawn on: "_s +
                   QString::fromUtf8(cairo_status_to_string(cairo_surface_status(m_surface.get())));
        m_sink.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
        m_sinkCr.reset(cairo_create(m_sink.get()));
        m_job = &job;
        return {};
#else
        Q_UNUSED(job);
        return u"this system's printers take no drawn pages"_s;
#endif
    }

    DocumentFonts m_fonts;
    QByteArray m_bytes;
    SurfacePtr m_surface;
    CairoPtr m_cr;
    GObjectPtr<PangoContext> m_context;
    std::unique_ptr<DocumentLayout> m_doc;
    int m_page = 0; // pages begun so far

    const DevicePrintJob *m_job = nullptr;
    double m_deviceScale[2] = {1, 1};
    double m_deviceOffset[2] = {0, 0};
    bool m_skipping = false;
    QString m_deviceError;
    SurfacePtr m_sink; // where the pages the job leaves out are drawn
    CairoPtr m_sinkCr;
};

// The single-recipe layout: the header block, then ingredients, master sauce, steps and tip.
std::vector<Piece> recipeBody(const DocumentLayout &doc, const RecipeDocumentInput &input,
                              std::shared_ptr<Photo> photo) {
    const Recipe &recipe = input.recipe;
    const Sauce *sauce = input.saucePtr();
    std::vector<Piece> pieces;
    pieces.push_back(doc.header(recipe, sauce, input.alcohol, input.scale, std::move(photo)));
    doc.addHeading(pieces, u"Ingredients"_s, 16);
    QStringList ingredients;
    QList<bool> rough;
    for (const ScaledIngredient &line : scaleIngredientLines(recipe.ingredients, input.scale)) {
        ingredients.append(line.text);
        rough.append(line.rough());
    }
    doc.addBullets(pieces, ingredients, 4, rough);
    if (sauce) {
        doc.addHeading(pieces, u"Master sauce: "_s + sauce->name, 12);
        const std::size_t sauceList = pieces.size();
        doc.addBullets(pieces, sauce->ingredients, 4);
        if (!sauce->instructions.isEmpty())
            DocumentLayout::preferTogether(pieces, sauceList);
        double gap = 4;
        for (const QString &instruction : sauce->instructions) {
            doc.addParagraph(pieces, instruction, gap);
            gap = 0;
        }
    }
    doc.addHeading(pieces, u"Steps"_s, 12);
    doc.addSteps(pieces, recipe.instructions, 4);
    if (!recipe.tip.isEmpty()) {
        // The tip takes the last two lines before it along to a new page rather than start
        // one alone.
        if (pieces.size() >= 2)
            pieces[pieces.size() - 2].keepNext = std::max(pieces[pieces.size() - 2].keepNext, 2);
        doc.addHeading(pieces, u"Chef's tip"_s, 10);
        doc.addParagraph(pieces, recipe.tip, 4);
    }
    return pieces;
}

std::shared_ptr<Photo> recipePhoto(const Recipe &recipe) {
    if (Photo loaded = loadPhoto(recipe.imageAsset()); loaded.surface)
        return std::make_shared<Photo>(std::move(loaded));
    return nullptr;
}

RecipePdfResult drawRecipe(const RecipeDocumentInput &input,
                           const DevicePrintJob *device = nullptr) {
    DocumentBuilder builder;
    if (QString error = builder.start(input.recipe.name, device); !error.isEmpty())
        return {{}, error};
    const std::vector<Piece> pieces = recipeBody(builder.doc(), input, recipePhoto(input.recipe));
    QString error;
    const std::vector<std::size_t> starts = pageBreaks(pieces, builder.pageBody(), &error);
    if (starts.empty())
        return {{}, error};
    const int pages = int(starts.size());
    for (int page = 0; page < pages; ++page) {
        builder.beginPage();
        builder.drawPieces(pieces, starts[page],
                           page + 1 < pages ? starts[page + 1] : pieces.size());
        builder.endPage(page + 1, pages);
    }
    return builder.finish();
}

// Whether the recipe's photo decodes, found with a small decode that keeps nothing.
bool photoDecodes(const Recipe &recipe) {
    QFile file(u":/"_s + recipe.imageAsset());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&file);
    reader.setScaledSize(QSize(16, 16));
    return !reader.read().isNull();
}

QString destination(std::size_t index) {
    return u"recipe-%1"_s.arg(index + 1);
}

// The contents: its heading, then one row per recipe, its name at the left and the page it
// starts on at the right, the whole row a link to that page.
std::vector<Piece> contentsPieces(const DocumentLayout &doc,
                                  const QList<RecipeDocumentInput> &recipes,
                                  const std::vector<int> &startPages) {
    std::vector<Piece> pieces;
    const LayoutPtr heading = doc.layout(u"Contents"_s, kTitle, kContentWidth);
    pieces.push_back(
        {0, DocumentLayout::height(heading.get()), 12, 1, 0, [heading](cairo_t *cr, double top) {
             DocumentLayout::drawLayout(cr, heading.get(), kTitle, kMargin, top);
         }});
    constexpr double numberWidth = 40;
    for (std::size_t i = 0; i < std::size_t(recipes.size()); ++i) {
        const LayoutPtr name =
            doc.layout(recipes.at(qsizetype(i)).recipe.name, kBody, kContentWidth - numberWidth);
        const LayoutPtr number = doc.layout(QString::number(startPages[i]), kBody, numberWidth);
        pango_layout_set_alignment(number.get(), PANGO_ALIGN_RIGHT);
        const double height = DocumentLayout::height(name.get());
        pieces.push_back(
            {0, height, 6, 0, 0, [name, number, height, i](cairo_t *cr, double top) {
                 const QByteArray attributes = u"rect=[%1 %2 %3 %4] dest='%5'"_s.arg(kMargin)
                                                   .arg(top)
                                                   .arg(kContentWidth)
                                                   .arg(height)
                                                   .arg(destination(i))
                                                   .toLatin1();
                 cairo_tag_begin(cr, CAIRO_TAG_LINK, attributes.constData());
                 DocumentLayout::drawLayout(cr, name.get(), kBody, kMargin, top);
                 DocumentLayout::drawLayout(cr, number.get(), kBody,
                                            kMargin + kContentWidth - numberWidth, top);
                 cairo_tag_end(cr, CAIRO_TAG_LINK);
             }});
    }
    return pieces;
}

void drawTitlePage(const DocumentLayout &doc, cairo_t *cr, qsizetype recipes, const QDate &date) {
    const TextStyle big{true, 32, kBlack};
    const TextStyle line{false, 14, kBlack};
    const LayoutPtr title = doc.layout(QString::fromUtf8(kCookbookTitle), big, kContentWidth);
    const LayoutPtr count = doc.layout(S::cookbookRecipes(recipes), line, kContentWidth);
    const LayoutPtr when = doc.layout(
        QLocale(QLocale::English, QLocale::UnitedKingdom).toString(date, u"d MMMM yyyy"_s), line,
        kContentWidth);
    double y = kPageHeight / 3;
    DocumentLayout::drawLayout(cr, title.get(), big, kMargin, y);
    y += DocumentLayout::height(title.get()) + 16;
    setColour(cr, kAccent);
    cairo_rectangle(cr, kMargin, y, 120, 3);
    cairo_fill(cr);
    y += 3 + 16;
    DocumentLayout::drawLayout(cr, count.get(), line, kMargin, y);
    y += DocumentLayout::height(count.get()) + 4;
    DocumentLayout::drawLayout(cr, when.get(), line, kMargin, y);
}

RecipePdfResult drawCookbook(const QList<RecipeDocumentInput> &recipes, const QDate &date,
                             const DevicePrintJob *device = nullptr) {
    if (recipes.isEmpty())
        return {{}, u"a cookbook needs at least one recipe"_s};
    DocumentBuilder builder;
    if (QString error = builder.start(QString::fromUtf8(kCookbookTitle), device); !error.isEmpty())
        return {{}, error};
    const DocumentLayout &doc = builder.doc();
    const double body = builder.pageBody();
    const double head = doc.runningHeadHeight();
    QString error;

    // First the page count of every recipe, so that the contents can name the pages. Only
    // whether a photo decodes matters here; no photo is kept.
    std::vector<bool> hasPhoto;
    std::vector<int> pageCounts;
    for (const RecipeDocumentInput &input : recipes) {
        hasPhoto.push_back(photoDecodes(input.recipe));
        const std::vector<Piece> pieces =
            recipeBody(doc, input, hasPhoto.back() ? std::make_shared<Photo>() : nullptr);
        const std::vector<std::size_t> starts = pageBreaks(pieces, body, &error, head);
        if (starts.empty())
            return {{}, error};
        pageCounts.push_back(int(starts.size()));
    }
    // The contents' own length does not depend on the numbers in it.
    std::vector<int> startPages(pageCounts.size(), 0);
    const std::vector<Piece> contents = contentsPieces(doc, recipes, startPages);
    const std::vector<std::size_t> contentsStarts = pageBreaks(contents, body, &error);
    if (contentsStarts.empty())
        return {{}, error};
    int page = 1 + int(contentsStarts.size());
    for (std::size_t i = 0; i < pageCounts.size(); ++i) {
        startPages[i] = page + 1;
        page += pageCounts[i];
    }
    const int pages = page;

    builder.beginPage();
    drawTitlePage(doc, builder.cr(), recipes.size(), date);
    builder.endPage(0, pages);
    const std::vector<Piece> numbered = contentsPieces(doc, recipes, startPages);
    for (std::size_t p = 0; p < contentsStarts.size(); ++p) {
        builder.beginPage();
        builder.drawPieces(numbered, contentsStarts[p],
                           p + 1 < contentsStarts.size() ? contentsStarts[p + 1] : numbered.size());
        builder.endPage(2 + int(p), pages);
    }

    // Each recipe in the single-recipe layout from a new page, its photo decoded only while
    // its pages are drawn.
    for (std::size_t i = 0; i < std::size_t(recipes.size()); ++i) {
        const RecipeDocumentInput &input = recipes.at(qsizetype(i));
        std::shared_ptr<Photo> photo = hasPhoto[i] ? recipePhoto(input.recipe) : nullptr;
        if (hasPhoto[i] && !photo)
            photo = std::make_shared<Photo>(); // the same layout, the picture left out
        const std::vector<Piece> pieces = recipeBody(doc, input, std::move(photo));
        const std::vector<std::size_t> starts = pageBreaks(pieces, body, &error, head);
        if (int(starts.size()) != pageCounts[i])
            return {{}, u"the cookbook's pages changed while it was built"_s};
        for (std::size_t p = 0; p < starts.size(); ++p) {
            builder.beginPage();
            if (p == 0) {
                const QByteArray dest = (u"name='"_s + destination(i) + u"' x=0 y=0"_s).toLatin1();
                cairo_tag_begin(builder.cr(), CAIRO_TAG_DEST, dest.constData());
                cairo_tag_end(builder.cr(), CAIRO_TAG_DEST);
                builder.addOutline(input.recipe.name.toUtf8(),
                                   (u"dest='"_s + destination(i) + u'\'').toLatin1());
            }
            const double top = p == 0 ? 0 : doc.drawRunningHead(builder.cr(), input.recipe.name);
            builder.drawPieces(pieces, starts[p],
                               p + 1 < starts.size() ? starts[p + 1] : pieces.size(), top);
            builder.endPage(startPages[i] + int(p), pages);
        }
    }
    return builder.finish();
}

} // namespace

// The module's entry points, as the loader expects them.
static_assert(std::is_same_v<decltype(&brothwell_build_recipe_pdf), BuildRecipePdfEntry>);
static_assert(std::is_same_v<decltype(&brothwell_build_cookbook_pdf), BuildCookbookPdfEntry>);

extern "C" Q_DECL_EXPORT void brothwell_build_recipe_pdf(const RecipeDocumentInput &input,
                                                         RecipePdfResult &result) {
    result = drawRecipe(input);
}

extern "C" Q_DECL_EXPORT void
brothwell_build_cookbook_pdf(const QList<RecipeDocumentInput> &recipes, const QDate &date,
                             RecipePdfResult &result) {
    result = drawCookbook(recipes, date);
}

#ifdef Q_OS_WIN
static_assert(std::is_same_v<decltype(&brothwell_draw_recipe), DrawRecipeEntry>);
static_assert(std::is_same_v<decltype(&brothwell_draw_cookbook), DrawCookbookEntry>);

extern "C" Q_DECL_EXPORT void brothwell_draw_recipe(const RecipeDocumentInput &input,
                                                    const DevicePrintJob &job, QString &error) {
    error = drawRecipe(input, &job).error;
}

extern "C" Q_DECL_EXPORT void brothwell_draw_cookbook(const QList<RecipeDocumentInput> &recipes,
                                                      const QDate &date, const DevicePrintJob &job,
                                                      QString &error) {
    error = drawCookbook(recipes, date, &job).error;
}
#endif
