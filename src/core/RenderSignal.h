// Render threads sleep until something changes. Whatever marks a group or item for repainting calls
// SignalRender; a render thread with nothing to paint waits in WaitForRender. Idle windows cost no CPU,
// and a change still reaches the screen at once.
#pragma once
#include <cstdint>

void SignalRender();
// The current change count; pass it to WaitForRender after checking for work.
uint64_t RenderGeneration();
// Returns when the change count differs from seen, or after timeoutMs (0xFFFFFFFF: no limit).
void WaitForRender(uint64_t seen, uint32_t timeoutMs);
