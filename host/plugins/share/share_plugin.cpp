/*
 * Claims the channel "brothwell/share"; the macro, set before the include, selects dllexport.
 */
#define SHARE_PLUGIN_BUILDING
#include "share_plugin.h"

extern "C" void SharePluginRegisterWithRegistrar(StandInEnginePluginRegistrarRef registrar) {
    StandInEnginePluginRegistrarClaimChannel(registrar, "brothwell/share");
}
