// Services of the Windows shell used across the program.
#pragma once

// Asks the shell to minimise every window (as the taskbar's command does).
bool MinimizeAllWindows();
