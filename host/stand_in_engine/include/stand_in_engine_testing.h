// Inspection and behaviour switches of the stand-in engine, for tests only.
//
// Every call of the embedding interface appends one line to the call record, for example
// "create 1264x761", "frame 1", "next_frame_callback", "registrar print", "window_proc 0x1d",
// "reload_system_fonts". The same lines are appended to the file named by the environment
// variable STAND_IN_ENGINE_LOG when it is set, so a test can read what a separate process did.
//
// Environment switches read when a controller is created (used when testing the program):
//   STAND_IN_ENGINE_FAIL=controller|engine|view  make that part missing
//   STAND_IN_ENGINE_EARLY_FIRST_FRAME=1           draw the first frame inside create
#pragma once

#include "stand_in_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    StandInEngineNoFailure = 0,
    StandInEngineFailController = 1,
    StandInEngineFailEngine = 2,
    StandInEngineFailView = 3,
} StandInEngineFailure;

// The call record so far, one line per call; valid until the next call into the library.
STAND_IN_ENGINE_EXPORT const char *StandInEngineTestCalls(void);
STAND_IN_ENGINE_EXPORT void StandInEngineTestClearCalls(void);

// Number of frames the current view has drawn.
STAND_IN_ENGINE_EXPORT int StandInEngineTestFrameCount(void);

STAND_IN_ENGINE_EXPORT void StandInEngineTestSetFailure(StandInEngineFailure failure);

// When set, the first frame is drawn while the controller is being created, before anyone can
// set a next-frame callback; no further frame comes unless one is requested.
STAND_IN_ENGINE_EXPORT void StandInEngineTestSetEarlyFirstFrame(bool early);

// Makes the engine report the message as handled with the given result (0 messages clear it).
STAND_IN_ENGINE_EXPORT void StandInEngineTestHandleMessage(UINT message, LRESULT result);

#ifdef __cplusplus
}
#endif
