#pragma once

// Read-only folders stop ordinary users only: a process running as root writes into them
// regardless. These helpers let a test prepare a folder for, and run a check as, the
// ordinary user "nobody" (65534) when the tests run as root.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ordinary_user {

inline constexpr uid_t kNobody = 65534;

// Hands the paths to the user that check() will run as (nothing to do when not root).
inline bool handOver(const QStringList &paths) {
    if (::geteuid() != 0)
        return true;
    for (const QString &path : paths) {
        if (::chown(QFile::encodeName(path).constData(), kNobody, kNobody) != 0)
            return false;
    }
    return true;
}

// Runs check as an ordinary user: as root, in a forked child that gives up its rights for
// good and reports by exit code. The child leaves with _exit, running no destructors.
inline bool run(const std::function<bool()> &check) {
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 &&
                             ::setuid(kNobody) == 0 && ::geteuid() == kNobody;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace ordinary_user
