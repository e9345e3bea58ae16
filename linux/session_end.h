#pragma once

#include <QList>
#include <QObject>

class BrothwellApp;
class QSocketNotifier;

// Routes SIGTERM (a logout), SIGHUP (the terminal closed) and SIGINT (Ctrl+C) into the event
// loop: the handler only writes the signal's number, one byte, to a pipe whose reading end a
// socket notifier watches. The signals keep their default action until install() and get it
// back when this object goes; one that was ignored when the program started (nohup, a
// script's background job) stays ignored.
class SessionEndSignals final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionEndSignals)

public:
    explicit SessionEndSignals(QObject *parent = nullptr);
    ~SessionEndSignals() override;

    bool install();
    // Delivers a signal already written to the pipe, without waiting for the event loop.
    void deliverPending();

signals:
    void received(int signal);

private:
    void readPipe();

    QList<int> m_caught;
    int m_read = -1;
    int m_write = -1;
    QSocketNotifier *m_notifier = nullptr;
};

// Why the session ends under the program.
enum class SessionEnd { Signal, LogoutRequest, DisplayGone };

// The one path by which the end of a session stops the program: a signal above, the session
// manager's commitDataRequest, or the X display going away. It saves what is pending, waiting
// a bounded time for the data file's lock (BrothwellApp::endSession), and quits the event loop
// with QCoreApplication::exit: no window is closed, so nothing asks a question. `signal` is
// the signal's number for SessionEnd::Signal. Returns the exit status chosen:
//   - 0 for SIGTERM, SIGHUP, a logout and the display gone: the program ended as asked, with
//     its data saved; session managers and service managers read 0 as a clean stop;
//   - for SIGINT, the host kills itself with SIGINT once everything is torn down
//     (exitBySignal()), so that a shell running it in a script sees the interrupt and stops
//     too, as it expects of any program that Ctrl+C ends.
int endSession(BrothwellApp &app, SessionEnd why, int signal = 0);

// Whether endSession() has run: the host then asks nothing more before it exits.
[[nodiscard]] bool sessionHasEnded();
// The signal whose default action the host takes once it has torn down, or 0: SIGINT after
// endSession() ended the session for it.
[[nodiscard]] int exitBySignal();

// While `app` runs its event loop: if the X display goes away, Qt's connection ends the
// process with exit(1) from inside the loop. This catches that exit, ends the session as above
// and exits 0 instead. Pass null once the loop has returned.
void endSessionIfTheDisplayGoes(BrothwellApp *app);
