#include "core/PrivateFolder.h"

#include <windows.h>
#include <sddl.h>
#include <memory>
#include <vector>

namespace {

// The SID of the user this process runs as, as text; empty when the token cannot be read.
std::string CurrentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::string();
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size ? size : 1);
    std::string text;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        char* sid = nullptr;
        if (ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid) && sid) {
            text = sid;
            LocalFree(sid);
        }
    }
    CloseHandle(token);
    return text;
}

} // namespace

std::string PrivateFolderSddl(const std::string& sid) {
    // P: protected, nothing inherited from the parent; OICI: files and folders inside inherit it.
    return "D:P(A;OICI;FA;;;" + sid + ")";
}

bool CreatePrivateFolder(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const std::string sid = CurrentUserSid();
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!sid.empty() && ConvertStringSecurityDescriptorToSecurityDescriptorA(
                            PrivateFolderSddl(sid).c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
        SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor, FALSE};
        const BOOL made = CreateDirectoryA(path.c_str(), &attributes);
        LocalFree(descriptor);
        if (made) return true;
    }
    // Without a token or an access list (a file system without them) the folder is still needed.
    return CreateDirectoryA(path.c_str(), nullptr) || GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
