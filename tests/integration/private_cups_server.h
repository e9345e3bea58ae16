/*
 * Gives a test a real print server that is separate from the one on the machine. start() lays out
 * the folders, writes two configuration files, sets the environment and waits until the socket
 * answers. The queue methods work only after that, since they run lpadmin, which finds the server
 * through the environment. start() and the queue methods return an empty string for success and
 * otherwise a message fit for a test failure. After a job, the test reads the spooled file
 * straight from the temporary folder.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A CUPS server of the test's own: cupsd in the foreground with its configuration, spool,
// state and logs in a temporary folder, listening only on a Unix socket there. Jobs and their
// documents are kept in the spool after printing. start() points this process's CUPS clients
// at it (CUPS_SERVER) and away from any profile default; the destructor stops it.
class PrivateCupsServer final {
public:
    PrivateCupsServer() = default;
    ~PrivateCupsServer() { stop(); }
    PrivateCupsServer(const PrivateCupsServer &) = delete;
    PrivateCupsServer &operator=(const PrivateCupsServer &) = delete;

    // Empty on success, else what went wrong.
    QString start() {
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        // With a folder given, only that folder is searched and not PATH, which often lacks
        // /usr/sbin for ordinary users.
        const QString cupsd =
            QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
        if (cupsd.isEmpty())
            return QStringLiteral("cupsd is not installed (Debian package cups-daemon)");
        // QFile does not create folders, so these must exist before write() is used.
        for (const char *sub : {"root", "spool", "spool/tmp", "cache", "state", "log", "home"})
            if (!QDir().mkpath(path(QString::fromLatin1(sub))))
                return QStringLiteral("cannot make %1").arg(QString::fromLatin1(sub));
        const QByteArray dir = m_dir.path().toUtf8();
        // PreserveJobFiles keeps what spooledDocument() points to. The open /admin location and
        // the policy without authentication let lpadmin work without a password, and FileDevice
        // permits the file: addresses that the queues print to.
        if (!write(QStringLiteral("root/cupsd.conf"),
                   "Listen " + socket().toUtf8() +
                       "\nLogLevel warn\nPreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                       "WebInterface No\nBrowsing No\nDefaultAuthType None\n"
                       "<Location />\n Order allow,deny\n Allow all\n</Location>\n"
                       "<Location /admin>\n Order allow,deny\n Allow all\n</Location>\n"
                       "<Policy default>\n <Limit All>\n  Order deny,allow\n </Limit>\n"
                       "</Policy>\n") ||
            !write(QStringLiteral("root/cups-files.conf"),
                   "ServerRoot " + dir + "/root\nRequestRoot " + dir + "/spool\nTempDir " + dir +
                       "/spool/tmp\nCacheDir " + dir + "/cache\nStateDir " + dir +
                       "/state\nAccessLog " + dir + "/log/access_log\nErrorLog " + dir +
                       "/log/error_log\nPageLog " + dir + "/log/page_log\nFileDevice Yes\n"))
            return QStringLiteral("cannot write the configuration");

        // Only this server, and no user default from a profile.
        qputenv("CUPS_SERVER", socket().toUtf8());
        qputenv("HOME", path(QStringLiteral("home")).toUtf8());
        // CUPS clients take a default printer from these two variables ahead of the server's own,
        // which would hide the queue chosen with setDefault().
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");

        m_cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
        // The -f option keeps cupsd in the foreground. If it went into the background, `m_cupsd`
        // would no longer follow the server, and neither the state checks nor stop() would work.
        m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                              path(QStringLiteral("root/cupsd.conf")), QStringLiteral("-s"),
                              path(QStringLiteral("root/cups-files.conf"))});
        if (!m_cupsd.waitForStarted())
            return QStringLiteral("cupsd did not start");
        // A started process is not yet listening, so the socket is tried until it answers. The
        // wait also ends when cupsd has exited, which saves the rest of the 30 seconds; the check
        // below tells the two cases apart.
        const bool up = QTest::qWaitFor(
            [this] {
                QLocalSocket probe;
                probe.connectToServer(socket());
                return probe.waitForConnected(200) || m_cupsd.state() == QProcess::NotRunning;
            },
            30000);
        if (!up || m_cupsd.state() == QProcess::NotRunning)
            return QStringLiteral("cupsd did not listen: ") + log();
        return {};
    }

    // Does nothing when no server runs, so an explicit call and the destructor can follow each
    // other. A server that ignores the polite request for 15 seconds is killed.
    void stop() {
        if (m_cupsd.state() == QProcess::NotRunning)
            return;
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(15000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }

    // Adds a raw queue (the document reaches the spool as sent). Empty on success.
    QString addQueue(const QString &name, const QString &description = {}) const {
        // -E has to come after -p, where it enables the queue and lets it accept jobs; before -p
        // it would ask for encryption. A queue named "Office" prints into Office.out in the
        // temporary folder.
        QStringList args{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                         QStringLiteral("file://") + path(name + QStringLiteral(".out"))};
        if (!description.isEmpty())
            args << QStringLiteral("-D") << description;
        return lpadmin(args);
    }
    QString setDefault(const QString &name) const { return lpadmin({QStringLiteral("-d"), name}); }
    QString removeQueue(const QString &name) const { return lpadmin({QStringLiteral("-x"), name}); }

    // Adds a queue whose driver takes plain text only: the server accepts a job for it and
    // then refuses a PDF document sent to that job. Empty on success.
    QString addTextOnlyQueue(const QString &name) const {
        const QString ppd = path(name + QStringLiteral(".ppd"));
        // The cupsFilter2 line is what limits the queue: it leads from text/plain to the printer
        // with no filter program, and no line leads there from PDF.
        if (!write(name + QStringLiteral(".ppd"),
                   "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                   "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                   "*PCFileName: \"TEXTONLY.PPD\"\n*Manufacturer: \"Test\"\n"
                   "*Product: \"(Text Only)\"\n*ModelName: \"Text Only\"\n"
                   "*ShortNickName: \"Text Only\"\n*NickName: \"Text Only\"\n"
                   "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
                   "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
                   "*cupsFilter2: \"text/plain application/vnd.cups-raw 0 -\"\n"
                   "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Letter\n*PageSize Letter: \"\"\n"
                   "*CloseUI: *PageSize\n*DefaultImageableArea: Letter\n"
                   "*ImageableArea Letter: \"0 0 612 792\"\n*DefaultPaperDimension: Letter\n"
                   "*PaperDimension Letter: \"612 792\"\n"))
            return QStringLiteral("cannot write the driver file");
        return lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                        QStringLiteral("file://") + path(name + QStringLiteral(".out")),
                        QStringLiteral("-P"), ppd});
    }

    // The first document of job `id` as spooled.
    [[nodiscard]] QString spooledDocument(int id) const {
        // The id is padded to five digits, so job 7 is found at spool/d00007-001.
        return path(QStringLiteral("spool/d%1-001").arg(id, 5, 10, QLatin1Char('0')));
    }
    // The system limits the path of a Unix socket to roughly a hundred bytes, so the name is best
    // kept short.
    [[nodiscard]] QString socket() const { return path(QStringLiteral("cups.sock")); }
    [[nodiscard]] QString path(const QString &relative) const { return m_dir.filePath(relative); }
    [[nodiscard]] QString log() const {
        QFile f(path(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    bool write(const QString &relative, const QByteArray &bytes) const {
        QFile f(path(relative));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // Acts on the server that CUPS_SERVER names, so start() must have run. The channels are merged
    // so that the error text of lpadmin ends up in the returned message.
    static QString lpadmin(const QStringList &args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("lpadmin"), args);
        if (!p.waitForFinished(30000))
            return QStringLiteral("lpadmin did not finish");
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
                   ? QString()
                   : QStringLiteral("lpadmin failed: ") + QString::fromUtf8(p.readAll());
    }

    // Declared before the process and so removed after it: cupsd has ended by the time its folder
    // is deleted.
    QTemporaryDir m_dir;
    QProcess m_cupsd;
};
