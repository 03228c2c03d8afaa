#include "app/WorkFolderStart.h"
#include "core/PrivateFolder.h"

#include <windows.h>

bool PrepareWorkFolder(const std::string& workRoot, const std::string& groupsFolder,
                       const std::string& filesFolder) {
    const bool firstStart = GetFileAttributesA(workRoot.c_str()) == INVALID_FILE_ATTRIBUTES;
    // Failures are left for later reads and writes to find: nothing is there, nothing is written.
    for (const std::string* dir : {&workRoot, &groupsFolder, &filesFolder})
        CreatePrivateFolder(*dir);
    return firstStart;
}
