#include "core/DllSearch.h"

#include <mutex>

namespace {

// A plain file name: anything with a folder part would load from wherever it points.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name != "." && name != "..";
}

HMODULE LoadFullPath(clDllSearch& state, const clDllApi& api, const std::string& path) {
    RestrictDllSearchWith(state, api);
    // With the restricted search the DLL's own imports come from System32 and the exe's folder; without
    // it, the altered search looks beside the DLL first rather than in the current folder.
    return api.loadLibraryEx ? api.loadLibraryEx(path, state.restricted ? 0 : LOAD_WITH_ALTERED_SEARCH_PATH)
                             : nullptr;
}

} // namespace

clDllApi SystemDllApi() {
    clDllApi api;
    using SetDefaultFn = BOOL(WINAPI*)(DWORD);
    // Looked up in kernel32, which every process has loaded: asking for it loads nothing.
    if (HMODULE kernel = GetModuleHandleA("kernel32.dll"))
        if (auto set = reinterpret_cast<SetDefaultFn>(
                reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories"))))
            api.setDefaultDllDirectories = [set](DWORD flags) { return set(flags); };
    api.setDllDirectory = [](const char* folder) { return SetDllDirectoryA(folder); };
    api.loadLibraryEx = [](const std::string& path, DWORD flags) {
        return LoadLibraryExA(path.c_str(), nullptr, flags);
    };
    api.systemFolder = [] {
        char buffer[MAX_PATH] = {};
        const UINT n = GetSystemDirectoryA(buffer, MAX_PATH);
        return n > 0 && n < MAX_PATH ? std::string(buffer, n) : std::string();
    };
    return api;
}

bool RestrictDllSearchWith(clDllSearch& state, const clDllApi& api) {
    if (state.done) return state.restricted;
    state.done = true;
    state.restricted = api.setDefaultDllDirectories && api.setDefaultDllDirectories(kDllSearchFolders);
    // An empty folder takes the current folder out of the search of older systems.
    if (!state.restricted && api.setDllDirectory) api.setDllDirectory("");
    return state.restricted;
}

HMODULE LoadSystemLibraryWith(clDllSearch& state, const clDllApi& api, const std::string& name) {
    if (!IsPlainName(name) || !api.systemFolder) return nullptr;
    const std::string folder = api.systemFolder();
    if (folder.empty()) return nullptr;
    return LoadFullPath(state, api, folder + "\\" + name);
}

HMODULE LoadLibraryBesideWith(clDllSearch& state, const clDllApi& api, const std::string& folder,
                              const std::string& name) {
    if (!IsPlainName(name) || folder.empty()) return nullptr;
    return LoadFullPath(state, api, folder + "\\" + name);
}

namespace {

std::mutex g_processLock;
clDllSearch g_process;

} // namespace

bool RestrictDllSearch() {
    std::lock_guard<std::mutex> hold(g_processLock);
    return RestrictDllSearchWith(g_process, SystemDllApi());
}

HMODULE LoadSystemLibrary(const std::string& name) {
    std::lock_guard<std::mutex> hold(g_processLock);
    return LoadSystemLibraryWith(g_process, SystemDllApi(), name);
}

HMODULE LoadLibraryBeside(const std::string& folder, const std::string& name) {
    std::lock_guard<std::mutex> hold(g_processLock);
    return LoadLibraryBesideWith(g_process, SystemDllApi(), folder, name);
}
