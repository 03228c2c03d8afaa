/*
 * Writes, reads and sets aside the group store with Win32 file calls. WriteFileAtomically stages
 * the bytes in a per-process temporary file and moves it over the target; ReadStoreWithRetries
 * tells a missing store from a locked one, and KeepUnreadableStore moves a bad store to a free
 * UnreadableStoreName so a later save cannot overwrite it.
 */
#include "core/StoreFile.h"

#include <cstdio>

bool WriteFileAtomically(const std::string& path, const std::string& bytes, DWORD* error) {
    // The process id keeps two running copies from sharing one temporary file.
    const std::string tmp = path + ".saving-" + std::to_string(GetCurrentProcessId());
    HANDLE h =
        CreateFileA(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (error) *error = GetLastError();
        return false;
    }
    DWORD written = 0;
    bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    // Flushing before the move means the renamed file already holds every byte on disk.
    ok = ok && FlushFileBuffers(h);
    // A short write on a full disk sets no error of its own.
    DWORD failure = ok ? 0 : (GetLastError() ? GetLastError() : ERROR_DISK_FULL);
    CloseHandle(h);
    if (ok && MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // After a good write the move's error is reported; once the temporary file exists it is
    // deleted on every failure.
    if (ok) failure = GetLastError();
    DeleteFileA(tmp.c_str());
    if (error) *error = failure;
    return false;
}

std::string SystemErrorText(DWORD error) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // The buffer is allocated by FormatMessageA and goes back through LocalFree; a code with no
    // message becomes "Error <code>" below.
    std::string result = n && text ? std::string(text, n) : std::string();
    if (text) LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
        result.pop_back();
    if (result.empty()) result = "Error " + std::to_string(error);
    return result;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        bytes.append(buf, n);
    // ferror tells a read failure from end of file; an empty file reads as true with no bytes.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

clStoreRead ReadStoreWithRetries(const std::string& path, std::string& bytes, int attempts, DWORD pauseMs) {
    // attempt starts at 1; with attempts 3 and pauseMs 200, reads come about 0, 200 and 400 ms in,
    // then kUnreadable.
    for (int attempt = 1;; ++attempt) {
        if (ReadWholeFile(path, bytes)) return clStoreRead::kRead;
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
            // Access denied and sharing errors still mean the file is there.
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return clStoreRead::kMissing;
        }
        if (attempt >= attempts) return clStoreRead::kUnreadable;
        Sleep(pauseMs);
    }
}

std::string UnreadableStoreName(const std::string& path, const SYSTEMTIME& when) {
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%04u%02u%02u-%02u%02u%02u", when.wYear, when.wMonth, when.wDay,
                  when.wHour, when.wMinute, when.wSecond);
    return path + ".unreadable-" + stamp;
}

std::string KeepUnreadableStore(const std::string& path, const SYSTEMTIME& when) {
    const std::string base = UnreadableStoreName(path, when);
    std::string target = base;
    // Tries base, then " (2)" through " (1000)", and gives up past that.
    for (int n = 2; GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES; ++n) {
        if (n > 1000) return std::string();
        target = base + " (" + std::to_string(n) + ")";
    }
    return MoveFileExA(path.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) ? target : std::string();
}

std::string ToCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // An LF already after a CR is left alone, so "a\nb\r\n" becomes "a\r\nb\r\n"; a lone CR
        // stays as it is.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}
