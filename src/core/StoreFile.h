// Safe replacement of the group store on disk: a crash or power cut mid-save leaves the old file or
// the new one, never a truncated mix; a store that cannot be read is kept aside, never overwritten.
#pragma once
#include <windows.h>
#include <string>

// Writes bytes to a temporary file beside path, flushes it, then replaces path in one move. On failure the
// system's error code is put into error (when given) and path is as it was.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, DWORD* error = nullptr);
// The system's message for an error code, in plain words, without the line break it ends with.
std::string SystemErrorText(DWORD error);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

enum class clStoreRead { kRead, kMissing, kUnreadable };
// Reads the store, trying again (attempts in all, pauseMs apart) while it exists but cannot be opened
// or read: another program may hold it for a moment. Only a store that is truly absent is kMissing.
clStoreRead ReadStoreWithRetries(const std::string& path, std::string& bytes, int attempts, DWORD pauseMs);

// The name an unreadable store is kept under: "<path>.unreadable-YYYYMMDD-HHMMSS".
std::string UnreadableStoreName(const std::string& path, const SYSTEMTIME& when);

// Renames path to its unreadable-store name (with " (2)", " (3)"... when taken); returns the new
// name, or an empty string when nothing could be moved.
std::string KeepUnreadableStore(const std::string& path, const SYSTEMTIME& when);

// Turns bare line feeds into CR LF, as a text-mode write would.
std::string ToCrLf(const std::string& text);
