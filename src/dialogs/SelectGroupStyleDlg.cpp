/*
 * Runs the style picker dialog. OnInitDialog builds a single section of style names in
 * PickerStyleOrder, loads the gallery's previews into the view, selects styleName, and then
 * listens to both the gallery and the view. Previews that arrive later come in as
 * WM_STYLE_PREVIEW_READY. Selection changes update styleName and, outside single-group mode, apply
 * and save the style. A double click acts as Ok.
 */
#include "dialogs/SelectGroupStyleDlg.h"
#include "core/Languages.h"
#include "core/Settings.h"
#include "resources/StyleResources.h"
#include "dialogs/StyleGallery.h"
#include "dialogs/StyleServices.h"
#include "styles/StyleLibrary.h"

#include <algorithm>

// Example with group numbers [-1, -1, 3, 0, 1, -2]: the leading -1, -1 stay, the positives follow
// as 1, 3, and then 0 and -2 keep their order.
std::vector<const clGroupStyle*> PickerStyleOrder(const std::vector<const clGroupStyle*>& styles) {
    std::vector<const clGroupStyle*> order;
    size_t i = 0;
    while (i < styles.size() && styles[i]->groupNumber < 0)
        order.push_back(styles[i++]);
    std::vector<const clGroupStyle*> rest(styles.begin() + i, styles.end());
    std::stable_sort(rest.begin(), rest.end(), [](const clGroupStyle* a, const clGroupStyle* b) {
        const bool ap = a->groupNumber > 0, bp = b->groupNumber > 0;
        if (ap != bp) return ap;
        // Two non-positive styles compare equal, so stable_sort keeps their order.
        return ap && a->groupNumber < b->groupNumber;
    });
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

CSelectGroupStyleDialog::CSelectGroupStyleDialog(const clStyleServices& styles)
    : CDialog(IDD_SELECT_GROUP_STYLE), m_services(styles) {}

BOOL CSelectGroupStyleDialog::OnInitDialog() {
    m_view.Create(m_hWnd, 0);
    m_view.notifyWindow = m_hWnd;
    m_view.doubleClickMessage = WM_STYLE_DOUBLE_CLICK;
    RECT client;
    GetClientRect(m_hWnd, &client);
    // A 7-pixel margin on the left, top and right, with the view ending 45 pixels above the client
    // bottom.
    MoveWindow(m_view, 7, 7, client.right - 14, client.bottom - 7 - 45, TRUE);
    ShowWindow(m_view, SW_SHOW);

    std::vector<const clGroupStyle*> styles;
    m_services.library.StylesOfKind(layoutKind, styles);
    clStyleSection section;
    for (const clGroupStyle* style : PickerStyleOrder(styles))
        section.push_back(clStyleCell{style->name, nullptr});
    m_sections.assign(1, section);

    clStyleGallery& gallery = m_services.gallery;
    SendMessageA(m_view, WM_SETREDRAW, FALSE, 0);
    m_view.SetCellSize(gallery.CellSize(layoutKind));
    m_view.SetSections(m_sections);
    const int count = gallery.PreviewCount(layoutKind);
    for (int i = 0; i < count; ++i)
        if (const clStylePreview* preview = gallery.PreviewAt(layoutKind, i))
            m_view.SetPreview(preview->name, preview);
    SendMessageA(m_view, WM_SETREDRAW, TRUE, 0);
    m_view.Redraw();

    // Scrolls first and only then starts listening, so the initial selection is made before
    // selection changes are asked for.
    m_view.ScrollToStyle(styleName);
    gallery.AddListener(m_hWnd, WM_STYLE_PREVIEW_READY);
    m_view.SelectStyle(styleName);
    m_view.AddListener(m_hWnd, WM_STYLE_SELECTION_CHANGED);

    SetWindowTextA(m_hWnd, Translate("Group Style").c_str());
    SetItemText(IDOK, Translate("Ok"));
    return TRUE;
}

void CSelectGroupStyleDialog::OnDestroy() {
    // Stops the gallery from posting to this window once it is gone.
    m_services.gallery.RemoveListener(m_hWnd);
}

void CSelectGroupStyleDialog::OnPreviewReady(int kind, int index) {
    // Ignores previews of other layout kinds and negative indices.
    if (kind != layoutKind || index < 0) return;
    if (const clStylePreview* preview = m_services.gallery.PreviewAt(kind, index))
        m_view.SetPreview(preview->name, preview);
}

void CSelectGroupStyleDialog::OnSelectionChanged() {
    styleName = m_view.SelectedStyle();
    // In single-group mode, only styleName records the choice.
    if (singleGroupMode) return;
    m_services.library.ApplyStyle(layoutKind, styleName, m_services.renderer);
    m_services.settings.SetGroupStyleName(layoutKind, styleName);
}

INT_PTR CSelectGroupStyleDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_STYLE_PREVIEW_READY:
        OnPreviewReady(static_cast<int>(wParam), static_cast<int>(lParam));
        return TRUE;
    case WM_STYLE_SELECTION_CHANGED:
        OnSelectionChanged();
        return TRUE;
    case WM_STYLE_DOUBLE_CLICK:
        OnOK();
        return TRUE;
    }
    return CDialog::HandleMessage(msg, wParam, lParam);
}
