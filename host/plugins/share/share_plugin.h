// The sharing plug-in: one registration function, called by the host with the registrar the
// engine gives for SHARE_PLUGIN_NAME.
#pragma once

#include "stand_in_engine.h"

#ifdef SHARE_PLUGIN_BUILDING
#define SHARE_PLUGIN_EXPORT __declspec(dllexport)
#else
#define SHARE_PLUGIN_EXPORT __declspec(dllimport)
#endif

#define SHARE_PLUGIN_NAME "SharePlugin"

#ifdef __cplusplus
extern "C" {
#endif

SHARE_PLUGIN_EXPORT void
SharePluginRegisterWithRegistrar(StandInEnginePluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
