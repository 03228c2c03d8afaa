/*
 * Turns the outcome of loading the store into a warning for the user: StoreNoticeText builds the
 * translated text for a store kept aside or held by another program, and TellAboutStore shows it
 * in a message box only when there is text.
 */
#include "app/StoreNotice.h"
#include "core/Languages.h"

std::string StoreNoticeText(const clStoreLoad& load, const std::string& storePath) {
    switch (load.kind) {
    case clStoreLoad::kKeptAside:
        return Translate("Tessaly could not read its groups file, so it started without those groups. "
                         "The file was kept unchanged as:") +
               "\r\n\r\n" + load.keptAs;
    case clStoreLoad::kHeld:
        return Translate("Tessaly cannot open its groups file right now; another program may be using it:") +
               "\r\n\r\n" + storePath + "\r\n\r\n" +
               Translate("Your groups are safe. They appear as soon as the file can be read, and Tessaly "
                         "writes nothing to it until then.");
    case clStoreLoad::kLoaded:
        break;
    }
    // A loaded store gives empty text, which TellAboutStore takes as nothing to say.
    return std::string();
}

void TellAboutStore(HWND owner, const clStoreLoad& load, const std::string& storePath) {
    const std::string text = StoreNoticeText(load, storePath);
    if (!text.empty()) MessageBoxA(owner, text.c_str(), "Tessaly", MB_OK | MB_ICONWARNING);
}
