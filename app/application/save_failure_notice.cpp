/*
 * Connects the repository's save failure callback to a fixed on-screen message.
 */
#include "save_failure_notice.h"

#include "core/message_host.h"
#include "core/strings.h"
#include "data/user_data_repository.h"

#include <QPointer>

void reportSaveFailures(UserDataRepository &repository, MessageHost &messages) {
    // QPointer turns null when the host is destroyed; later failures are then ignored.
    repository.setSaveFailureHandler([host = QPointer<MessageHost>(&messages)](const QString &) {
        if (host)
            host->show(S::saveFailed());
    });
}
