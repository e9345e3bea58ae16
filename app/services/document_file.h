#pragma once

#include <QByteArray>
#include <QString>

// Writing a finished document (a PDF) to a place the user named, without ever harming what is
// there: a regular file, or a name that does not exist yet, is replaced atomically (the old
// file stays whole until the new one is complete, and a failed write leaves no partial file);
// a FIFO, a character device or a socket is written in place and never renamed over; a folder
// is refused. Both return an empty string on success, else the reason in words.

[[nodiscard]] QString writeDocumentFile(const QString &path, const QByteArray &bytes);

// Writes all of `bytes` to the open descriptor `fd` (standard output, a pipe, a device),
// retrying short writes.
[[nodiscard]] QString writeAllToDescriptor(int fd, const QByteArray &bytes);
