// Where an item's icon picture comes from: a file and icon index, a special shell folder or a shell object.
#pragma once
#include "items/IdList.h"

#include <cstdint>
#include <string>

class clIconSource {
public:
    enum Kind : int32_t { kFile = 0, kSpecialFolder = 1, kIdList = 2 };

    int32_t kind = kFile;
    // kFile: the file that holds the picture (executable, library, icon, image or any file with a shell
    // icon).
    std::string source;
    // kFile: which icon image of an executable or library; -1 picks the largest, deepest one.
    int32_t iconIndex = 0;
    // kSpecialFolder: the CSIDL.
    int32_t specialFolder = 0;
    // kIdList: an owned copy of the list.
    clIdList idList;

    void Reset();
    void SetSpecialFolder(int32_t csidl);
    void SetIdList(const clIdList& list);

    bool IsEmpty() const;
    // A kFile source whose extension is ".exe" or ".dll" in any letter case.
    bool IsExecutable() const;
    bool IsSpecialFolder() const { return kind == kSpecialFolder; }
    bool IsIdList() const { return kind == kIdList; }
};
