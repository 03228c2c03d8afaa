// Reads what a screen reader reads of the window at a screen point, and can do the default action of
// one of its children, as a reader does on the user's command.
//
//   accprobe tree X Y        the window's client object and each child: name, role, state, location,
//                            description and default action, one per line
//   accprobe do X Y N        the default action of child N (from 1)
//   accprobe focus X Y N     gives child N the focus (accSelect with SELFLAG_TAKEFOCUS)
//
// Exit code 0 when the object answered, 2 when the window has none, 3 on a failed call.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Utf8(BSTR text) {
    if (!text) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    SysFreeString(text);
    return out;
}

VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::string RoleText(long role) {
    char text[128] = "";
    GetRoleTextA(static_cast<DWORD>(role), text, sizeof(text));
    switch (role) {
    case ROLE_SYSTEM_LIST:
        return "list";
    case ROLE_SYSTEM_LISTITEM:
        return "listitem";
    }
    return text;
}

void PrintObject(IAccessible* acc, long id) {
    VARIANT child = Child(id);
    BSTR text = nullptr;
    acc->get_accName(child, &text);
    const std::string name = Utf8(text);
    text = nullptr;
    acc->get_accDescription(child, &text);
    const std::string description = Utf8(text);
    text = nullptr;
    acc->get_accDefaultAction(child, &text);
    const std::string action = Utf8(text);
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    acc->get_accRole(child, &role);
    acc->get_accState(child, &state);
    long x = 0, y = 0, w = 0, h = 0;
    acc->accLocation(&x, &y, &w, &h, child);
    std::printf(
        "%s %ld|name=%s|role=%s|state=0x%lx|focused=%d|location=%ld,%ld,%ld,%ld|description=%s|action=%s\n",
        id == CHILDID_SELF ? "object" : "child", id, name.c_str(),
        role.vt == VT_I4 ? RoleText(role.lVal).c_str() : "?", state.vt == VT_I4 ? state.lVal : 0L,
        state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_FOCUSED) ? 1 : 0, x, y, w, h, description.c_str(),
        action.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: accprobe tree|do|focus X Y [N]\n");
        return 1;
    }
    const std::string command = argv[1];
    const POINT p = {std::atol(argv[2]), std::atol(argv[3])};
    const long n = argc >= 5 ? std::atol(argv[4]) : 0;
    CoInitialize(nullptr);
    const HWND hwnd = WindowFromPoint(p);
    char cls[128] = "";
    if (hwnd) GetClassNameA(hwnd, cls, sizeof(cls));
    IAccessible* acc = nullptr;
    const HRESULT got =
        hwnd ? AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&acc))
             : E_FAIL;
    if (FAILED(got) || !acc) {
        std::printf("window %s has no accessible object (0x%08lx)\n", cls, static_cast<unsigned long>(got));
        std::fflush(stdout);
        return 2;
    }
    int rc = 0;
    if (command == "tree") {
        long count = 0;
        const HRESULT hr = acc->get_accChildCount(&count);
        std::printf("window %s|children=%ld\n", cls, count);
        if (FAILED(hr)) {
            std::printf("error 0x%08lx\n", static_cast<unsigned long>(hr));
            rc = 3;
        } else {
            PrintObject(acc, CHILDID_SELF);
            for (long i = 1; i <= count; ++i)
                PrintObject(acc, i);
        }
    } else if (command == "do" || command == "focus") {
        const HRESULT hr =
            command == "do" ? acc->accDoDefaultAction(Child(n)) : acc->accSelect(SELFLAG_TAKEFOCUS, Child(n));
        std::printf("%s %ld: 0x%08lx\n", command.c_str(), n, static_cast<unsigned long>(hr));
        rc = SUCCEEDED(hr) ? 0 : 3;
    }
    std::fflush(stdout);
    acc->Release();
    CoUninitialize();
    return rc;
}
