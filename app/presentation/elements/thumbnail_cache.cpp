/*
 * Decodes thumbnails on a thread pool and keeps their futures in m_waiting until someone takes
 * them. prefetch() fills the map, and take() removes an entry and waits for it, or decodes on the
 * calling thread when there is none. The image provider turns an image URL into a take(). m_mutex
 * guards the map because image requests may come from threads other than the GUI thread.
 */
#include "thumbnail_cache.h"

#include "asset_probe.h"

#include <QImageReader>
#include <QJSEngine>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {
QPointer<ThumbnailCache> g_instance;
} // namespace

ThumbnailCache::ThumbnailCache(QThreadPool *pool, QObject *parent)
    : QObject(parent), m_ownPool(pool ? nullptr : std::make_unique<QThreadPool>()),
      m_pool(pool ? pool : m_ownPool.get()) {
    // Four cores give three workers; a single core still gives one.
    if (m_ownPool)
        m_ownPool->setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
}

ThumbnailCache::~ThumbnailCache() {
    for (QFuture<QImage> &future : m_waiting)
        future.waitForFinished();
}

ThumbnailCache *ThumbnailCache::instance() {
    return g_instance.data();
}

void ThumbnailCache::setInstance(ThumbnailCache *cache) {
    // Held in a QPointer, so instance() returns null once the cache is destroyed.
    g_instance = cache;
}

ThumbnailCache *ThumbnailCache::create(QQmlEngine *, QJSEngine *) {
    if (ThumbnailCache *cache = instance()) {
        QJSEngine::setObjectOwnership(cache, QJSEngine::CppOwnership);
        return cache;
    }
    return new ThumbnailCache(nullptr); // owned by the engine that asked
}

QString ThumbnailCache::key(const QString &asset, int width) {
    // The width is part of the key, so one asset can wait at several widths at once.
    return QString::number(width) + QLatin1Char('/') + asset;
}

void ThumbnailCache::prefetch(const QStringList &assets, int width) {
    QMutexLocker lock(&m_mutex);
    for (const QString &asset : assets) {
        const QString k = key(asset, width);
        if (asset.isEmpty() || m_waiting.contains(k))
            continue;
        // The lambda copies its arguments because it may run after the caller's list is gone.
        m_waiting.insert(k, QtConcurrent::run(m_pool, [asset, width] { return decode(asset, width); }));
    }
}

bool ThumbnailCache::prefetched(const QString &asset, int width) const {
    QMutexLocker lock(&m_mutex);
    return m_waiting.contains(key(asset, width));
}

QImage ThumbnailCache::take(const QString &asset, int width) {
    QFuture<QImage> future;
    {
        QMutexLocker lock(&m_mutex);
        // The lock covers only the removal. Waiting while holding it would block other threads for
        // the length of a decode. Of two callers with the same key, one gets the future and the
        // other decodes for itself.
        future = m_waiting.take(key(asset, width));
    }
    if (!future.isValid())
        return decode(asset, width);
    // Runs the decode here if no worker has started it yet.
    future.waitForFinished();
    return future.result();
}

void ThumbnailCache::clear() {
    QMutexLocker lock(&m_mutex);
    m_waiting.clear();
}

QImage ThumbnailCache::decode(const QString &asset, int width) {
    const QString path = AssetProbe::resourcePath(asset);
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    const QSize original = reader.size();
    if (width > 0 && original.isValid() && width < original.width()) {
        // An 800 by 600 picture at width 200 becomes 200 by 150. The minimum of 1 keeps a very
        // flat picture from rounding to a height of zero.
        const int height = qMax(1, qRound(double(original.height()) * width / original.width()));
        // Set before read(), so that a format handler which supports it can scale while decoding.
        reader.setScaledSize(QSize(width, height));
    }
    return reader.read();
}

ThumbnailImageProvider::ThumbnailImageProvider(ThumbnailCache *cache)
    : QQuickImageProvider(QQuickImageProvider::Image), m_cache(cache) {}

QImage ThumbnailImageProvider::requestImage(const QString &id, QSize *size, const QSize &) {
    // "<width>/<asset>"
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    bool ok = false;
    // For "160/assets/a.webp" the slash is at 3, so the width is 160 and the asset is the rest,
    // its own slashes included. A missing or leading slash, or a width that is not a number,
    // leaves `ok` false and gives a null image.
    const int width = slash > 0 ? id.left(slash).toInt(&ok) : 0;
    const QString asset = ok ? id.mid(slash + 1) : QString();
    QImage image = asset.isEmpty() ? QImage()
                   : m_cache       ? m_cache->take(asset, width)
                                   : ThumbnailCache::decode(asset, width);
    if (size)
        *size = image.size();
    return image;
}
