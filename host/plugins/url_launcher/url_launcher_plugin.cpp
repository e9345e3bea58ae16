/*
 * Claims the channel "brothwell/url_launcher"; the macro, set before the include, selects
 * dllexport.
 */
#define URL_LAUNCHER_PLUGIN_BUILDING
#include "url_launcher_plugin.h"

extern "C" void UrlLauncherPluginRegisterWithRegistrar(StandInEnginePluginRegistrarRef registrar) {
    StandInEnginePluginRegistrarClaimChannel(registrar, "brothwell/url_launcher");
}
