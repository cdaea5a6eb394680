#pragma once

#include <QUrl>

class QWidget;

// Shows a help file with the desktop's viewer.
class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    // False when the desktop has nothing that could open it.
    virtual bool Show(QWidget* owner, const QUrl& file) = 0;
};

class TDesktopHelpViewer : public IHelpViewer {
public:
    bool Show(QWidget* owner, const QUrl& file) override;
};
