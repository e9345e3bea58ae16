#pragma once

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QQuickImageProvider>
#include <QString>
#include <QStringList>
#include <qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;
class QThreadPool;

// Decodes pictures of the asset bundle ahead of their first use, on worker threads, and hands
// each one over once. The window's first screenful of thumbnails is decoded this way while
// the views are still being built, so that the first frame already shows them.
//
// QML asks `Thumbnails.prefetched(asset, width)` to learn whether a picture waits here; it is
// then loaded from "image://thumbnail/<width>/<asset>" (ThumbnailImageProvider).
class ThumbnailCache final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Thumbnails)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(ThumbnailCache)

public:
    // Decodes on `pool`, or, when it is null, on a pool of its own that leaves one processor
    // core to the GUI thread: the pictures are decoded while the views are built, and on two
    // cores a second decoder would slow the building more than it speeds the decoding. (No
    // default constructor: QML would build its own instance instead of asking create().)
    explicit ThumbnailCache(QThreadPool *pool, QObject *parent = nullptr);
    // Waits for decodes still running.
    ~ThumbnailCache() override;

    // The running application's instance; without one, QML gets an empty cache of its own.
    static ThumbnailCache *instance();
    static void setInstance(ThumbnailCache *cache);
    static ThumbnailCache *create(QQmlEngine *, QJSEngine *);

    // Starts decoding each asset ("assets/recipes/07_thumb.webp") `width` physical pixels
    // wide. Assets already waiting at that width are not decoded twice.
    void prefetch(const QStringList &assets, int width);
    // Whether the asset waits here at that width, decoded or still being decoded.
    Q_INVOKABLE [[nodiscard]] bool prefetched(const QString &asset, int width) const;
    // The waiting picture, once decoding is done, which no longer waits here afterwards; or,
    // when none waits, the asset decoded now. A null image when the asset is missing or not
    // a picture.
    [[nodiscard]] QImage take(const QString &asset, int width);
    // Forgets the pictures nobody took; decodes still running finish on their own.
    void clear();

    // Reads a picture of the asset bundle `width` pixels wide (never wider than the picture
    // itself) with its aspect ratio; a width of 0 or less keeps the picture's own size.
    [[nodiscard]] static QImage decode(const QString &asset, int width);

private:
    static QString key(const QString &asset, int width);

    std::unique_ptr<QThreadPool> m_ownPool;
    QThreadPool *m_pool;
    mutable QMutex m_mutex;
    QHash<QString, QFuture<QImage>> m_waiting; // by key()
};

// "image://thumbnail/<width>/<asset>": the asset, from the cache when it waits there.
class ThumbnailImageProvider final : public QQuickImageProvider {
public:
    explicit ThumbnailImageProvider(ThumbnailCache *cache);
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    ThumbnailCache *m_cache;
};
