// The printing plug-in: one registration function, called by the host with the registrar the
// engine gives for PRINT_PLUGIN_NAME.
#pragma once

#include "stand_in_engine.h"

#ifdef PRINT_PLUGIN_BUILDING
#define PRINT_PLUGIN_EXPORT __declspec(dllexport)
#else
#define PRINT_PLUGIN_EXPORT __declspec(dllimport)
#endif

#define PRINT_PLUGIN_NAME "PrintPlugin"

#ifdef __cplusplus
extern "C" {
#endif

PRINT_PLUGIN_EXPORT void
PrintPluginRegisterWithRegistrar(StandInEnginePluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif
