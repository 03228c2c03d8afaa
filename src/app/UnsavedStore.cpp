#include "app/UnsavedStore.h"
#include "core/Languages.h"
#include "core/StoreFile.h"
#include "core/WorkFolderIdentity.h"
#include "store/GroupStore.h"

#include <cstdio>

namespace {

// The same store gives the same name in every run, however its path is spelled.
std::string NameOfStore(const std::string& storePath) {
    char name[48];
    std::snprintf(name, sizeof(name), "groups-%016llx.unsaved",
                  static_cast<unsigned long long>(WorkFolderHash(storePath)));
    return name;
}

bool WrittenAt(const std::string& path, FILETIME& when) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
    when = data.ftLastWriteTime;
    return true;
}

} // namespace

std::vector<std::string> UnsavedStorePlaces(const std::string& storePath, const std::string& fallbackFolder) {
    std::vector<std::string> places = {storePath + ".unsaved"};
    if (!fallbackFolder.empty()) places.push_back(fallbackFolder + "\\" + NameOfStore(storePath));
    return places;
}

std::string KeepUnsavedStore(const std::string& storePath, const std::string& fallbackFolder,
                             const std::string& text) {
    const std::vector<std::string> places = UnsavedStorePlaces(storePath, fallbackFolder);
    for (size_t i = 0; i < places.size(); ++i) {
        // The fallback folder is made when needed; the store's own folder is the store's business.
        if (i > 0) CreateDirectoryA(fallbackFolder.c_str(), nullptr);
        if (WriteFileAtomically(places[i], text)) return places[i];
    }
    return std::string();
}

std::string UnsavedStoreToRead(const std::string& storePath, const std::string& fallbackFolder) {
    FILETIME store = {};
    const bool storeExists = WrittenAt(storePath, store);
    std::string newest;
    FILETIME newestAt = {};
    for (const std::string& place : UnsavedStorePlaces(storePath, fallbackFolder)) {
        FILETIME at;
        if (!WrittenAt(place, at)) continue;
        if (storeExists && CompareFileTime(&at, &store) < 0) continue;
        // Only groups that can be read stand in for the store; anything else would leave the user with
        // none and the store to be overwritten.
        std::string text;
        TiXmlDocument doc;
        if (!ReadWholeFile(place, text) || !StoreDocumentFromText(text, doc)) continue;
        if (newest.empty() || CompareFileTime(&at, &newestAt) > 0) {
            newest = place;
            newestAt = at;
        }
    }
    return newest;
}

void ForgetUnsavedStores(const std::string& storePath, const std::string& fallbackFolder) {
    for (const std::string& place : UnsavedStorePlaces(storePath, fallbackFolder))
        DeleteFileA(place.c_str());
}

std::string SaveFailureMessage(const std::string& storePath, DWORD error) {
    return Translate("Tessaly cannot save your groups to") + "\r\n" + storePath + "\r\n\r\n" +
           SystemErrorText(error) + "\r\n\r\n" +
           Translate("Tessaly keeps trying. Until a save works, changes stay only in the running program; at "
                     "Exit they are kept in a separate file that the next start reads.");
}
