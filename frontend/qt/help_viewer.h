#pragma once

#include <QUrl>

#include <functional>

class QWidget;

namespace mirtel {

// Shows a help file with the desktop's viewer.
class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    // Calls failed when the desktop has nothing that could show it: at once, or once the
    // desktop's opener has said so.
    virtual void Show(QWidget* owner, const QUrl& file, const std::function<void()>& failed) = 0;
};

class TDesktopHelpViewer : public IHelpViewer {
public:
    void Show(QWidget* owner, const QUrl& file, const std::function<void()>& failed) override;
};

}  // namespace mirtel
