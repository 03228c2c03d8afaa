// The small colour editor embedded in the Groups page: red, green and blue trackbars with number fields
// and a swatch that opens the standard colour dialog.
#pragma once
#include "framework/Dialog.h"

#include <windows.h>
#include <cstdint>
#include <string>

// Colours are 0x00BBGGRR: channel 0 is red, 1 green, 2 blue.
int ColorChannel(uint32_t color, int channel);
uint32_t WithColorChannel(uint32_t color, int channel, int value);
uint32_t ComposeColor(int red, int green, int blue);

// What a number field holds once read: the text as strtol with base 10 reads it, held to 0-255;
// corrected is set when the field has to show the held number instead of what was typed.
struct clChannelInput {
    int value;
    bool corrected;
};
clChannelInput ReadChannelText(const std::string& text);

// The swatch, a square of 22 at 96 DPI, 5 in from the left, centred vertically in the client area; both
// lengths scaled to the dialog's dpi.
RECT ColorSwatchRect(const RECT& client, unsigned dpi = 96);

class CColorSelectCtrl : public CDialog {
public:
    CColorSelectCtrl();

    // Shows a colour without telling the owner.
    void SetColor(uint32_t color);
    // The colour the three trackbars make up.
    uint32_t GetColor() const;
    uint32_t CurrentColor() const { return m_color; }
    const RECT& SwatchRect() const { return m_swatch; }

    // Set by the host; without an owner changes are told to nobody.
    HWND owner = nullptr;
    int commandId = 0;

protected:
    BOOL OnInitDialog() override;
    INT_PTR HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Enter and Esc belong to the window around the selector.
    void OnOK() override {}
    void OnCancel() override {}
    // Runs the standard colour dialog; false when the user cancels it.
    virtual bool PickColor(uint32_t& color);

private:
    void OnTrackbar(HWND trackbar);
    void OnEditChanged(int channel);
    void OnSwatchPressed(POINT p);
    void Paint(HDC dc) const;
    void RedrawSwatch();
    void NotifyOwner() const;

    uint32_t m_color = 0x808080;
    RECT m_swatch = {};
    // Set while the selector itself writes into its fields, so their change notices are not taken
    // for typing.
    bool m_updating = false;
};
