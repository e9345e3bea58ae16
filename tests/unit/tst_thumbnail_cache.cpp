// Pictures decoded ahead of their first use: the sizes they come out at, what a path may
// name, handing each one over once, and a take that never waits on busy workers.
#include "presentation/elements/thumbnail_cache.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

namespace {
const QString kThumb = QStringLiteral("assets/recipes/01_thumb.webp"); // 600 x 600
const QString kOther = QStringLiteral("assets/recipes/02_thumb.webp");
} // namespace

// QtTest runs each private slot as a test; a slot ending in _data instead fills the table whose
// rows its namesake fetches one at a time.
class TestThumbnailCache final : public QObject {
    Q_OBJECT

private slots:
    void decodeSizes_data();
    void decodeSizes();
    void eachPrefetchedPictureIsHandedOverOnce();
    void takeDoesNotWaitForBusyWorkers();
    void clearForgetsWhatNobodyTook();
    void providerReadsWidthAndAsset_data();
    void providerReadsWidthAndAsset();
};

void TestThumbnailCache::decodeSizes_data() {
    QTest::addColumn<QString>("asset");
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("expected"); // invalid: no picture

    // The source is square, so the height follows the width: 600 x 600 asked at 300 gives 300 x
    // 300.
    QTest::newRow("card width") << kThumb << 300 << QSize(300, 300);
    QTest::newRow("odd width keeps the aspect") << kThumb << 97 << QSize(97, 97);
    QTest::newRow("no width: own size") << kThumb << 0 << QSize(600, 600);
    QTest::newRow("never wider than the picture") << kThumb << 900 << QSize(600, 600);
    QTest::newRow("missing asset") << QStringLiteral("assets/recipes/99_thumb.webp") << 300 << QSize();
    QTest::newRow("not a picture") << QStringLiteral("assets/data/recipes.json") << 300 << QSize();
    QTest::newRow("empty path") << QString() << 300 << QSize();
    QTest::newRow("absolute path is no asset") << QStringLiteral("/etc/hostname") << 300 << QSize();
    // The same picture loads by its plain path in the rows above; the ":/" prefix alone must make
    // it null.
    QTest::newRow("resource path is no asset") << QStringLiteral(":/assets/recipes/01_thumb.webp") << 300 << QSize();
}

void TestThumbnailCache::decodeSizes() {
    QFETCH(QString, asset);
    QFETCH(int, width);
    QFETCH(QSize, expected);
    const QImage image = ThumbnailCache::decode(asset, width);
    // QSize() is -1 x -1 and so invalid, which makes a null image the expected result for that
    // row.
    QCOMPARE(image.isNull(), !expected.isValid());
    if (expected.isValid())
        QCOMPARE(image.size(), expected);
}

void TestThumbnailCache::eachPrefetchedPictureIsHandedOverOnce() {
    ThumbnailCache cache(nullptr);
    cache.prefetch({kThumb, kOther}, 300);
    QVERIFY(cache.prefetched(kThumb, 300));
    QVERIFY(cache.prefetched(kOther, 300));
    // Path and width together form the key, so a picture prepared at 300 does not answer for 200.
    QVERIFY(!cache.prefetched(kThumb, 200)); // another width is another picture

    const QImage first = cache.take(kThumb, 300);
    QCOMPARE(first.size(), QSize(300, 300));
    QVERIFY(!cache.prefetched(kThumb, 300));
    // Taking one picture drops that entry alone; the other waits for its own take.
    QVERIFY(cache.prefetched(kOther, 300));
    // Asked again, it is decoded anew: the same picture.
    QCOMPARE(cache.take(kThumb, 300), first);
    QCOMPARE(cache.take(kOther, 300).size(), QSize(300, 300));
}

void TestThumbnailCache::takeDoesNotWaitForBusyWorkers() {
    // The only worker is held up: the decode has not started when the picture is needed.
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    QSemaphore gate;
    QSemaphore blocking;
    pool.start([&] {
        blocking.release();
        gate.acquire();
    });
    // Once this returns, the blocker holds the pool's one thread, and a decode queued later cannot
    // start until the gate opens.
    blocking.acquire();
    // Declared after the pool and the semaphores, the guard runs before they are destroyed, also
    // when a failed check returns early. Without it the pool's destructor would wait for ever on
    // the blocked job. The cache, declared later still, is destroyed while the worker is held.
    const auto openGate = qScopeGuard([&] { gate.release(); pool.waitForDone(); });

    ThumbnailCache cache(&pool);
    cache.prefetch({kThumb}, 120);
    // The gate opens only at the end of the scope, so a take that waited for the queued decode
    // would hang here.
    const QImage image = cache.take(kThumb, 120);
    QCOMPARE(image.size(), QSize(120, 120));
    QVERIFY(!cache.prefetched(kThumb, 120));
}

void TestThumbnailCache::clearForgetsWhatNobodyTook() {
    ThumbnailCache cache(nullptr);
    cache.prefetch({kThumb}, 300);
    cache.clear();
    QVERIFY(!cache.prefetched(kThumb, 300));
    QCOMPARE(cache.take(kThumb, 300).size(), QSize(300, 300)); // still loads, just not ahead
}

void TestThumbnailCache::providerReadsWidthAndAsset_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("width and asset") << QStringLiteral("150/") + kThumb << QSize(150, 150);
    // The first part of this id is "assets", which is no number, so there is no width to decode
    // at.
    QTest::newRow("no width") << kThumb << QSize();
    QTest::newRow("width only") << QStringLiteral("150/") << QSize();
    QTest::newRow("width not a number") << QStringLiteral("wide/") + kThumb << QSize();
    QTest::newRow("missing asset") << QStringLiteral("150/assets/recipes/99_thumb.webp") << QSize();
}

void TestThumbnailCache::providerReadsWidthAndAsset() {
    QFETCH(QString, id);
    QFETCH(QSize, expected);
    ThumbnailCache cache(nullptr);
    cache.prefetch({kThumb}, 150);
    ThumbnailImageProvider provider(&cache);
    // A size no image has: the comparison below fails unless the provider writes it, for a null
    // image too, whose size is 0 x 0.
    QSize size(-5, -5);
    // The width in the id decides: 150 comes back although 300 x 300 is requested here.
    const QImage image = provider.requestImage(id, &size, QSize(300, 300));
    QCOMPARE(image.isNull(), !expected.isValid());
    QCOMPARE(size, image.size());
    if (expected.isValid())
        QCOMPARE(image.size(), expected);
}

QTEST_GUILESS_MAIN(TestThumbnailCache)
#include "tst_thumbnail_cache.moc"
