#pragma once

// Icon group of the program, also the window class's icon.
#define IDI_APP_ICON 101
