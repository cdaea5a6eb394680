#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "core_fakes.h"
#include "power_requests.h"
#include "store_fakes.h"
#include "timer_project.h"

namespace mirtel::test {

class FakeHints : public IWindowHints {
public:
    void SkipTaskbar(QWidget&) override { ++SkipTaskbarCalls; }
    void ForbidMove(QWidget&) override { ++ForbidMoveCalls; }
    void SetCaptionButtons(QWidget& window, TCaptionButtons buttons) override
    {
        CaptionButtons.push_back({&window, buttons});
    }
    void WithdrawAttention(QWidget&) override { ++WithdrawAttentionCalls; }
    int SkipTaskbarCalls = 0;
    int ForbidMoveCalls = 0;
    int WithdrawAttentionCalls = 0;
    std::vector<std::pair<QWidget*, TCaptionButtons>> CaptionButtons;
};

class FakeMessages : public IMessageBox {
public:
    void ShowError(QWidget*, const QString& text) override
    {
        Errors << text;
        Shown();
    }
    void ShowWarning(QWidget*, const QString& text) override
    {
        Warnings << text;
        Shown();
    }
    QStringList Errors;
    QStringList Warnings;
    // What happens while the box is open, as the user would leave it open.
    std::function<void()> WhileOpen;

private:
    void Shown()
    {
        if (WhileOpen)
            WhileOpen();
    }
};

class RecordingPower : public IPowerRequests {
public:
    void Request(TExitRequest request) override { Requests.push_back(request); }
    std::vector<TExitRequest> Requests;
};

// One clock on the offscreen platform, with every service but the power requests faked; the
// tick runs only when a test runs it, unless the test hands in a real tick source.
struct Rig {
    Rig() : Rig(Power) {}
    explicit Rig(IPowerRequests& power, ITickSource* tick = nullptr)
        : PowerService(power), TickService(tick ? *tick : Ticks)
    {
        Build();
    }

    void Build()
    {
        Window = std::make_unique<TTimerProject>(
            TTimerProject::TServices{Clock, Sound, Registry, Hints, Messages, PowerService, TickService});
    }

    // A key as a first start leaves it, with some values changed before the clock starts.
    void Stored(std::initializer_list<std::pair<const char*, std::int32_t>> values)
    {
        Window.reset();
        for (const auto& [name, value] : values)
            Registry.Values[name] = RecordingRegistry::Dword(value);
        Build();
    }

    void TickAt(std::int64_t ms)
    {
        Clock.Now = ms;
        Window->Timer1Timer();
    }

    template <typename T>
    T* Child(const char* name) const { return Window->findChild<T*>(QString::fromLatin1(name)); }

    TzGuard Tz{"Asia/Tokyo"};
    FakeClock Clock;
    FakeSound Sound{Clock};
    RecordingRegistry Registry;
    FakeHints Hints;
    FakeMessages Messages;
    RecordingPower Power;
    IPowerRequests& PowerService;
    FakeTickSource Ticks;
    ITickSource& TickService;
    std::unique_ptr<TTimerProject> Window;
};

inline std::int64_t At(int h, int m, int s, int ms = 0) { return LocalMs(2026, 5, 1, h, m, s, ms); }

}  // namespace mirtel::test
