#pragma once

class CatalogProvider;
class MessageHost;
class Router;
class RunningTimersController;

// At start: when countdowns were left running or paused (the program closed, crashed or the
// session ended under them), offers "Resume cooking {recipe}?" with "Resume", which opens the
// recipe and cook mode above it, where the countdowns come back. Waits for the catalog when it
// is still loading; a recipe the catalog no longer has is not offered.
void offerResumeCooking(RunningTimersController &timers, CatalogProvider &catalog,
                        MessageHost &messages, Router &router);
