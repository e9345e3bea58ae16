/*
 * Hands each plug-in a registrar obtained under its own name. The engine pointer is used
 * unchecked, so callers must pass a non-null one.
 */
#include "native_plugins.h"

#include "engine_view_controller.h"
#include "print_plugin.h"
#include "share_plugin.h"
#include "url_launcher_plugin.h"

void RegisterNativePlugins(stand_in_engine::Engine *engine) {
    PrintPluginRegisterWithRegistrar(engine->GetRegistrarForPlugin(PRINT_PLUGIN_NAME));
    SharePluginRegisterWithRegistrar(engine->GetRegistrarForPlugin(SHARE_PLUGIN_NAME));
    UrlLauncherPluginRegisterWithRegistrar(engine->GetRegistrarForPlugin(URL_LAUNCHER_PLUGIN_NAME));
}
