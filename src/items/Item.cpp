#include "items/Item.h"
#include "core/ThreadGuard.h"
#include "core/RenderSignal.h"

#include <cmath>
#include <system_error>

int RoundHalfUp(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

RECT ItemRectAt(const clPointD& pos, const clSizeD& size) {
    RECT r;
    r.left = RoundHalfUp(pos.x - size.width / 2);
    r.top = RoundHalfUp(pos.y - size.height / 2);
    r.right = r.left + RoundHalfUp(size.width);
    r.bottom = r.top + RoundHalfUp(size.height);
    return r;
}

clItem::clItem() = default;

clItem::~clItem() {
    StopBlink();
    // A blink that ended by itself may still be leaving its thread.
    if (m_blinkThread.joinable()) m_blinkThread.join();
}

void clItem::SetOwner(clIItemOwner* owner) {
    m_owner = owner;
}
clIItemOwner* clItem::GetOwner() const {
    return m_owner;
}
void clItem::SetPosition(const clPointD& pos) {
    m_position = pos;
}
clPointD clItem::GetPosition() const {
    return m_position;
}

void clItem::SetSize(const clSizeD& size) {
    if (m_hasOwnSize) return;
    m_size = size;
}

clSizeD clItem::GetSize() const {
    return m_size;
}
bool clItem::HasOwnSize() const {
    return m_hasOwnSize != 0;
}
void clItem::SetHasOwnSize(bool hasOwnSize) {
    m_hasOwnSize = hasOwnSize ? 1 : 0;
}
bool clItem::IsStack() const {
    return false;
}
void clItem::SetAlpha(int alpha) {
    m_alpha = alpha;
}
int clItem::GetAlpha() const {
    return m_alpha;
}
void clItem::SetCaption(const std::string& caption) {
    m_caption = caption;
}
std::string clItem::GetCaption() const {
    return m_caption;
}
void clItem::SetIconSource(const clIconSource& source) {
    m_iconSource = source;
}
clIconSource clItem::GetIconSource() const {
    return m_iconSource;
}

void clItem::ResetIcon() {
    m_iconSource.source.clear();
    m_iconSource.iconIndex = 0;
}

void clItem::SetInFrame(bool inFrame) {
    m_inFrame = inFrame ? 1 : 0;
}
bool clItem::IsInFrame() const {
    return m_inFrame != 0;
}
bool clItem::IsRecycleBin() const {
    return false;
}
void clItem::Refresh() {}

void clItem::RequestRedraw() {
    needsRedraw = 1;
    SignalRender();
}

void clItem::StartBlink() {
    if (m_blinkRunning) return;
    // The previous blink has cleared its flag; its thread is at most returning.
    if (m_blinkThread.joinable()) m_blinkThread.join();
    m_blinkPhase = 0;
    m_blinkRunning = 1;
    try {
        m_blinkThread = std::thread(
            [this] {
                GuardThreadBody("blink",
                                [this] { RunBlink(m_blinkRunning, m_blinkPhase, needsRedraw, [](int ms) { Sleep(ms); }); });
            });
    } catch (const std::system_error&) {
        m_blinkRunning = 0;
    }
}

void clItem::StopBlink() {
    if (!m_blinkRunning) return;
    m_blinkRunning = 0;
    // Waiting for the thread itself rather than for phase 0: the phase is also 0 at the start of every
    // cycle, while the thread still sleeps and would then touch an item that may be gone.
    if (m_blinkThread.joinable()) m_blinkThread.join();
    m_blinkPhase = 0;
}

int BlinkPhaseAt(int step) {
    int inCycle = step % 32;
    return inCycle < 16 ? inCycle : 31 - inCycle;
}

void RunBlink(std::atomic<int32_t>& running, std::atomic<int32_t>& phase, std::atomic<int32_t>& needsRedraw,
              const std::function<void(int)>& sleep) {
    for (int step = 0; step < kBlinkSteps; ++step) {
        if (!running) {
            phase = 0;
            needsRedraw = 1;
            SignalRender();
            return;
        }
        phase = BlinkPhaseAt(step);
        needsRedraw = 1;
        SignalRender();
        sleep(kBlinkStepMs);
    }
    running = 0;
    phase = 0;
    // The item no longer draws as blinking: one more repaint.
    needsRedraw = 1;
    SignalRender();
}

bool IsRecycleBinIdList(const clIdList& list) {
    // Without this check a failed look-up of the bin (an empty holder) would match every empty list.
    return !list.IsEmpty() && list.Equals(clIdList::RecycleBinIdList());
}
