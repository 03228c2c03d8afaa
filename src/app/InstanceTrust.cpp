/*
 * Reads three facts of a process (its exe file name, its token user SID and its token integrity
 * SID) and compares them with the same facts of this process. A window's answer counts only when
 * all three match. GatherProcessFacts opens the process with limited query rights, FactsOf reads
 * the image name and the token, and TrustsWindow chains both for the process that owns a window. A
 * fact whose read fails stays an empty string, and any empty fact makes the comparison refuse.
 */
#include "app/InstanceTrust.h"

#include <sddl.h>

#include <vector>

namespace {

// Large enough for any SID and for the TOKEN_USER or TOKEN_MANDATORY_LABEL around it.
const DWORD kTokenInfoBytes = 256;

// A null or malformed SID gives an empty string; the text the system allocates is copied into the
// result and then freed with LocalFree.
std::wstring SidText(PSID sid) {
    if (!sid || !IsValidSid(sid)) return std::wstring();
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text) || !text) return std::wstring();
    std::wstring result = text;
    LocalFree(text);
    return result;
}

// The SID a token information record starts with (TOKEN_USER and TOKEN_MANDATORY_LABEL both begin with
// a SID_AND_ATTRIBUTES).
std::wstring TokenSid(HANDLE token, TOKEN_INFORMATION_CLASS what) {
    alignas(8) BYTE buffer[kTokenInfoBytes] = {};
    DWORD size = 0;
    // A record larger than the buffer makes the call fail, which yields an empty SID rather than a
    // partial one.
    if (!GetTokenInformation(token, what, buffer, sizeof(buffer), &size)) return std::wstring();
    return SidText(reinterpret_cast<SID_AND_ATTRIBUTES*>(buffer)->Sid);
}

std::wstring FileNameOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

clProcessFacts FactsOf(HANDLE process) {
    clProcessFacts facts;
    std::vector<wchar_t> image(32768);
    DWORD length = static_cast<DWORD>(image.size());
    // On success, length holds the characters written without the terminator; only then is the
    // file name taken, otherwise imageName stays empty.
    if (QueryFullProcessImageNameW(process, 0, image.data(), &length) && length < image.size())
        facts.imageName = FileNameOf(std::wstring(image.data(), length));
    HANDLE token = nullptr;
    if (OpenProcessToken(process, TOKEN_QUERY, &token)) {
        facts.userSid = TokenSid(token, TokenUser);
        facts.integrity = TokenSid(token, TokenIntegrityLevel);
        CloseHandle(token);
    }
    return facts;
}

} // namespace

clProcessFacts GatherProcessFacts(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return clProcessFacts();
    const clProcessFacts facts = FactsOf(process);
    CloseHandle(process);
    return facts;
}

clProcessFacts OwnProcessFacts() {
    return FactsOf(GetCurrentProcess());
}

bool TrustsAnswerFrom(const clProcessFacts& answerer, const clProcessFacts& own) {
    // Refusing on empty facts keeps two unreadable SIDs from comparing equal.
    if (answerer.imageName.empty() || answerer.userSid.empty() || answerer.integrity.empty()) return false;
    if (own.userSid.empty() || own.integrity.empty()) return false;
    return lstrcmpiW(answerer.imageName.c_str(), L"Tessaly.exe") == 0 && answerer.userSid == own.userSid &&
           answerer.integrity == own.integrity;
}

bool TrustsWindow(HWND window) {
    DWORD processId = 0;
    if (!window || !GetWindowThreadProcessId(window, &processId) || processId == 0) return false;
    return TrustsAnswerFrom(GatherProcessFacts(processId), OwnProcessFacts());
}
