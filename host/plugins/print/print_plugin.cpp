/*
 * Claims the channel "brothwell/print"; the macro, set before the include, selects dllexport.
 */
#define PRINT_PLUGIN_BUILDING
#include "print_plugin.h"

extern "C" void PrintPluginRegisterWithRegistrar(StandInEnginePluginRegistrarRef registrar) {
    StandInEnginePluginRegistrarClaimChannel(registrar, "brothwell/print");
}
