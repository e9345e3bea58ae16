// Reading the user's favourites and notes from the store file, as the controllers do when the
// window first needs them: open the file, then decode the value. Two sizes show how the cost
// grows (10x the entries should cost about 10x the time).
#include "data/user_data_repository.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A store file holding n favourites or n notes, written through the repository itself.
QString storeWith(const QTemporaryDir &dir, int n, bool notes) {
    const QString path = dir.filePath(QStringLiteral("Brothwell.ini"));
    UserDataRepository repository(path);
    if (!repository.init().ok)
        return QString();
    if (notes) {
        QList<NoteMap::Entry> entries;
        entries.reserve(n);
        for (int i = 0; i < n; ++i)
            entries.append({i * 7 + 1, QStringLiteral("less soy, more chili for bowl %1").arg(i)});
        repository.setNotes(NoteMap(std::move(entries)));
    } else {
        QList<qint64> ids;
        ids.reserve(n);
        for (int i = 0; i < n; ++i)
            ids.append(qint64(i) * 7 + 1);
        repository.setFavorites(ids);
    }
    return repository.flush() ? path : QString();
}

template <typename Read> void readStore(benchmark::State &state, bool notes, Read read) {
    QTemporaryDir dir;
    const QString path = storeWith(dir, int(state.range(0)), notes);
    if (path.isEmpty()) {
        state.SkipWithError("store could not be written");
        return;
    }
    qsizetype count = 0;
    for (auto _ : state) {
        UserDataRepository repository(path);
        if (!repository.init().ok) {
            state.SkipWithError("store did not open");
            return;
        }
        count = read(repository);
        benchmark::DoNotOptimize(count);
    }
    state.counters["entries"] = double(count);
}

void BM_OpenAndReadFavorites(benchmark::State &state) {
    readStore(state, false, [](UserDataRepository &r) { return r.getFavorites().size(); });
}
BENCHMARK(BM_OpenAndReadFavorites)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenAndReadNotes(benchmark::State &state) {
    readStore(state, true, [](UserDataRepository &r) { return r.getNotes().size(); });
}
BENCHMARK(BM_OpenAndReadNotes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
