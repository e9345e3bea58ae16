#pragma once

#include <QtGlobal>

// Marks what the application library offers the modules it opens (the document builder). On
// Windows a library exports only what is marked so; elsewhere its symbols are visible anyway.
#if defined(Q_OS_WIN) && defined(BROTHWELL_BUILDING_APP)
#define BROTHWELL_APP_API Q_DECL_EXPORT
#else
#define BROTHWELL_APP_API
#endif
