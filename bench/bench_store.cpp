// Reading the user's favourites and notes from the store file, as the controllers do when the
// window first needs them: open the file, then decode the value. Two sizes show how the cost
// grows (10x the entries should cost about 10x the time).
//
// Saving: a change to 200,000 favourites, and a theme change in a store that also holds
// 500,000 keys of other tools. The benchmark's time is the whole save, from the value set to
// the file replaced; the counter ui_ms is the part on the UI thread (encoding the value and
// starting the save), the rest runs on the store's worker thread.
#include "data/ini_format.h"
#include "data/preferences_file.h"
#include "data/user_data_repository.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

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

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times saves of the value that change(round) gives, each one a real change.
template <typename Change>
void timeSaves(benchmark::State &state, const QString &path, Change change) {
    PreferencesFile file(path);
    if (!file.open().ok) {
        state.SkipWithError("store did not open");
        return;
    }
    double uiMs = 0;
    int round = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const auto [key, raw] = change(round++);
        file.setRawValue(key, raw);
        file.saveInBackground();
        uiMs += millisecondsSince(start);
        if (file.save() != PreferencesFile::SaveStatus::Saved) {
            state.SkipWithError("save failed");
            return;
        }
        state.SetIterationTime(millisecondsSince(start) / 1000);
    }
    state.counters["ui_ms"] = benchmark::Counter(uiMs, benchmark::Counter::kAvgIterations);
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
}

void BM_SaveFavorites(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = storeWith(dir, int(state.range(0)), false);
    if (path.isEmpty()) {
        state.SkipWithError("store could not be written");
        return;
    }
    const int n = int(state.range(0));
    timeSaves(state, path, [n](int round) {
        // What setFavorites does with the list the controller hands it.
        QStringList ids;
        ids.reserve(n);
        for (int i = 0; i < n; ++i)
            ids.append(QString::number(qint64(i) * 7 + 1 + round % 2));
        return std::pair(QByteArrayLiteral("favorites"), ini::encodeList(ids));
    });
}
BENCHMARK(BM_SaveFavorites)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SaveAmongUnknownKeys(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Brothwell.ini"));
    QByteArray text = "[General]\ntheme_mode=system\n";
    for (qint64 i = 0; i < state.range(0); ++i)
        text += "other_tool_key_" + QByteArray::number(i) + "=some value " +
                QByteArray::number(i * 31) + '\n';
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
        state.SkipWithError("store could not be written");
        return;
    }
    out.close();
    timeSaves(state, path, [](int round) {
        return std::pair(QByteArrayLiteral("theme_mode"),
                         ini::encodeText(round % 2 ? u"dark" : u"light"));
    });
}
BENCHMARK(BM_SaveAmongUnknownKeys)
    ->Arg(500000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
