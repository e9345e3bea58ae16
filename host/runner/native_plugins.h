#pragma once

namespace stand_in_engine {
class Engine;
}

// Registers the print, share and URL-opening plug-ins with the engine, in that order.
void RegisterNativePlugins(stand_in_engine::Engine *engine);
