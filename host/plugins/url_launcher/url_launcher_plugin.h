// The URL-opening plug-in: one registration function, called by the host with the registrar the
// engine gives for URL_LAUNCHER_PLUGIN_NAME.
#pragma once

#include "stand_in_engine.h"

#ifdef URL_LAUNCHER_PLUGIN_BUILDING
#define URL_LAUNCHER_PLUGIN_EXPORT __declspec(dllexport)
#else
#define URL_LAUNCHER_PLUGIN_EXPORT __declspec(dllimport)
#endif

#define URL_LAUNCHER_PLUGIN_NAME "UrlLauncherPlugin"

#ifdef __cplusplus
extern "C" {
#endif

URL_LAUNCHER_PLUGIN_EXPORT void
UrlLauncherPluginRegisterWithRegistrar(StandInEnginePluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
