// The process's DPI awareness. The manifest declares it; a process started in a way that skips the
// manifest (or on a system that reads only the older declaration) asks for the best level at run time.
#pragma once

// Per-monitor (v2) awareness on Windows 10 1703 and later, per-monitor on 8.1, system DPI before; a
// level already set (by the manifest) stays.
void EnsureDpiAwareness();
