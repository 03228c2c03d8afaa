/*
 * Tests for the group properties dialog and the group style picker. The dialogs are created as
 * real windows and driven by sent messages and clicks. CTestGroupPropertiesDialog overrides
 * PickStyle so the picker answers at once with a preset name and records the style it was offered;
 * it can also destroy the dialog mid-pick. GroupPropertiesTest gives each test an environment,
 * style services built from it, and a host window the group is attached to before the dialog
 * opens. Tests that need style previews wait on the shared gallery, and the last test saves
 * screenshots of the dialogs to the output folder.
 */
#include "core/Settings.h"
#include "dialogs/GroupPropertiesDlg.h"
#include "dialogs/SelectGroupStyleDlg.h"
#include "groups/GroupLine.h"
#include "groups/GroupVertical.h"
#include "resources/StyleResources.h"
#include "dialogs/StyleGallery.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRenderer.h"

#include "GroupTestSupport.h"
#include "StyleTestSupport.h"
#include "StyleFixtures.h"
#include "TestUtil.h"

#include <gtest/gtest.h>
#include <commctrl.h>
#include <memory>
#include <vector>
#include <string>

namespace {

// The picker answers without showing itself.
class CTestGroupPropertiesDialog : public CGroupPropertiesDialog {
public:
    using CGroupPropertiesDialog::CGroupPropertiesDialog;
    // Records the current style name it was offered and returns answer. With closeMeanwhile set,
    // it destroys the dialog's window first, so the caller finds its window gone when the pick
    // returns.
    std::string PickStyle(int, const std::string& current) override {
        asked = current;
        if (closeMeanwhile) DestroyWindow();
        return answer;
    }
    // answer must be set before WM_GROUP_STYLE_CLICKED is sent; asked stays empty until PickStyle
    // runs.
    std::string asked, answer;
    bool closeMeanwhile = false;
};

class GroupPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ICC_BAR_CLASSES registers the trackbar class used by the icon size slider, which must
        // happen before the dialog is created.
        INITCOMMONCONTROLSEX init = {sizeof(init), ICC_BAR_CLASSES};
        InitCommonControlsEx(&init);
        // The global icon size the dialog shows when it opens; the tests expect 24 from it.
        env.IconSize(24);
    }
    std::unique_ptr<CTestGroupPropertiesDialog> Open(clGroup& group) {
        // The dialog is opened on a group attached to host.
        group.SetWindow(&host);
        std::unique_ptr<CTestGroupPropertiesDialog> dialog(new CTestGroupPropertiesDialog(&group, services));
        // EXPECT, because ASSERT cannot be used in a function that returns a value; a failed
        // Create is reported and the dialog is still returned.
        EXPECT_TRUE(dialog->Create(nullptr));
        return dialog;
    }
    clTestEnvironment env;
    // services is built from env, so env must be declared first, since members are initialised in
    // declaration order.
    const clStyleServices services = TestStyleServices(env);
    clTestHost host;
};

TEST_F(GroupPropertiesTest, FillsFromTheGroupAndAppliesEveryBoxAtOnce) {
    clGroupLine group{env};
    group.SetName("Tools");
    group.SetPositionLocked(1);
    // Frame mode 0 leaves the frame-global box unchecked; clicking that box below sets mode 1.
    group.SetFrameMode(0);
    group.SetShowFrame(1);
    auto dialog = Open(group);
    HWND d = *dialog;
    char text[64] = {};
    GetDlgItemTextA(d, IDC_GROUP_NAME, text, sizeof(text));
    EXPECT_STREQ("Tools", text);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(d, IDC_GROUP_LOCK));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(d, IDC_GROUP_STYLE_GLOBAL));
    EXPECT_FALSE(IsShown(dialog->StyleView()));
    EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(d, IDC_GROUP_FRAME_GLOBAL));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(d, IDC_GROUP_SHOW_FRAME));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(d, IDC_GROUP_REFLECTION_GLOBAL));
    // Reflection follows the global setting, so its own box is disabled; the icon size slider is
    // disabled too.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_GROUP_SHOW_REFLECTION)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_GROUP_ICON_SIZE)));
    EXPECT_EQ(24, SendDlgItemMessageA(d, IDC_GROUP_ICON_SIZE, TBM_GETPOS, 0, 0));

    // Each click takes effect at once, without OK: the group has changed while the dialog is still
    // open.
    Click(d, IDC_GROUP_LOCK);
    EXPECT_EQ(0, group.IsPositionLocked());
    Click(d, IDC_GROUP_FRAME_GLOBAL);
    EXPECT_EQ(1, group.GetFrameMode());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_GROUP_SHOW_FRAME)));
    Click(d, IDC_GROUP_REFLECTION_GLOBAL);
    EXPECT_EQ(0, group.GetReflectionMode());
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_GROUP_SHOW_REFLECTION)));
    EXPECT_EQ(0, group.GetShowReflection()); // the own box was unchecked
    Click(d, IDC_GROUP_SHOW_REFLECTION);
    EXPECT_EQ(1, group.GetShowReflection());

    // Leaving the global style gives the group the first style of its kind, not the active one.
    std::vector<const clGroupStyle*> styles;
    // Read before the click, so styles[0] is the first kind-0 style the group should receive.
    env.StyleLibrary().StylesOfKind(0, styles);
    Click(d, IDC_GROUP_STYLE_GLOBAL);
    EXPECT_EQ(0, group.GetStyleMode());
    EXPECT_EQ(styles[0]->name, group.GetStyle().name);
    EXPECT_TRUE(IsShown(dialog->StyleView()));
    // A second click returns to global mode (-1) and hides the style view again.
    Click(d, IDC_GROUP_STYLE_GLOBAL);
    EXPECT_EQ(-1, group.GetStyleMode());
    EXPECT_FALSE(IsShown(dialog->StyleView()));
}

TEST_F(GroupPropertiesTest, OwnIconSizeStartsAtTheShownGlobalSizeAndFollowsTheTrackbar) {
    clGroupLine group{env};
    const std::vector<clItem*> items = AppendItems(group, 2);
    group.Relayout();
    const double before = items[0]->GetSize().width;
    auto dialog = Open(group);
    HWND d = *dialog;
    env.IconSize(32); // changed meanwhile: the box still shows 24
    Click(d, IDC_GROUP_ICON_SIZE_GLOBAL);
    EXPECT_EQ(0, group.GetIconSizeMode());
    EXPECT_EQ(24, group.GetIconSize());
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_GROUP_ICON_SIZE)));
    HWND bar = GetDlgItem(d, IDC_GROUP_ICON_SIZE);
    SendMessageA(bar, TBM_SETPOS, TRUE, 40);
    // TBM_SETPOS moves the thumb without notifying the dialog, so the WM_HSCROLL the trackbar
    // would send is sent by hand to make the dialog apply 40.
    SendMessageA(d, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 40), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(40, group.GetIconSize());
    EXPECT_GT(items[0]->GetSize().width, before); // laid out at the new size at once
    // Back in global mode, the slider and the group both take the current global size 32, not the
    // last own value 40.
    Click(d, IDC_GROUP_ICON_SIZE_GLOBAL);
    EXPECT_EQ(-1, group.GetIconSizeMode());
    EXPECT_EQ(32, SendMessageA(bar, TBM_GETPOS, 0, 0));
    EXPECT_EQ(32, group.GetIconSize());
}

TEST_F(GroupPropertiesTest, NameChangesOnlyWithOk) {
    clGroupLine group{env};
    group.SetName("Old");
    {
        auto dialog = Open(group);
        SetDlgItemTextA(*dialog, IDC_GROUP_NAME, "New");
        // IDCANCEL through WM_COMMAND closes the dialog without applying the typed name, whereas
        // the check boxes apply on click.
        SendMessageA(*dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ("Old", group.GetName());
    }
    // A new dialog: the cancelled one was destroyed when its unique_ptr left the block.
    auto dialog = Open(group);
    SetDlgItemTextA(*dialog, IDC_GROUP_NAME, "New");
    Click(*dialog, IDOK);
    EXPECT_EQ("New", group.GetName());
}

TEST_F(GroupPropertiesTest, VerticalGroupsHideNameAndReflection) {
    clGroupVertical group{env};
    group.SetName("Column");
    auto dialog = Open(group);
    HWND d = *dialog;
    for (int id : {IDC_GROUP_NAME, IDC_GROUP_NAME_LABEL, IDC_GROUP_REFLECTION_BOX,
                   IDC_GROUP_REFLECTION_GLOBAL, IDC_GROUP_SHOW_REFLECTION})
        EXPECT_FALSE(IsShown(GetDlgItem(d, id))) << id;
    // Every control left stays inside the dialog and clear of its neighbours.
    RECT client, lock, style, icon;
    GetClientRect(d, &client);
    GetWindowRect(GetDlgItem(d, IDC_GROUP_LOCK), &lock);
    GetWindowRect(GetDlgItem(d, IDC_GROUP_STYLE_BOX), &style);
    GetWindowRect(GetDlgItem(d, IDC_GROUP_ICON_SIZE_BOX), &icon);
    RECT overlap;
    // IntersectRect returns false when the rectangles do not overlap, so the lock box must clear
    // both group boxes.
    EXPECT_FALSE(IntersectRect(&overlap, &lock, &style));
    EXPECT_FALSE(IntersectRect(&overlap, &lock, &icon));
    SetDlgItemTextA(d, IDC_GROUP_NAME, "Changed");
    Click(d, IDOK);
    // OK on a vertical group does not take the text typed into the hidden name box.
    EXPECT_EQ("Column", group.GetName());
}

TEST_F(GroupPropertiesTest, AStyleFromThePickerIsAppliedOnceTheGalleryHasItsPreview) {
    clGroupLine group{env};
    group.SetStyleMode(0);
    // The lambda is called at once; it returns the library's first kind-0 style, which is
    // dereferenced for SetStyle.
    group.SetStyle(*[this] {
        std::vector<const clGroupStyle*> styles;
        env.StyleLibrary().StylesOfKind(0, styles);
        return styles[0];
    }());
    auto dialog = Open(group);
    const std::string first = group.GetStyle().name;
    EXPECT_EQ(first, dialog->StyleView().StyleName());
    dialog->answer = "No Such Style";
    // Opens the picker through PickStyle, offering the group's current style name.
    SendMessageA(*dialog, WM_GROUP_STYLE_CLICKED, 0, 0);
    EXPECT_EQ(first, dialog->asked);
    EXPECT_EQ(first, group.GetStyle().name); // no preview of that name: nothing changes

    clStyleGallery& gallery = SharedTestGallery();
    gallery.Start();
    // Polls every 10 ms for up to 6000 rounds, about a minute, until the preview exists; the
    // ASSERT after the loop fails if it never appears.
    for (int i = 0; i < 6000 && !gallery.FindPreview(0, "Internal2"); ++i)
        Sleep(10);
    ASSERT_NE(nullptr, gallery.FindPreview(0, "Internal2"));
    dialog->answer = "Internal2";
    SendMessageA(*dialog, WM_GROUP_STYLE_CLICKED, 0, 0);
    EXPECT_EQ("Internal2", group.GetStyle().name);
    EXPECT_EQ("Internal2", dialog->StyleView().StyleName());

    // The dialog going away while the picker is open (its group window was destroyed) leaves the group be.
    ASSERT_NE(nullptr, gallery.FindPreview(0, "Internal1"));
    dialog->answer = "Internal1";
    dialog->closeMeanwhile = true;
    SendMessageA(*dialog, WM_GROUP_STYLE_CLICKED, 0, 0);
    // Internal1 does have a preview, so the group keeping Internal2 comes from the dialog being
    // destroyed during the pick.
    EXPECT_EQ("Internal2", group.GetStyle().name);
}

TEST(SelectGroupStyle, ListsTheKindsStylesSelectsTheCurrentOneAndRecordsClicks) {
    clTestEnvironment env;
    const clStyleServices services = TestStyleServices(env);
    CSelectGroupStyleDialog dialog(services);
    // In single-group mode a click is only recorded in styleName; the last check shows the global
    // setting is left alone.
    dialog.singleGroupMode = 1;
    dialog.layoutKind = 0;
    dialog.styleName = "Internal1";
    ASSERT_TRUE(dialog.Create(nullptr));
    std::vector<const clGroupStyle*> styles;
    env.StyleLibrary().StylesOfKind(0, styles);
    const auto& layout = dialog.View().Layout();
    // The picker shows one cell per library style of the kind, each cell paired with its style.
    ASSERT_EQ(styles.size(), layout.size());
    EXPECT_EQ("Circle Stand", layout[0].second.name);
    EXPECT_EQ("Internal1", dialog.View().SelectedStyle());
    // Handles any message posted during creation before styleName is checked.
    PumpMessages();
    EXPECT_EQ("Internal1", dialog.styleName); // selecting the current one posted nothing

    const RECT cell = layout[2].first;
    // The cell rectangles are in content coordinates. Subtracting the vertical scroll position
    // turns them into client coordinates, and +3 puts the click inside the cell, clear of its
    // edge.
    const int dy = dialog.View().ScrollPos(SB_VERT);
    SendMessageA(dialog.View(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 3, cell.top - dy + 3));
    PumpMessages();
    EXPECT_EQ(layout[2].second.name, dialog.styleName);
    // In single-group mode the global choice stays.
    EXPECT_NE(layout[2].second.name, env.Settings().GetGroupStyleName(0));
}

TEST(SelectGroupStyle, GlobalModeMakesTheClickedStyleActiveAndStoresIt) {
    clTestEnvironment env;
    const clStyleServices services = TestStyleServices(env);
    const std::string before = env.Settings().GetGroupStyleName(1);
    CSelectGroupStyleDialog dialog(services);
    dialog.layoutKind = 1;
    dialog.styleName = before;
    ASSERT_TRUE(dialog.Create(nullptr));
    const auto& layout = dialog.View().Layout();
    ASSERT_GE(layout.size(), 2u);
    // Chooses a style other than the stored one, so the click is a real change.
    const std::string other = layout[0].second.name == before ? layout[1].second.name : layout[0].second.name;
    for (const auto& entry : layout) {
        if (entry.second.name != other) continue;
        // The scroll position is read right before the click, so the converted point matches the
        // current view.
        const int dy = dialog.View().ScrollPos(SB_VERT);
        SendMessageA(dialog.View(), WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM(entry.first.left + 3, entry.first.top - dy + 3));
    }
    PumpMessages();
    // Without singleGroupMode, the click is stored in the settings and made the active style for
    // kind 1.
    EXPECT_EQ(other, env.Settings().GetGroupStyleName(1));
    EXPECT_EQ(other, env.Styles().ActiveStyle(1)->name);
}

// Pictures of the dialogs as they stand on the screen, for a person to look at.
bool SaveScreenOf(HWND window, const std::string& file) {
    ShowWindow(window, SW_SHOW);
    // Placed topmost at a fixed spot so other windows do not cover it when the screen is copied;
    // SWP_NOSIZE keeps its size.
    SetWindowPos(window, HWND_TOPMOST, 20, 20, 0, 0, SWP_NOSIZE);
    // About 200 ms of pumping lets the window and its controls paint before the capture.
    for (int i = 0; i < 20; ++i) {
        PumpMessages();
        Sleep(10);
    }
    UpdateWindow(window);
    RECT r;
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Copies from the screen itself, so the picture is whatever is visible in the window's
    // rectangle.
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    // The bitmap is deselected before GDI+ uses it and before DeleteObject, which cannot free a
    // bitmap still selected into a DC.
    SelectObject(memory, old);
    bool saved;
    {
        // The inner scope destroys the GDI+ Bitmap before DeleteObject frees the HBITMAP it was
        // made from.
        Gdiplus::Bitmap picture(bitmap, nullptr);
        saved = SavePng(picture, file);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

TEST(StyleDialogSheets, PictureTheGroupPropertiesAndThePicker) {
    clTestEnvironment env;
    const clStyleServices services = TestStyleServices(env);
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    const std::string folder = OutFolder() + "\\sheets";
    CreateDirectoryA(folder.c_str(), nullptr);
    clStyleGallery& gallery = SharedTestGallery();
    gallery.Start();
    // Waits up to about a minute for at least 10 kind-0 previews, so the galleries in the pictures
    // are filled.
    for (int i = 0; i < 6000 && gallery.PreviewCount(0) < 10; ++i)
        Sleep(10);

    clTestHost host;
    clGroupLine line{env};
    line.SetWindow(&host);
    line.SetName("Tools");
    line.SetStyleMode(0);
    clGroupStyle style;
    env.StyleLibrary().FindStyle(0, "Theme11", style);
    line.SetStyle(style);
    {
        // Each dialog lives in its own block, so its window is destroyed before the next one is
        // shown and captured.
        CGroupPropertiesDialog dialog(&line, services);
        ASSERT_TRUE(dialog.Create(nullptr));
        EXPECT_TRUE(SaveScreenOf(dialog, folder + "\\group_properties_line.png"));
    }
    clGroupVertical vertical{env};
    vertical.SetWindow(&host);
    {
        CGroupPropertiesDialog dialog(&vertical, services);
        ASSERT_TRUE(dialog.Create(nullptr));
        EXPECT_TRUE(SaveScreenOf(dialog, folder + "\\group_properties_vertical.png"));
    }
    {
        CSelectGroupStyleDialog dialog(services);
        dialog.layoutKind = 0;
        dialog.styleName = "Theme11";
        ASSERT_TRUE(dialog.Create(nullptr));
        EXPECT_TRUE(SaveScreenOf(dialog, folder + "\\select_group_style_line.png"));
    }
}

} // namespace
